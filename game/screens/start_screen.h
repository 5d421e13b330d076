#pragma once
// The hub, for now a placeholder: its scene root scaled like every scene root, the running
// country's background, a touch listener that swallows and only logs, and the hub's back key,
// which leaves for the title screen. Play, the hub's buttons and its arrival decisions are
// still to be built on this layer.
#include <memory>

#include "game/shell/touch_lock.h"

class StartScreen : public TouchLockLayer {
public:
    // A new scene holding a new hub layer; the scene switcher builds it for target 25.
    [[nodiscard]] static std::shared_ptr<eng::Scene> createScene();
    [[nodiscard]] static std::shared_ptr<StartScreen> create() { return make<StartScreen>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "StartScreen"; }

protected:
    // Back to the title screen at once, whatever the touch lock; only a dialog that has paused
    // the hub holds it back (its listener is then paused).
    void onBackKey() override;
};
