#include "kit/other_processor_thread.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace quillo::kit {

OtherProcessorThread::OtherProcessorThread(const std::function<void()>& work) {
#ifdef __linux__
    cpu_set_t others;
    CPU_ZERO(&others);
    if (::sched_getaffinity(0, sizeof others, &others) != 0) return;
    const int here = ::sched_getcpu();
    if (here >= 0 && here < CPU_SETSIZE) CPU_CLR(static_cast<unsigned>(here), &others);
    if (CPU_COUNT(&others) == 0) return;
    // Set at once, before the thread has had a turn: it starts on one of the others.
    m_thread = std::thread(work);
    ::pthread_setaffinity_np(m_thread.native_handle(), sizeof others, &others);
#else
    static_cast<void>(work);
#endif
}

OtherProcessorThread::~OtherProcessorThread() {
    if (m_thread.joinable()) m_thread.join();
}

} // namespace quillo::kit
