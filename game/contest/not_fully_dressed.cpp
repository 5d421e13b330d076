/*
 * Builds the notice's sprites, brings them in and handles its one button. init() hangs the visible
 * parts on the panel sprite, then starts touch listening and the entry effect, whose callback
 * pauses the game. A tap on Done undoes this: after kStepDelay, Close() resumes the game, gives
 * the parent its submit parts back and detaches the dialog.
 */
#include "game/contest/not_fully_dressed.h"

#include "engine/core/actions.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/shell/top_panel.h"
#include "game/shell/ui_helpers.h"

namespace act = eng::act;

bool NotFullyDressed::init() {
    if (!PausingDialog::init()) return false;
    set_global_z(1);

    backdrop_ = createSprite(this, "Transparent.png", {320, 568}, 1);
    panel_ = createSprite(this, "NFD_Popup.png", {320, 568}, 1);
    const eng::Size panel = panel_->content_size();
    auto glow = createSprite(panel_.get(), "NFD_PopupLigh1.png", {panel.width / 2, panel.height / 2}, 1);
    glow->run_action(act::repeat_forever(act::animate({"NFD_PopupLigh1.png", "NFD_PopupLigh2.png"}, 0.5)));
    title_ = createSprite(panel_.get(), "NFD_Title.png", {297, 557}, 1);
    message_ = createLabel(panel_.get(), "The model isn't fully dressed, Complete styling her to proceed!",
                           "Alfredo_Heavy.ttf", 296, 318, 50, {255, 255, 255}, eng::Node::kNoTag);
    if (message_) {
        message_->set_dimensions({500, 160});
        message_->set_horizontal_alignment(eng::TextHAlign::center);
        message_->set_line_spacing(10);
    }
    done_ = createSprite(panel_.get(), "NFD_Done.png", {286, 98}, 1);

    ListenTouches(true, "");
    Start_Effect();
    set_name("NotFullyDressed");
    return true;
}

void NotFullyDressed::Start_Effect() {
    PopInParts(backdrop_.get(), kFadeSeconds,
               {{panel_.get(), 0.0f}, {title_.get(), 0.2f}, {message_.get(), 0.4f}, {done_.get(), 0.6f}},
               [this] { PauseGame(); });
}

void NotFullyDressed::onTouchEnded(eng::Vec2 location) {
    // Taps are dropped while touch is locked, and those outside Done do nothing.
    if (IsTouchLocked() || !IsTapped(done_.get(), this, location)) return;
    TapEffect(done_.get(), true);
    run_action(act::seq(act::delay(kStepDelay), act::call([this] { Close(); }), act::delay(kAfterStep)));
}

void NotFullyDressed::Close() {
    ResumeGame();
    // Must run before remove_from_parent(), while parent() still gives the panel. A parent that is
    // not a SubmitPartsPanel makes the cast null, and the dialog just closes.
    if (auto* panel = dynamic_cast<SubmitPartsPanel*>(parent())) panel->ShowSubmitParts(true);
    remove_from_parent();
}
