#include "production/stage_times.h"

#include <atomic>
#include <ctime>
#include <gtest/gtest.h>
#include <thread>

namespace velmora {
namespace {

std::int64_t own_cpu_ns() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// A library's own thread that works a given amount of processor time, then waits to be ended.
class WorkingThread {
public:
    explicit WorkingThread(std::int64_t work_ns)
        : thread_([this, work_ns] {
              volatile std::uint64_t sink = 0;
              while (own_cpu_ns() < work_ns)
                  sink = sink + 1;
              worked_ = true;
              while (!end_)
                  std::this_thread::yield();
          }) {}
    void wait_until_worked() const {
        while (!worked_)
            std::this_thread::yield();
    }
    void end() {
        end_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> worked_{false}, end_{false};
    std::thread thread_;
};

// A thread a library starts and ends again before it ends itself keeps the time noted for it.
TEST(ThreadsStarted, AThreadThatEndedKeepsTheTimeNotedForIt) {
    constexpr std::int64_t kWork = 60'000'000;   // 60 ms of processor time
    ThreadsStarted started;
    started.before();
    WorkingThread library_thread(kWork);
    started.after();
    ASSERT_EQ(started.count(), 1);
    library_thread.wait_until_worked();
    started.note();
    library_thread.end();
    // /proc counts in ticks of 10 ms; half the work is a safe floor. (The thread goes on using
    // time between the note and its end, so its last live reading may exceed what was noted.)
    EXPECT_GE(started.cpu_ns(), kWork / 2) << "the ended thread's noted time stays counted";

    ThreadsStarted unnoted;
    unnoted.before();
    WorkingThread other(kWork / 6);
    unnoted.after();
    other.wait_until_worked();
    other.end();
    EXPECT_EQ(unnoted.cpu_ns(), 0) << "a thread that ended unnoted adds nothing";
}

} // namespace
} // namespace velmora
