#include "game/shell/loading_screen.h"

#include "engine/core/actions.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/clipping_node.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/progress_timer.h"
#include "engine/graphics/sprite.h"
#include "game/shell/demo_class.h"
#include "game/shell/globals.h"
#include "game/shell/scene_targets.h"
#include "game/shell/ui_helpers.h"

bool LoadingScreen::IsSceneTarget(SceneTargetId target) { return FindSceneTarget(target) != nullptr; }

void LoadingScreen::RedirectView(SceneTargetId target, bool adAllowed) {
    const SceneTargetRow* to = FindSceneTarget(target);
    eng::Engine* engine = eng::Engine::current();
    if (!to || !engine) {
        ENG_WARN("LoadingScreen", "RedirectView(%d): %s; nothing switched", target,
                 to ? "no running engine" : "no such scene");
        return;
    }
    // One switch at a time: a second request before the first is carried out (the back key in
    // the frame the versus screen switches) would count twice and replace the first target.
    if (engine->scene_change_pending()) {
        ENG_WARN("LoadingScreen", "RedirectView(%d): a scene switch is already pending; ignored", target);
        return;
    }
    const int pending = SceneToReplace;
    const int switches = InterstitialCTR;
    RIsAsShow = adAllowed;

    if (pending > 0 || switches % 2 != 0 || !adAllowed) {
        // Built before anything changes: a scene that cannot be set up switches nothing, and
        // from the loading scene (which has no way on) the player goes to the hub instead.
        auto scene = to->make();
        if (!scene) {
            ENG_WARN("LoadingScreen", "RedirectView(%d): the scene could not be built; nothing switched", target);
            if (pending > 0 && target != SceneTarget::Hub) {
                SceneToReplace = 0;
                RedirectView(SceneTarget::Hub, false);
            }
            return;
        }
        RIsAsShow = false;
        InterstitialCTR = switches + 1;
        SceneToReplace = 0;
        if (target == SceneTarget::TitleScreen)
            demoClass::HideBannerAd();
        else
            demoClass::ShowBannerAd();
        engine->replace_scene(std::move(scene), to->fade);
        return;
    }

    ENG_LOG("LoadingScreen", "InterstitialCTR==Call Ad");
    SceneToReplace = target;
    engine->replace_scene(createScene());
}

std::shared_ptr<eng::Scene> LoadingScreen::createScene() { return SceneWith<LoadingScreen>(); }

bool LoadingScreen::init() {
    if (!TouchLockLayer::init()) return false;
    namespace act = eng::act;

    demoClass::ShowBannerAd();
    run_action(act::seq(act::delay(1.0), act::call([] { demoClass::LoadBannerAndInterstitialInit(); })));

    createSprite(this, "Loadingbg.jpg", {320, 568}, 1);
    createSprite(this, "MS_Title.png", {320, 568}, 1);
    buildProgressBar();

    // The switch reads the pending target when it happens: a call meanwhile has switched the
    // scene away, and this sequence went with it.
    run_action(act::seq(act::delay(kBarSeconds), act::call([] { demoClass::ShowFullScreenAd(); }),
                        act::delay(kAfterAdSeconds),
                        act::call([] { RedirectView(SceneToReplace, RIsAsShow); })));

    set_scale(mrXscale, mrYscale);
    // Every touch is accepted and let through; its end is only logged. The back key does nothing.
    ListenTouches(false, "");
    ListenBackKey();
    return true;
}

void LoadingScreen::buildProgressBar() {
    namespace act = eng::act;
    auto back = createSprite(this, "LoadingProgressback.png", {320, 120}, 1);
    const eng::Size back_size = back->content_size();

    // Grows from the left edge to the right.
    bar_ = eng::ProgressTimer::create(eng::Sprite::create("LoadingProgressup.png"));
    bar_->set_midpoint({0.0f, 0.5f});
    bar_->set_bar_change_rate({1.0f, 0.0f});
    bar_->set_position(back_size.width / 2, back_size.height / 2);
    back->add_child(bar_);

    // A shine that runs along the bar, seen only through the bar's own shape.
    const eng::Size bar_size = bar_->content_size();
    auto stencil = eng::Sprite::create("LoadingProgressup.png");
    auto clip = eng::ClippingNode::create(stencil);
    clip->set_alpha_threshold(0.1f);
    clip->set_anchor({1.0f, 1.0f});
    clip->set_position(bar_size.width / 2, bar_size.height / 2);
    bar_->add_child(clip, 1);
    if (auto shine = AddParticle(clip.get(), "LoadingShine.plist", {-260, 5}, false, false, 1))
        shine->run_action(act::move_to(kBarSeconds, {259, 5}));

    bar_->set_percentage(0.0f);
    bar_->run_action(act::progress_from_to(kBarSeconds, 0.0f, 100.0f));
}
