#pragma once

#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

namespace tirsa::app {

// Work done in turn on one thread of its own while the calling thread goes on: add() the pieces,
// then start(); each future gives its piece's result (or exception). The thread is put on another
// processor than the caller's where there is one: left alone, the scheduler may first queue it
// behind the busy caller on the same processor (2 to 4 ms on a two-processor machine), and the work
// meant to run beside the caller would slow it instead. Where no thread can be made, start() does
// the work itself. The destructor waits for the thread.
class BackgroundThread {
public:
    BackgroundThread() = default;
    BackgroundThread(const BackgroundThread&) = delete;
    BackgroundThread& operator=(const BackgroundThread&) = delete;

    template <typename F>
    std::future<std::invoke_result_t<F>> add(F work)
    {
        auto task = std::make_shared<std::packaged_task<std::invoke_result_t<F>()>>(std::move(work));
        m_work.push_back([task] { (*task)(); });
        return task->get_future();
    }

    void start();

private:
    std::vector<std::function<void()>> m_work;
    std::jthread m_thread;
};

} // namespace tirsa::app
