#pragma once
// Handles to work a node has started: an action (run_action) or a timer (schedule_once,
// schedule).
//
// A handle owns nothing. Every start draws a fresh serial from one process-wide count, never
// reused, so a handle that outlives its work is harmless: once the action has completed or been
// stopped, or the timer has fired its last tick, been unscheduled or replaced under its key, the
// handle matches nothing (even when the work's memory now holds other work) and stopping it is a
// no-op. An empty handle (default-constructed, or returned when nothing was started) matches
// nothing either.
#include <atomic>
#include <cstdint>

namespace eng {

class ActionManager;
class Scheduler;

template <class Kind>
class WorkHandle {
public:
    constexpr WorkHandle() = default;
    // True for a handle of started work, whether or not the work still runs.
    [[nodiscard]] constexpr bool started() const { return serial_ != 0; }
    friend constexpr bool operator==(WorkHandle, WorkHandle) = default;

private:
    friend class ActionManager;
    friend class Scheduler;
    constexpr explicit WorkHandle(std::uint64_t serial) : serial_(serial) {}
    // Serials grow with every start: the managers keep their lists in start order and find a
    // handle's entry by binary search.
    [[nodiscard]] static WorkHandle next() {
        static std::atomic<std::uint64_t> count{0};
        return WorkHandle(count.fetch_add(1, std::memory_order_relaxed) + 1);
    }
    [[nodiscard]] constexpr std::uint64_t serial() const { return serial_; }

    std::uint64_t serial_ = 0;
};

using ActionHandle = WorkHandle<struct ActionKind>;
using TimerHandle = WorkHandle<struct TimerKind>;

}  // namespace eng
