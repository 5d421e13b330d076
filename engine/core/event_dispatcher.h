#pragma once
// Touch and key listeners attached to nodes, served in scene-graph order.
//
// Order: a higher global z first; within one global z, the reverse of drawing order, so deeper
// and later-drawn nodes come before their ancestors. A touch begins at every listener in that
// order until a swallowing listener claims it; every listener that claimed it receives its
// moves and its end. Keys go to every key listener in the same order and are never swallowed.
// Listeners of paused nodes, and of nodes outside the running scene, are skipped. A listener
// removed during a dispatch is skipped from then on; one added during a dispatch first hears
// the next event.
#include <cstdint>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/node.h"

namespace eng {

class EventDispatcher {
public:
    ListenerId add_touch(Node* node, TouchListener listener);
    ListenerId add_key(Node* node, KeyListener listener);
    void remove(ListenerId id);
    void remove_all(Node* node);

    void touch(Node* scene, TouchPhase phase, int id, Vec2 location);
    void key(Node* scene, bool pressed, int code);
    // Forgets every touch in flight (scene change, cancel-all).
    void cancel_touches(Node* scene);

private:
    struct Entry {
        ListenerId id;
        Node* node;
        bool is_touch;
        TouchListener touch;
        KeyListener key;
        bool alive;
    };
    struct ActiveTouch {
        Touch touch;
        std::vector<ListenerId> claimants;
    };
    void order_for(Node* scene, bool touches);  // fills order_ with live entries, served first at front
    Entry* find(ListenerId id);
    void compact();
    [[nodiscard]] bool active(const Entry& e) const;

    std::vector<Entry> entries_;
    std::vector<Entry> graveyard_;  // see reap.h
    std::vector<ActiveTouch> touches_;
    std::vector<ListenerId> order_;
    std::vector<ListenerId> claimants_scratch_;
    ListenerId next_id_ = 1;
    int dispatching_ = 0;
    bool reaping_ = false;
    std::size_t dead_ = 0;
};

}  // namespace eng
