#pragma once

// Many items worked on at once and finished one by one in their order, so
// that what a command prints and writes is the same whatever the number of
// threads.

#include <cstddef>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

// Where std::thread does not work (MinGW's win32 thread model has none),
// everything runs on the calling thread. CMake finds out which it is
// (cmake/StdThread.cmake, the target brevane_threads).
#ifndef BREVANE_HAS_THREADS
#error "BREVANE_HAS_THREADS is 1 or 0: link the target brevane_threads"
#endif
#if BREVANE_HAS_THREADS
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#endif

namespace brevane::tool {

// Whether this build can work on several threads at once.
constexpr bool kHasThreads = BREVANE_HAS_THREADS != 0;

// Nothing to hold while the threads are made.
struct NoGuard {};

// For each item i from 0 to count - 1: prepare(i) gives its Input, on the
// calling thread and in order; work(Input&) gives its Result on one of up to
// `threads` threads (it must touch nothing another item's work touches); and
// finish(i, Result&) takes it back on the calling thread, in order. Up to
// 2 x threads items are prepared ahead of the one being finished.
//
// An exception from work is thrown again on the calling thread at that item's
// turn to be finished, after the items before it were; one from prepare or
// finish stops the work. Either way every thread has ended before it leaves:
// nothing is left running, and nothing reaches std::terminate.
//
// Guard is made while the threads are made (they inherit what it sets up,
// the signals it holds off, say) and ends before the first item is prepared.
template <class Input, class Result, class Guard = NoGuard, class Prepare, class Work, class Finish>
void WorkInOrder(std::size_t count, unsigned threads, Prepare prepare, Work work, Finish finish) {
#if BREVANE_HAS_THREADS
    if (threads > 1 && count > 1) {
        struct Slot {
            std::optional<Input> input;
            std::optional<Result> result;
            std::exception_ptr error;
            bool done = false;
        };
        // No more threads than items: the rest would only wait.
        const unsigned crew_size = count < threads ? static_cast<unsigned>(count) : threads;
        const std::size_t window = 2 * static_cast<std::size_t>(crew_size);
        std::vector<Slot> slots(window);
        std::vector<std::size_t> waiting;  // prepared, not yet taken: a queue whose front is at taken
        std::size_t taken = 0;
        std::mutex lock;
        std::condition_variable work_came;
        std::condition_variable work_done;
        bool stop = false;

        const auto labour = [&] {
            std::unique_lock<std::mutex> held(lock);
            for (;;) {
                work_came.wait(held, [&] { return stop || taken < waiting.size(); });
                if (stop) {
                    return;
                }
                Slot& slot = slots[waiting[taken++] % window];
                Input input = std::move(*slot.input);
                slot.input.reset();
                held.unlock();
                std::optional<Result> result;
                std::exception_ptr error;
                try {
                    result.emplace(work(input));
                } catch (...) {
                    error = std::current_exception();
                }
                held.lock();
                slot.result = std::move(result);
                slot.error = error;
                slot.done = true;
                work_done.notify_all();
            }
        };

        // Ends and joins every thread, however the calling thread leaves.
        struct Crew {
            std::vector<std::thread> members;
            std::mutex& lock;
            std::condition_variable& work_came;
            bool& stop;
            ~Crew() {
                {
                    const std::lock_guard<std::mutex> held(lock);
                    stop = true;
                }
                work_came.notify_all();
                for (std::thread& member : members) {
                    member.join();
                }
            }
        } crew{{}, lock, work_came, stop};
        {
            [[maybe_unused]] const Guard guard;
            crew.members.reserve(crew_size);
            for (unsigned n = 0; n < crew_size; ++n) {
                try {
                    crew.members.emplace_back(labour);
                } catch (const std::system_error&) {
                    break;  // no more threads to be had: those there are do the work
                }
            }
        }
        if (!crew.members.empty()) {
            std::size_t prepared = 0;
            for (std::size_t next = 0; next < count; ++next) {
                for (; prepared < count && prepared < next + window; ++prepared) {
                    Input input = prepare(prepared);
                    const std::lock_guard<std::mutex> held(lock);
                    slots[prepared % window].input.emplace(std::move(input));
                    waiting.push_back(prepared);
                    work_came.notify_one();
                }
                std::optional<Result> result;
                std::exception_ptr error;
                {
                    std::unique_lock<std::mutex> held(lock);
                    Slot& slot = slots[next % window];
                    work_done.wait(held, [&] { return slot.done; });
                    result = std::move(slot.result);
                    error = slot.error;
                    slot = Slot();
                }
                if (error) {
                    std::rethrow_exception(error);
                }
                finish(next, *result);
            }
            return;
        }
    }
#else
    (void)threads;
#endif
    for (std::size_t i = 0; i < count; ++i) {
        Input input = prepare(i);
        Result result = work(input);
        finish(i, result);
    }
}

}  // namespace brevane::tool
