/*
 * Keeps running actions in one vector sorted by handle serial and advances them frame by frame.
 * Attaching appends an entry and starts its action, while stopping only marks the entry dead.
 * compact() then removes the dead, at the end of a step or at once when no step is running. The
 * node's running_actions_ counter and dead_ must change together with the alive flag.
 */
#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/reap.h"

namespace eng {

ActionHandle ActionManager::attach(Node* target, ActionPtr action, std::uint64_t stamp) {
    Action* raw = action.get();
    const ActionHandle handle = ActionHandle::next();
    entries_.push_back(Entry{target, std::move(action), handle, stamp, true});
    ++target->running_actions_;
    raw->start(target);
    return handle;
}

std::size_t ActionManager::index_of(const Node* target, ActionHandle handle) const {
    if (!handle.started()) return kNone;
    // Finds the first serial not below the wanted one, so the match, life and target still need
    // checking.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), handle.serial(),
                               [](const Entry& e, std::uint64_t serial) { return e.handle.serial() < serial; });
    if (it == entries_.end() || it->handle != handle || !it->alive || it->target != target) return kNone;
    return static_cast<std::size_t>(it - entries_.begin());
}

Action* ActionManager::find(const Node* target, ActionHandle handle) const {
    const std::size_t i = index_of(target, handle);
    return i == kNone ? nullptr : entries_[i].action.get();
}

// Call only on a live entry, or the node's count drops twice. An action ended here gets cancel(),
// one that finishes gets stop().
void ActionManager::kill(Entry& e) {
    e.alive = false;
    e.action->cancel();
    --e.target->running_actions_;
    ++dead_;
}

void ActionManager::step(double dt, std::uint64_t frame) {
    stepping_ = true;
    // Index loop over the size at entry: actions attached by callbacks are appended and wait
    // for the next frame; the vector may grow, so no reference is held across a step.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        // An entry stamped 7 is skipped in frame 7 and first steps in frame 8.
        if (!e.alive || e.stamp >= frame) continue;
        Node* node = e.target;
        if (node->paused_ || !node->running_) continue;
        Action* action = e.action.get();
        action->step(dt);
        Entry& after = entries_[i];  // re-read: the vector may have grown
        // If the step stopped its own action, kill() has already done the counting.
        if (after.alive && action->done()) {
            after.alive = false;
            --after.target->running_actions_;
            ++dead_;
            action->stop();
        }
    }
    stepping_ = false;
    if (dead_ > 0) compact();
}

void ActionManager::compact() {
    reap(entries_, graveyard_, dead_, reaping_, [](const Entry& e) { return !e.alive; });
}

void ActionManager::stop_all(Node* target) {
    if (target->running_actions_ == 0) return;
    for (auto& e : entries_)
        if (e.alive && e.target == target) kill(e);
    if (!stepping_) compact();
}

void ActionManager::stop(const Node* target, ActionHandle handle) {
    const std::size_t i = index_of(target, handle);
    if (i == kNone) return;
    kill(entries_[i]);
    if (!stepping_) compact();
}

void ActionManager::stop_by_tag(Node* target, int tag) {
    for (auto& e : entries_)
        if (e.alive && e.target == target && e.action->tag() == tag) kill(e);
    if (!stepping_) compact();
}

}  // namespace eng
