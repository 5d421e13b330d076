/*
 * Keeps a layer's lock as an action on the layer itself and passes touch and back-key events to
 * two virtual handlers. The listeners do not look at the lock, so an onTouchEnded override has to
 * test IsTouchLocked before it acts.
 */
#include "game/shell/touch_lock.h"

#include "engine/core/actions.h"
#include "engine/core/input.h"
#include "engine/core/log.h"

namespace {
constexpr const char* kUnlockKey = "TouchLock.unlock";
}

void TouchLockLayer::Disable_Touch() {
    // Locks are not counted: however many calls were made, one Enable_Touch ends them all.
    run_action(eng::act::repeat(eng::act::delay(kLockStep), kLockSteps));
}

void TouchLockLayer::Enable_Touch() {
    unschedule(kUnlockKey);
    stop_all_actions();
}

void TouchLockLayer::TouchMethod(float seconds) {
    Disable_Touch();
    schedule_once([this](float) { Enable_Touch(); }, seconds, kUnlockKey);
}

bool TouchLockLayer::HasPendingUnlock() const { return is_scheduled(kUnlockKey); }

void TouchLockLayer::ListenTouches(bool swallow, std::string log_prefix) {
    log_prefix_ = std::move(log_prefix);
    eng::TouchListener listener;
    listener.swallow = swallow;
    listener.on_began = [this](const eng::Touch& t) {
        touch_location_ = to_node_space(t.location);
        // Claims the touch; without this the listener would get no moved, ended or cancelled event
        // for it.
        return true;
    };
    listener.on_moved = [this](const eng::Touch& t) { touch_location_ = to_node_space(t.location); };
    listener.on_ended = [this](const eng::Touch& t) {
        // Stored before the handler runs, so TouchLocation() already gives the end point inside
        // onTouchEnded.
        touch_location_ = to_node_space(t.location);
        ENG_LOG("Touch", "%sVec2(%.0f,%.0f);", log_prefix_.c_str(), static_cast<double>(touch_location_.x),
                static_cast<double>(touch_location_.y));
        onTouchEnded(touch_location_);
    };
    listener.on_cancelled = [this](const eng::Touch& t) { touch_location_ = to_node_space(t.location); };
    add_touch_listener(std::move(listener));
}

void TouchLockLayer::ListenBackKey() {
    eng::KeyListener listener;
    listener.on_released = [this](int key) {
        if (key == eng::kKeyBack) onBackKey();
    };
    add_key_listener(std::move(listener));
}
