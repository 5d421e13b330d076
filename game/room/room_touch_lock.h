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
#include "engine/core/node.h"

namespace eng {
struct Touch;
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

// The listeners of a room or the item unlock screen: a one-by-one touch listener that swallows
// nothing, calling the owner's onTouchesBegan / Moved / Ended / Cancelled, and a key listener
// calling its onKeyReleased.
template <class Owner>
void ListenRoomInput(Owner& owner) {
    eng::TouchListener touches;
    touches.swallow = false;
    touches.on_began = [&owner](const eng::Touch& t) { return owner.onTouchesBegan(t); };
    touches.on_moved = [&owner](const eng::Touch& t) { owner.onTouchesMoved(t); };
    touches.on_ended = [&owner](const eng::Touch& t) { owner.onTouchesEnded(t); };
    touches.on_cancelled = [&owner](const eng::Touch& t) { owner.onTouchesCancelled(t); };
    owner.add_touch_listener(std::move(touches));
    eng::KeyListener keys;
    keys.on_released = [&owner](int key) { owner.onKeyReleased(key); };
    owner.add_key_listener(std::move(keys));
}
