/*
 * Blocks a node's taps by keeping a long delay action running on it, and unblocks them by stopping
 * the node's actions, at once or from a single timer.
 */
#include "game/room/room_touch_lock.h"

#include "engine/core/actions.h"
#include "engine/core/node.h"

void RoomTouchLock::Disable(eng::Node& owner) const {
    // 4294967295 delays of 1 s last about 136 years, so the lock never runs out by itself.
    owner.run_action(eng::act::repeat(eng::act::delay(kStep), kSteps));
}

void RoomTouchLock::Enable(eng::Node& owner) {
    owner.unschedule(pending_);
    owner.stop_all_actions();
}

void RoomTouchLock::Hold(eng::Node& owner, float t, std::function<void()> unlock) {
    Disable(owner);
    owner.unschedule(pending_);
    pending_ = owner.schedule_once([unlock = std::move(unlock)](float) { unlock(); }, t, key_);
}

void RoomTouchLock::CancelPending(eng::Node& owner) { owner.unschedule(pending_); }

bool RoomTouchLock::Pending(const eng::Node& owner) const { return owner.is_scheduled(pending_); }
