/*
 * Checks WorkInOrder, which takes a count, a number of threads and three callbacks: one prepares
 * an item from its index, one works on it, and one finishes the results in index order. The tests
 * hold it to that order, to the thread each callback runs on, to limits on threads and on items
 * prepared ahead, and to the way exceptions reach the caller. Short sleeps stir the timing, so
 * where threads race the checks are on limits and order and not on exact interleavings.
 */
#include "platform/in_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace brevane::tool {
namespace {

using std::chrono::microseconds;

// Work that takes longer for some items than for others, so that later
// items are often done before earlier ones.
int SlowSquare(int& value) {
    // The waits for 0 to 4 are 0, 200, 400, 100 and 300 microseconds, then they repeat. Item 3 can
    // thus overtake item 2.
    std::this_thread::sleep_for(microseconds(100 * ((value * 7) % 5)));
    return value * value;
}

TEST(WorkInOrder, FinishesEveryItemInItsOrderWhateverTheThreads) {
    for (const unsigned threads : {1u, 2u, 3u, 8u}) {
        std::vector<std::size_t> finished;
        std::vector<int> results;
        WorkInOrder<int, int>(
            200, threads, [](std::size_t i) { return static_cast<int>(i); }, SlowSquare,
            [&](std::size_t i, int& result) {
                // No lock is needed, since finishing happens on the calling thread, as the next
                // test checks.
                finished.push_back(i);
                results.push_back(result);
            });
        ASSERT_EQ(finished.size(), 200u) << threads;
        for (std::size_t i = 0; i < 200; ++i) {
            ASSERT_EQ(finished[i], i) << threads;
            ASSERT_EQ(results[i], static_cast<int>(i * i)) << threads;
        }
    }
}

TEST(WorkInOrder, PreparesAndFinishesOnTheCallingThreadAndWorksOnOthers) {
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex lock;
    std::set<std::thread::id> workers;
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    // Plain flags will do for the two callbacks of the calling thread. The work callback runs on
    // several threads and needs the atomics and the mutex.
    bool prepared_here = true;
    bool finished_here = true;
    WorkInOrder<int, int>(
        64, 4,
        [&](std::size_t i) {
            prepared_here = prepared_here && std::this_thread::get_id() == caller;
            return static_cast<int>(i);
        },
        [&](int& value) {
            const int now = ++running;
            int seen = most.load();
            // Raises the highest count seen. When another thread got in first, the failed exchange
            // loads its value into seen, and the loop ends once that is at least now.
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            {
                const std::lock_guard<std::mutex> held(lock);
                workers.insert(std::this_thread::get_id());
            }
            // Holds the item long enough for others to overlap with it before running is lowered
            // again.
            std::this_thread::sleep_for(microseconds(500));
            --running;
            return value;
        },
        [&](std::size_t, int&) { finished_here = finished_here && std::this_thread::get_id() == caller; });
    EXPECT_TRUE(prepared_here);
    EXPECT_TRUE(finished_here);
    // Without threads the calling thread does the work itself, and none of these checks could
    // hold.
    if (kHasThreads) {
        EXPECT_EQ(workers.count(caller), 0u) << "the work is the threads'";
        EXPECT_GT(workers.size(), 1u);
        EXPECT_GT(most.load(), 1) << "items worked on at once";
        EXPECT_LE(most.load(), 4);
    }

    // One thread: all of it on the calling thread.
    workers.clear();
    WorkInOrder<int, int>(
        5, 1, [](std::size_t i) { return static_cast<int>(i); },
        [&](int& value) {
            workers.insert(std::this_thread::get_id());
            return value;
        },
        [](std::size_t, int&) {});
    EXPECT_EQ(workers, std::set<std::thread::id>{caller});
}

// The threads of this process, as Linux lists them.
std::size_t ThreadsNow() {
    std::error_code error;
    std::size_t count = 0;
    // Each entry of this directory is one thread. The forms taking an error code do not throw, so
    // where the directory is absent the count stays 0.
    for (std::filesystem::directory_iterator it("/proc/self/task", error); !error && it != std::filesystem::end(it);
         it.increment(error)) {
        ++count;
    }
    return count;
}

TEST(WorkInOrder, MakesNoMoreThreadsThanItems) {
    // The calling thread is itself listed, so 0 can only mean that there is no list.
    if (!kHasThreads || ThreadsNow() == 0) {
        GTEST_SKIP() << "no threads, or no list of them";
    }
    // Threads that already exist must not be counted against WorkInOrder.
    const std::size_t before = ThreadsNow();
    std::atomic<std::size_t> most{0};
    WorkInOrder<int, int>(
        3, 64, [](std::size_t i) { return static_cast<int>(i); },
        [&](int& value) {
            // Gives the other threads time to start before they are counted.
            std::this_thread::sleep_for(microseconds(2000));
            const std::size_t now = ThreadsNow();
            std::size_t seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            return value;
        },
        [](std::size_t, int&) {});
    // 64 threads are asked for, but 3 items can occupy only 3.
    EXPECT_LE(most.load(), before + 3);
}

TEST(WorkInOrder, PreparesAtMostTwiceTheThreadsAhead) {
    std::size_t prepared = 0;
    std::size_t finished = 0;
    std::size_t ahead = 0;
    WorkInOrder<int, int>(
        100, 3,
        [&](std::size_t i) {
            ++prepared;
            // Counts the item being prepared as well, so the limit for 3 threads is 2 * 3 = 6.
            // Both counters are touched on the calling thread only, and finished never exceeds
            // prepared.
            ahead = std::max(ahead, prepared - finished);
            return static_cast<int>(i);
        },
        SlowSquare, [&](std::size_t, int&) { ++finished; });
    EXPECT_EQ(prepared, 100u);
    EXPECT_LE(ahead, 6u);
}

TEST(WorkInOrder, AnExceptionOfTheWorkReachesTheCallerAtItsItemsTurn) {
    for (const unsigned threads : {1u, 4u}) {
        std::vector<std::size_t> finished;
        try {
            WorkInOrder<int, int>(
                50, threads, [](std::size_t i) { return static_cast<int>(i); },
                [](int& value) {
                    // Later items may already have been worked on when this one fails, but none of
                    // them may be finished. Items 0 to 4 must be, even if the failure happened
                    // before their turn.
                    if (value == 5) {
                        throw std::runtime_error("item 5 failed");
                    }
                    return SlowSquare(value);
                },
                [&](std::size_t i, int&) { finished.push_back(i); });
            // Unlike FAIL this does not leave the test, so the check of finished still runs.
            ADD_FAILURE() << "no exception came";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "item 5 failed");
        }
        EXPECT_EQ(finished, (std::vector<std::size_t>{0, 1, 2, 3, 4})) << threads;
    }
}

TEST(WorkInOrder, NoMemoryInTheWorkIsNoMemoryForTheCaller) {
    EXPECT_THROW((WorkInOrder<int, int>(
                     20, 4, [](std::size_t i) { return static_cast<int>(i); },
                     [](int& value) -> int {
                         if (value == 9) {
                             // The type must survive the way from the thread to the caller, so
                             // that a lack of memory is still caught as one.
                             throw std::bad_alloc();
                         }
                         return value;
                     },
                     [](std::size_t, int&) {})),
                 std::bad_alloc);
}

TEST(WorkInOrder, AnExceptionOfPrepareOrFinishStopsTheWork) {
    std::atomic<int> worked{0};
    const auto work = [&](int& value) {
        ++worked;
        std::this_thread::sleep_for(microseconds(200));
        return value;
    };
    EXPECT_THROW((WorkInOrder<int, int>(
                     1000, 4, [](std::size_t i) { return static_cast<int>(i); }, work,
                     [](std::size_t i, int&) {
                         if (i == 3) {
                             throw std::logic_error("finish");
                         }
                     })),
                 std::logic_error);
    // Items 0 to 3 were finished or being finished, and at most twice 4 more were prepared ahead:
    // 12 of the 1000.
    EXPECT_LE(worked.load(), 4 + 8) << "no more than the items prepared ahead";
    worked = 0;
    EXPECT_THROW((WorkInOrder<int, int>(
                     1000, 4,
                     [](std::size_t i) {
                         if (i == 10) {
                             throw std::logic_error("prepare");
                         }
                         return static_cast<int>(i);
                     },
                     work, [](std::size_t, int&) {})),
                 std::logic_error);
    // Preparing item 10 throws, so only items 0 to 9 were ever there to work on.
    EXPECT_LE(worked.load(), 10);
}

// A guard that notes when it lives.
struct NotedGuard {
    // Static because WorkInOrder makes the guard itself and the test never holds the object. The
    // count is not set back, so another test using this type would have to start from its current
    // value.
    static inline int made = 0;
    static inline bool alive = false;
    NotedGuard() {
        ++made;
        alive = true;
    }
    ~NotedGuard() { alive = false; }
};

TEST(WorkInOrder, TheGuardLivesWhileTheThreadsAreMadeAndEndsBeforeTheWork) {
    bool guarded_while_preparing = false;
    WorkInOrder<int, int, NotedGuard>(
        10, 3,
        [&](std::size_t i) {
            // Once true it stays true, so a single item prepared under the guard is enough to fail
            // the test.
            guarded_while_preparing = guarded_while_preparing || NotedGuard::alive;
            return static_cast<int>(i);
        },
        [](int& value) { return value; }, [](std::size_t, int&) {});
    // One guard covers the making of all three threads. Without threads none is made.
    EXPECT_EQ(NotedGuard::made, kHasThreads ? 1 : 0);
    EXPECT_FALSE(guarded_while_preparing);
    EXPECT_FALSE(NotedGuard::alive);
}

}  // namespace
}  // namespace brevane::tool
