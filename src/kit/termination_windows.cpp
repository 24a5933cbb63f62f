// Ctrl+C and Ctrl+Break at the console reach the event loop as a queued call.
#include "kit/termination.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <utility>
#include <windows.h>

namespace quillo::kit {

namespace {

std::function<void()> g_handler;
std::atomic<bool> g_requested{false};

// The system calls this on a thread of its own: the handler is queued to the GUI thread, once.
BOOL WINAPI consoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    if (!g_requested.exchange(true))
        QMetaObject::invokeMethod(QCoreApplication::instance(), g_handler, Qt::QueuedConnection);
    return TRUE;
}

} // namespace

void onTermination(std::function<void()> handler) {
    g_handler = std::move(handler);
    ::SetConsoleCtrlHandler(consoleEvent, TRUE);
}

} // namespace quillo::kit
