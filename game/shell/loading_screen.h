#pragma once
// The scene switcher and the loading scene.
//
// After the first scene, every change of the running scene goes through RedirectView. A switch
// that allows advertising goes through the loading scene (a 4 s progress bar, then the
// interstitial, then the same switch 0.1 s later) when nothing is pending and InterstitialCTR is
// even; every other switch happens at once and advances the counter. So each completed switch
// advances InterstitialCTR by exactly one, and every second ad-allowed switch shows an ad.
//
// Targets (SceneTargetId, scene_targets.h): 1..5 the theme room of that RunningView value,
// without transition; 25 the hub and 30 the title screen, through a 0.2 s fade. Switching to the title screen
// hides the banner, every other switch shows it. Any other target is refused: nothing
// switches and no state changes (one log line), since a target the table lacks would
// otherwise strand the player on a dead loading scene or loop through loading scenes. A request
// while another switch is waiting for the next frame is ignored (one log line).
#include <memory>

#include "game/shell/scene_targets.h"
#include "game/shell/touch_lock.h"

namespace eng {
class ProgressTimer;
}

class LoadingScreen : public TouchLockLayer {
public:
    // The target waiting behind the loading scene; 0 when none.
    static int SceneToReplace;
    // The ad-allowed flag handed to the pending switch.
    static bool RIsAsShow;

    static void RedirectView(SceneTargetId target, bool adAllowed);
    // Whether RedirectView knows the target.
    [[nodiscard]] static bool IsSceneTarget(SceneTargetId target);

    [[nodiscard]] static std::shared_ptr<eng::Scene> createScene();
    [[nodiscard]] static std::shared_ptr<LoadingScreen> create() { return make<LoadingScreen>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "LoadingScreen"; }

    static constexpr double kBarSeconds = 4.0;
    static constexpr double kAfterAdSeconds = 0.1;

    // The bar that fills over the 4 s.
    [[nodiscard]] eng::ProgressTimer* ProgressBar() const { return bar_.get(); }

private:
    void buildProgressBar();

    std::shared_ptr<eng::ProgressTimer> bar_;
};
