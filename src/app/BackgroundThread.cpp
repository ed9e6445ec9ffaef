#include "BackgroundThread.h"

#include <pthread.h>
#include <sched.h>

namespace tirsa::app {

namespace {

// Lets `thread` run on any processor the process may use but the caller's current one; leaves it
// as it is on a single processor.
void keepOffCallersProcessor(std::jthread::native_handle_type thread)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    const int here = sched_getcpu();
    if (here < 0 || !CPU_ISSET(here, &allowed)) return;
    CPU_CLR(here, &allowed);
    if (CPU_COUNT(&allowed) > 0) pthread_setaffinity_np(thread, sizeof allowed, &allowed);
}

} // namespace

void BackgroundThread::start()
{
    auto work = std::move(m_work);
    m_work.clear();
    try {
        m_thread = std::jthread([work] {
            for (const auto& piece : work) piece();
        });
        keepOffCallersProcessor(m_thread.native_handle());
    } catch (const std::system_error&) {
        for (const auto& piece : work) piece();
    }
}

} // namespace tirsa::app
