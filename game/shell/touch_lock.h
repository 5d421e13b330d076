#pragma once
// The touch lock that every screen, popup and dialog layer carries, and the one-by-one touch
// and back-key plumbing they share.
//
// A layer counts as locked while it runs any action: Disable_Touch runs an endless lock (a 12 s
// delay repeated 4294967295 times) on the layer, Enable_Touch stops every action of the layer,
// the lock and any other action run on the layer itself. Touch handlers act only while the
// layer is not locked (IsTouchLocked), so a layer's own start-up delays lock it too.
//
// "Lock, then unlock after t" is TouchMethod(t). A layer has at most one pending unlock: it is a
// keyed once-timer, so a later TouchMethod replaces the earlier one instead of letting a stale
// unlock cut the newer lock short; Enable_Touch cancels it, since the unlock it stood for has
// happened. The timer stands still while the layer is paused, like the lock itself.
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/types.h"

class TouchLockLayer : public eng::Layer {
public:
    static constexpr double kLockStep = 12.0;
    static constexpr std::uint32_t kLockSteps = 4294967295u;

    void Disable_Touch();
    void Enable_Touch();
    void TouchMethod(float seconds);
    [[nodiscard]] bool IsTouchLocked() const { return busy(); }
    [[nodiscard]] bool HasPendingUnlock() const;

    // Where the last touch was, in this layer's space.
    [[nodiscard]] eng::Vec2 TouchLocation() const { return touch_location_; }

protected:
    // Registers the layer's one-by-one touch listener. Every touch is claimed; with `swallow`
    // it goes to no listener below. Began and moved record the position; an end records it,
    // writes "<log_prefix>Vec2(%.0f,%.0f);" and calls onTouchEnded. A cancelled touch only
    // records its position.
    void ListenTouches(bool swallow, std::string log_prefix);
    // Registers a key listener that calls onBackKey when the device back key is released.
    // Screens that ignore the key still register it, so that it is heard and dropped here.
    void ListenBackKey();

    virtual void onTouchEnded(eng::Vec2 /*location*/) {}
    virtual void onBackKey() {}

private:
    eng::Vec2 touch_location_;
    std::string log_prefix_;
};

// A new scene holding one new layer of type L (its createScene); a layer whose set-up fails
// leaves the scene empty.
template <class L>
[[nodiscard]] std::shared_ptr<eng::Scene> SceneWith() {
    auto scene = eng::Scene::create();
    if (auto layer = L::create()) scene->add_child(layer);
    return scene;
}
