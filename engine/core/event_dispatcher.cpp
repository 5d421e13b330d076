/*
 * Delivers touches and keys to listeners held in one flat list. Each began or key event numbers
 * the given scene's nodes, sorts the eligible listeners and calls them by id, looking each one up
 * again because a handler may change the list. Moves and ends skip the sort and go straight to the
 * listeners that claimed the touch when it began. Removal only marks an entry dead; compact()
 * drops dead entries once no dispatch is running.
 */
#include "engine/core/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/reap.h"

namespace eng {

namespace {

// Drawing-order index of every node under root: children of negative z, the node, the rest.
void number_nodes(const Node* node, std::unordered_map<const Node*, std::uint32_t>& order, std::uint32_t& next) {
    const auto& kids = node->children();
    std::size_t i = 0;
    // Relies on the children being sorted by local z: this loop stops at the first z of 0 or more.
    // With childless children at z -1 and 2 under the root, the first gets index 0, the root 1 and
    // the other 2.
    for (; i < kids.size() && kids[i]->local_z() < 0; ++i) number_nodes(kids[i].get(), order, next);
    order[node] = next++;
    for (; i < kids.size(); ++i) number_nodes(kids[i].get(), order, next);
}

}  // namespace

ListenerId EventDispatcher::add_touch(Node* node, TouchListener listener) {
    entries_.push_back(Entry{next_id_, node, true, std::move(listener), {}, true});
    return next_id_++;
}

ListenerId EventDispatcher::add_key(Node* node, KeyListener listener) {
    entries_.push_back(Entry{next_id_, node, false, {}, std::move(listener), true});
    return next_id_++;
}

// A dead entry counts as absent. The pointer may go stale as soon as a listener is added, since
// entries_ can reallocate.
EventDispatcher::Entry* EventDispatcher::find(ListenerId id) {
    for (auto& e : entries_)
        if (e.id == id) return e.alive ? &e : nullptr;
    return nullptr;
}

void EventDispatcher::compact() {
    // A counter rather than a flag, so that an event sent from inside a handler does not end the
    // protection early.
    if (dispatching_) return;
    reap(entries_, graveyard_, dead_, reaping_, [](const Entry& e) { return !e.alive; });
}

void EventDispatcher::remove(ListenerId id) {
    if (Entry* e = find(id)) {
        e->alive = false;
        ++dead_;
    }
    compact();
}

void EventDispatcher::remove_all(Node* node) {
    for (auto& e : entries_)
        if (e.alive && e.node == node) {
            e.alive = false;
            ++dead_;
        }
    compact();
}

// Tests alive first: the node behind a dead entry may already be gone.
bool EventDispatcher::active(const Entry& e) const { return e.alive && e.node->running() && !e.node->paused(); }

void EventDispatcher::order_for(Node* scene, bool touches) {
    order_.clear();
    if (!scene) return;
    std::unordered_map<const Node*, std::uint32_t> draw_order;
    std::uint32_t next = 0;
    number_nodes(scene, draw_order, next);
    struct Key {
        float global_z;
        std::uint32_t draw;
        std::size_t index;
        ListenerId id;
    };
    std::vector<Key> keys;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.is_touch != touches || !active(e)) continue;
        auto it = draw_order.find(e.node);
        if (it == draw_order.end()) continue;
        keys.push_back(Key{e.node->global_z(), it->second, i, e.id});
    }
    // Later registration on the same node goes first, like a later-drawn sibling.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.global_z != b.global_z) return a.global_z > b.global_z;
        if (a.draw != b.draw) return a.draw > b.draw;
        return a.index > b.index;
    });
    for (const auto& k : keys) order_.push_back(k.id);
}

void EventDispatcher::touch(Node* scene, TouchPhase phase, int id, Vec2 location) {
    ++dispatching_;
    if (phase == TouchPhase::began) {
        // A second "down" for a finger already down replaces the stale one.
        std::erase_if(touches_, [&](const ActiveTouch& t) { return t.touch.id == id; });
        ActiveTouch active_touch{Touch{id, location, location, location, TouchPhase::began}, {}};
        order_for(scene, true);
        // Copied, since a handler that sends another event would refill order_.
        const std::vector<ListenerId> order = order_;
        for (ListenerId lid : order) {
            Entry* e = find(lid);
            // An earlier handler may have removed or paused this listener. One without on_began
            // cannot claim a touch, so its other touch callbacks never run.
            if (!e || !active(*e) || !e->touch.on_began) continue;
            // Read before the call, because e may dangle after it.
            const bool swallow = e->touch.swallow;
            auto began = e->touch.on_began;  // copied: the handler may add or remove listeners
            if (began(active_touch.touch)) {
                active_touch.claimants.push_back(lid);
                if (swallow) break;
            }
        }
        // An unclaimed touch is not stored, so its later moves and end find nothing.
        if (!active_touch.claimants.empty()) touches_.push_back(std::move(active_touch));
    } else {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const ActiveTouch& t) { return t.touch.id == id; });
        if (it != touches_.end()) {
            Touch t = it->touch;
            // Down at x 10, then moves to 15 and 18: the second move reports previous 15 and
            // location 18, while start stays 10.
            t.previous = t.location;
            t.location = location;
            t.phase = phase;
            claimants_scratch_ = it->claimants;
            if (phase == TouchPhase::moved)
                it->touch = t;
            else
                touches_.erase(it);
            for (ListenerId lid : claimants_scratch_) {
                Entry* e = find(lid);
                if (!e || !active(*e)) continue;
                const auto& fn = phase == TouchPhase::moved   ? e->touch.on_moved
                                 : phase == TouchPhase::ended ? e->touch.on_ended
                                                              : e->touch.on_cancelled;
                if (fn) {
                    auto call = fn;  // the listener may remove itself while it runs
                    call(t);
                }
            }
        }
    }
    --dispatching_;
    compact();
}

// Press and release each build their own order, so a release can reach a listener that never got
// the press.
void EventDispatcher::key(Node* scene, bool pressed, int code) {
    ++dispatching_;
    order_for(scene, false);
    const std::vector<ListenerId> order = order_;
    for (ListenerId lid : order) {
        Entry* e = find(lid);
        if (!e || !active(*e)) continue;
        auto fn = pressed ? e->key.on_pressed : e->key.on_released;
        if (fn) fn(code);
    }
    --dispatching_;
    compact();
}

// Drops the touches without calling on_cancelled; later moves or ends for those fingers are
// ignored. The argument plays no part.
void EventDispatcher::cancel_touches(Node*) { touches_.clear(); }

}  // namespace eng
