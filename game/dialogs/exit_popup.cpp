/*
 * Asks whether to abandon the match and keeps the screen beneath frozen while it waits. The pop-in
 * ends by pausing the screen; a tap then runs a short delay on the dialog itself before either
 * switching to the hub or thawing the screen and leaving.
 */
#include "game/dialogs/exit_popup.h"

#include "engine/core/actions.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/shell/loading_screen.h"
#include "game/shell/scene_targets.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

// The pressed button grows to 1.1 and back, 0.2 s each way.
void pulse(eng::Node& button) { button.run_action(act::seq(act::scale_to(0.2, 1.1f), act::scale_to(0.2, 1.0f))); }

}  // namespace

bool ExitPopup::init() {
    if (!PausingDialog::init()) return false;
    set_global_z(1);

    backdrop_ = createSprite(this, "Transparent.png", {320, 568}, 1);
    panel_ = createSprite(this, "Exit_Popup.png", {320, 568}, 1);
    const eng::Size panel = panel_->content_size();
    auto glow = createSprite(panel_.get(), "Exit_PopupLight1.png", {panel.width / 2, panel.height / 2}, 1);
    glow->run_action(act::repeat_forever(act::animate({"Exit_PopupLight1.png", "Exit_PopupLight2.png"}, 0.5)));
    title_ = createSprite(panel_.get(), "Exit_PopupText.png", {297, 557}, 1);
    message_ = createLabel(panel_.get(), "Are you sure to quit match? \n Your progress will be lost.", "Alfredo_Heavy.ttf",
                           293, 338, 50, {255, 255, 255}, eng::Node::kNoTag);
    if (message_) {
        message_->set_dimensions({500, 160});
        message_->set_horizontal_alignment(eng::TextHAlign::center);
        message_->set_line_spacing(10);
    }
    yes_ = createSprite(panel_.get(), "Exit_PopupYes.png", {284, 195}, 1);
    no_ = createSprite(panel_.get(), "Exit_PopupNo.png", {284, 83}, 1);

    ListenTouches(true, "");
    Start_Effect();
    set_name("ExitPopup");
    return true;
}

void ExitPopup::Start_Effect() {
    // Pausing waits for the fade because the walk in PauseGame also reaches this dialog's backdrop
    // and panel, which would stop partway if frozen sooner. The buttons sit one level deeper and
    // keep moving.
    PopInParts(backdrop_.get(), kFadeSeconds,
               {{panel_.get(), 0.0f}, {title_.get(), 0.2f}, {message_.get(), 0.4f}, {no_.get(), 0.6f}, {yes_.get(), 0.8f}},
               [this] { PauseGame(); });
}

bool ExitPopup::hit(const eng::Sprite& button, eng::Vec2 location) const {
    // The tap is in the dialog's space while a button's box is in that of its parent, the panel,
    // so the point goes through world space to get there.
    const eng::Vec2 in_panel = panel_->to_node_space(to_world_space(location));
    return button.bounding_box().contains(in_panel);
}

void ExitPopup::onTouchEnded(eng::Vec2 location) {
    if (IsTouchLocked()) return;
    if (hit(*yes_, location)) {
        pulse(*yes_);
        TapSound();
        Disable_Touch();
        run_action(act::seq(act::delay(kStepDelay), act::call([this] { Yes(); }), act::delay(kAfterStep)));
    } else if (hit(*no_, location)) {
        pulse(*no_);
        TapSound();
        run_action(act::seq(act::delay(kStepDelay), act::call([this] { No(); }), act::delay(kAfterStep)));
    }
}

void ExitPopup::Yes() { LoadingScreen::RedirectView(SceneTarget::Hub, true); }

void ExitPopup::No() {
    // Resuming must come before removal: once detached, the dialog has no parent, ResumeGame would
    // find no grandparent and the screen would stay frozen.
    ResumeGame();
    remove_from_parent();
}
