#pragma once
// The touch lock of the theme rooms and of the item unlock screen. The owner takes a tap only
// while it runs no action of its own: Disable runs a 1 s delay repeated without end on it,
// Enable stops every action of the owner (not of its children) and the pending unlock, and
// Hold(t) locks, drops a pending unlock and unlocks t seconds later. The pending unlock is a
// keyed timer held by handle, so a later hold replaces it, shorter or longer, and a handle that
// has fired matches nothing.
#include <cstdint>
#include <functional>

#include "engine/core/handle.h"

namespace eng {
class Node;
}

class RoomTouchLock {
public:
    static constexpr double kStep = 1.0;
    static constexpr std::uint32_t kSteps = 4294967295u;

    explicit RoomTouchLock(const char* key) : key_(key) {}

    void Disable(eng::Node& owner) const;
    void Enable(eng::Node& owner);
    // `unlock` is the owner's own unlock (its EnableTouch), run t seconds from now.
    void Hold(eng::Node& owner, float t, std::function<void()> unlock);
    // Drops the pending unlock alone.
    void CancelPending(eng::Node& owner);
    [[nodiscard]] bool Pending(const eng::Node& owner) const;

private:
    const char* key_;
    eng::TimerHandle pending_;
};
