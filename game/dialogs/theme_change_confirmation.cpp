/*
 * Offers a theme in exchange for a rewarded video. The opener picks the theme through
 * changeicon(), a tap on the video button leads to RequestVideo() after a short delay, and
 * update() then polls the reward key. Once the reward is seen, the parent is told to change the
 * theme and the dialog removes itself.
 */
#include "game/dialogs/theme_change_confirmation.h"

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/shell/demo_class.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace act = eng::act;

bool ThemeChangeConfirmation::init() {
    if (!TouchLockLayer::init()) return false;

    backdrop_ = createSprite(this, "Transparent.png", {320, 568}, 1);
    panel_ = createSprite(this, "CountryPopup.png", {320, 531}, 1);
    const eng::Size panel = panel_->content_size();
    auto glow = createSprite(panel_.get(), "CountryPopupLight1.png", {panel.width / 2, panel.height / 2}, 1);
    glow->run_action(act::repeat_forever(act::animate({"CountryPopupLight1.png", "CountryPopupLight2.png"}, 0.5)));
    title_ = createSprite(panel_.get(), "MatchChangeText.png", {297, 557}, 1);
    message_ = eng::Label::create("Watch a video ad to change to the wedding topic.", "Latinotype - Market MediumDEMO.otf",
                                  50);
    if (message_) {
        message_->set_dimensions({540, 80});
        message_->set_horizontal_alignment(eng::TextHAlign::center);
        message_->enable_shadow({0, 0, 0, 255}, {2, -2}, 0);
        message_->set_position(291, 401);
        panel_->add_child(message_, 0);
    }
    picture_ = createSprite(panel_.get(), "MatchPopupVieww1.png", {292, 251}, 1);
    video_ = createSprite(panel_.get(), "MatchChangeVideoBtn.png", {294, 89}, 1);
    close_ = createSprite(panel_.get(), "Popup_Close.png", {284, -90}, 1);

    ListenTouches(true, "ThemeChangeConfirmation ");
    ListenBackKey();
    return true;
}

// Sets both the picture and the theme that the reward will apply, so the two cannot differ; view 1
// shows "MatchPopupVieww1.png", the picture init() starts with.
void ThemeChangeConfirmation::changeicon(int view) {
    target_ = view;
    picture_->set_texture(StoreKey("MatchPopupVieww%d.png", view));
}

void ThemeChangeConfirmation::onTouchEnded(eng::Vec2 location) {
    if (IsTouchLocked()) return;
    if (IsTapped(close_.get(), this, location)) {
        TapEffect(close_.get(), true);
        run_action(act::seq(act::delay(kStepDelay), act::remove_self()));
    } else if (IsTapped(video_.get(), this, location)) {
        TapEffect(video_.get(), true);
        run_action(act::seq(act::delay(kStepDelay), act::call([this] { RequestVideo(); })));
    }
}

void ThemeChangeConfirmation::RequestVideo() {
    waiting_ = true;
    // The poll runs only from the request on, so a dialog that is just open never consumes a
    // stored reward.
    schedule_update();
    demoClass::ShowRewardVideo(kRewardKey);
}

void ThemeChangeConfirmation::update(float) {
    if (!demoClass::checkReward(kRewardKey)) return;
    unschedule_update();
    // Taken before the theme changes, so one reward is used for one change.
    setUDbool(kRewardKey, false);
    // The parent must be asked before the dialog leaves it. If it is no ThemeChangeOpener, the
    // cast gives null: the reward is spent, a warning is logged and the dialog still closes.
    if (auto* opener = dynamic_cast<ThemeChangeOpener*>(parent()))
        opener->ChangeTheme(target_);
    else
        ENG_WARN("ThemeChangeConfirmation", "the reward came on a parent that changes no theme");
    // Kept last, since the parent may hold the only reference to this dialog.
    remove_from_parent();
}
