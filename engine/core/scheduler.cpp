/*
 * Serves nodes' timers and per-frame updates from two flat lists, in list order. Stopping an entry
 * marks it dead, and dead entries leave a list only while its run loop is not walking it, so a
 * callback can start or stop entries without shifting the ones still to come. The timer count and
 * update flag on the node must change in step with the lists, because lookups return early on
 * them.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/reap.h"

namespace eng {

namespace {
constexpr double kTimeEpsilon = 1e-9;
}

// Call only on a live timer, or the node's count drops twice. The callback stays intact, as it may
// be the one now running.
void Scheduler::kill(Timer& t) {
    t.alive = false;
    --t.node->timers_;
    ++dead_timers_;
}

void Scheduler::compact_timers() {
    if (running_timers_) return;
    reap(timers_, graveyard_, dead_timers_, reaping_timers_, [](const std::unique_ptr<Timer>& t) { return !t->alive; });
}

TimerHandle Scheduler::schedule(Node* node, TimerFn fn, double interval, std::uint32_t ticks, double first_delay,
                                std::string key, std::uint64_t stamp) {
    unschedule(node, key);
    ++node->timers_;
    if (interval < 0) interval = 0;
    if (first_delay < 0) first_delay = 0;
    // With interval 2, ticks 3 and first_delay 0.5 the calls fall at 0.5, 2.5 and 4.5, and each
    // receives 2.
    const float nominal = static_cast<float>(ticks == 1 ? first_delay : interval);
    const TimerHandle handle = TimerHandle::next();
    timers_.push_back(std::make_unique<Timer>(
        Timer{node, std::move(fn), interval, nominal, first_delay, 0.0, ticks, std::move(key), handle, stamp, true}));
    return handle;
}

Scheduler::Timer* Scheduler::live(const Node* node, TimerHandle handle) const {
    if (!handle.started() || node->timers_ == 0) return nullptr;
    // The binary search relies on timers being appended in serial order and on reap() keeping that
    // order; dead timers still in the list do not disturb it.
    auto it = std::lower_bound(timers_.begin(), timers_.end(), handle.serial(),
                               [](const std::unique_ptr<Timer>& t, std::uint64_t serial) { return t->handle.serial() < serial; });
    if (it == timers_.end()) return nullptr;
    Timer& t = **it;
    return t.handle == handle && t.alive && t.node == node ? &t : nullptr;
}

void Scheduler::unschedule(const Node* node, TimerHandle handle) {
    Timer* t = live(node, handle);
    if (!t) return;
    kill(*t);
    compact_timers();
}

bool Scheduler::is_scheduled(const Node* node, TimerHandle handle) const { return live(node, handle) != nullptr; }

void Scheduler::unschedule(Node* node, std::string_view key) {
    if (node->timers_ == 0) return;
    for (auto& t : timers_)
        if (t->alive && t->node == node && t->key == key) {
            kill(*t);
            break;
        }
    compact_timers();
}

void Scheduler::unschedule_all(Node* node) {
    if (node->timers_ > 0) {
        for (auto& t : timers_)
            if (t->alive && t->node == node) kill(*t);
        compact_timers();
    }
    unschedule_update(node);
}

bool Scheduler::is_scheduled(const Node* node, std::string_view key) const {
    if (node->timers_ == 0) return false;
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const std::unique_ptr<Timer>& t) { return t->alive && t->node == node && t->key == key; });
}

void Scheduler::schedule_update(Node* node, std::uint64_t stamp) {
    if (node->has_update_) return;
    node->has_update_ = true;
    updates_.push_back(Update{node, stamp, true});
}

void Scheduler::unschedule_update(Node* node) {
    if (!node->has_update_) return;
    node->has_update_ = false;
    for (auto& u : updates_)
        if (u.alive && u.node == node) {
            u.alive = false;
            ++dead_updates_;
            break;
        }
    if (!running_updates_) {
        // An Update owns no callback, so erasing it runs no outside code and needs no graveyard.
        std::erase_if(updates_, [](const Update& u) { return !u.alive; });
        dead_updates_ = 0;
    }
}

void Scheduler::run_timers(double dt, std::uint64_t frame) {
    running_timers_ = true;
    // Timers appended by callbacks lie beyond this count and are not visited in this pass.
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Timer& t = *timers_[i];
        if (!t.alive || t.stamp >= frame || t.node->paused() || !t.node->running()) continue;
        t.elapsed += dt;
        // A long frame may owe a repeating timer several calls; a zero interval means once a frame.
        for (int guard = 0; guard < 10000 && t.alive && t.elapsed >= t.next_at - kTimeEpsilon; ++guard) {
            // The last tick is retired before its call, so the callback finds its key free and can
            // schedule it again. A ticks_left of 0 matches neither branch and stays endless.
            if (t.ticks_left == 1)
                kill(t);
            else if (t.ticks_left > 1)
                --t.ticks_left;
            // Counting from the due time rather than from elapsed keeps lateness from adding up:
            // with interval 0.1, a first frame of 0.25 fires for 0.1 and 0.2 and leaves 0.3 due.
            t.next_at += t.interval;
            t.fn(t.nominal);
            if (t.interval <= 0) {
                // Half a step ahead falls due in the next frame if that lasts at least half as
                // long as this one.
                t.next_at = t.elapsed + dt * 0.5;
                break;
            }
        }
    }
    running_timers_ = false;
    compact_timers();
}

void Scheduler::run_updates(float dt, std::uint64_t frame) {
    running_updates_ = true;
    const std::size_t n = updates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Read only when its turn comes, so an update stopped earlier in this pass is already seen
        // as dead.
        const Update u = updates_[i];
        if (!u.alive || u.stamp >= frame) continue;
        if (u.node->paused() || !u.node->running()) continue;
        u.node->update(dt);
    }
    running_updates_ = false;
    if (dead_updates_) {
        std::erase_if(updates_, [](const Update& u) { return !u.alive; });
        dead_updates_ = 0;
    }
}

}  // namespace eng
