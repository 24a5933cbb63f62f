#include "kit/background_font_load.h"

#include <QFontDatabase>
#include <QStringList>

#ifdef Q_OS_LINUX
#include <pthread.h>
#include <sched.h>
#endif

namespace quillo::kit {

BackgroundFontLoad::BackgroundFontLoad() {
#ifdef Q_OS_LINUX
    // A new thread may wait on its maker's processor for the rest of the maker's time slice
    // (milliseconds), and then the two take turns there: it is sent to another one at once.
    cpu_set_t others;
    CPU_ZERO(&others);
    if (::sched_getaffinity(0, sizeof others, &others) != 0) return;
    const int here = ::sched_getcpu();
    if (here >= 0 && here < CPU_SETSIZE) CPU_CLR(static_cast<unsigned>(here), &others);
    if (CPU_COUNT(&others) == 0) return;
    // Every use of the font database takes its lock and fills the database when it is empty,
    // so the frame's first measure waits for this thread instead of filling it a second time.
    m_thread = std::thread([] { QFontDatabase::families(); });
    ::pthread_setaffinity_np(m_thread.native_handle(), sizeof others, &others);
#endif
}

BackgroundFontLoad::~BackgroundFontLoad() {
    if (m_thread.joinable()) m_thread.join();
}

} // namespace quillo::kit
