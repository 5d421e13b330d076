#pragma once
// Runs every attached action, in start order, once per frame.
//
// Invariants: an entry whose action is done, stopped or whose node was cleaned up is dead and
// no longer counted on its node; dead entries are compacted only after the stepping loop, so
// the loop may attach and stop freely. Entries attached during a frame (or between frames)
// carry that frame's stamp and take their first step in the next frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/action.h"

namespace eng {

class Node;

class ActionManager {
public:
    Action* attach(Node* target, ActionPtr action, std::uint64_t stamp);
    void step(double dt, std::uint64_t frame);
    void stop_all(Node* target);
    void stop(Node* target, Action* action);
    void stop_by_tag(Node* target, int tag);
    [[nodiscard]] std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Node* target;
        ActionPtr action;
        std::uint64_t stamp;
        bool alive;
    };
    void kill(Entry& e);
    void compact();

    std::vector<Entry> entries_;
    std::vector<Entry> graveyard_;  // see reap.h
    bool stepping_ = false;
    bool reaping_ = false;
    std::size_t dead_ = 0;
};

}  // namespace eng
