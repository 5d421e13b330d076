#pragma once
// The application delegate the engine drives: the GL context attributes, the launch, and the
// background and foreground handlers.
#include "engine/core/app_delegate.h"

namespace eng {
class Engine;
}

class AppDelegate final : public eng::Application {
public:
    explicit AppDelegate(eng::Engine& engine) : engine_(engine) {}
    ~AppDelegate() override;

    // RGBA 8/8/8/8, depth 24, stencil 8, no multisampling.
    void init_gl_context_attrs() override;
    // Screen fit, first-install defaults, the player's values, music, search path, first scene.
    // Always true.
    bool did_finish_launching() override;
    // Stops the frame loop and turns both volumes down to 1e-8 (not 0: the music plays on).
    void did_enter_background() override;
    // Restarts the frame loop and restores the volumes from SoundVolume and MusicVolume.
    void will_enter_foreground() override;

private:
    eng::Engine& engine_;  // the engine this delegate launches; it outlives the delegate
};
