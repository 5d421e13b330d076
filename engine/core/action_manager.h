#pragma once
// Runs every attached action, in start order, once per frame.
//
// Invariants: an entry whose action is done, stopped or whose node was cleaned up is dead and
// no longer counted on its node; dead entries are compacted only after the stepping loop, so
// the loop may attach and stop freely. Entries attached during a frame (or between frames)
// carry that frame's stamp and take their first step in the next frame. Entries stay in start
// order, which is the order of their handles' serials.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/handle.h"

namespace eng {

class Node;

class ActionManager {
public:
    ActionHandle attach(Node* target, ActionPtr action, std::uint64_t stamp);
    void step(double dt, std::uint64_t frame);
    void stop_all(Node* target);
    // A handle that is not running on `target` is ignored.
    void stop(const Node* target, ActionHandle handle);
    // The running action of the handle on `target`, or nullptr.
    [[nodiscard]] Action* find(const Node* target, ActionHandle handle) const;
    void stop_by_tag(Node* target, int tag);
    [[nodiscard]] std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Node* target;
        ActionPtr action;
        ActionHandle handle;
        std::uint64_t stamp;
        bool alive;
    };
    void kill(Entry& e);
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // The index of the handle's live entry on `target`, or kNone.
    [[nodiscard]] std::size_t index_of(const Node* target, ActionHandle handle) const;
    void compact();

    std::vector<Entry> entries_;
    std::vector<Entry> graveyard_;  // see reap.h
    bool stepping_ = false;
    bool reaping_ = false;
    std::size_t dead_ = 0;
};

}  // namespace eng
