#pragma once
// Timers and per-frame updates of nodes.
//
// Timers fire in scheduling order, before updates; updates run in the order they were
// started. A timer or update started during a frame (or between frames) is first served in
// the next frame, whose dt it counts. Timers of paused nodes keep their remaining time.
// Keys are per node; scheduling a key that is pending replaces it, counted from now (the
// replaced timer's handle goes stale). Timers stay in scheduling order, the order of their
// handles' serials.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"

namespace eng {

class Node;

class Scheduler {
public:
    using TimerFn = std::function<void(float)>;

    // ticks == 0: without end.
    TimerHandle schedule(Node* node, TimerFn fn, double interval, std::uint32_t ticks, double first_delay,
                         std::string key, std::uint64_t stamp);
    void unschedule(Node* node, std::string_view key);
    // A handle that is not pending on `node` is ignored.
    void unschedule(const Node* node, TimerHandle handle);
    [[nodiscard]] bool is_scheduled(const Node* node, TimerHandle handle) const;
    void unschedule_all(Node* node);
    [[nodiscard]] bool is_scheduled(const Node* node, std::string_view key) const;

    void schedule_update(Node* node, std::uint64_t stamp);
    void unschedule_update(Node* node);

    void run_timers(double dt, std::uint64_t frame);
    void run_updates(float dt, std::uint64_t frame);

private:
    struct Timer {
        Node* node;
        TimerFn fn;
        double interval;
        float nominal;        // handed to the callback: the delay of a once-timer, else the interval
        double next_at;       // elapsed time of the next call
        double elapsed;
        std::uint32_t ticks_left;  // 0 = without end
        std::string key;
        TimerHandle handle;
        std::uint64_t stamp;
        bool alive;
    };
    struct Update {
        Node* node;
        std::uint64_t stamp;
        bool alive;
    };
    void kill(Timer& t);
    // The handle's live timer on `node`, or nullptr.
    [[nodiscard]] Timer* live(const Node* node, TimerHandle handle) const;
    void compact_timers();

    // Boxed so a running callback stays put while others schedule more timers.
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Timer>> graveyard_;  // see reap.h
    std::vector<Update> updates_;
    bool running_timers_ = false;
    bool reaping_timers_ = false;
    bool running_updates_ = false;
    std::size_t dead_timers_ = 0;
    std::size_t dead_updates_ = 0;
};

}  // namespace eng
