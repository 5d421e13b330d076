/*
 * Offers diamonds for a rewarded video and pays them once. A tap on the video button leads through
 * a short locked delay to RequestVideo, after which update() polls for the reward flag and hands
 * over to Pay. Pay records the debt and starts the flight, and Credit settles it at the landing,
 * or from on_exit if the popup goes first. amount_ ties the parts together: the text shows it and
 * Pay owes it.
 */
#include "game/dialogs/diamond_earn_popup.h"

#include <cstdio>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/progress/diamond_gain.h"
#include "game/progress/owed_rewards.h"
#include "game/shell/currency.h"
#include "game/shell/demo_class.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr int kOutOfDiamondsAmount = 250;
constexpr int kFreeDiamondsAmount = 400;
// Used as a printf format with one int, so each text must keep exactly one %d. With 250 filled in,
// this one has 61 characters and fits the 96-byte buffer in setOfferText.
constexpr const char* kOutOfDiamondsText = "You are running out of Diamond do you want free %d diamonds?";
constexpr const char* kFreeDiamondsText = "Watch short Video to get free %d diamonds";

void pulse(eng::Node& button) { button.run_action(act::seq(act::scale_to(0.2, 1.1f), act::scale_to(0.2, 1.0f))); }

std::shared_ptr<eng::Label> boxed_label(eng::Node* parent, const char* text, eng::Vec2 at, float size, eng::Size box) {
    auto label = createLabel(parent, text, "Alfredo_Heavy.ttf", at.x, at.y, size, {255, 255, 255}, eng::Node::kNoTag);
    if (label) {
        label->set_dimensions(box);
        label->set_horizontal_alignment(eng::TextHAlign::center);
    }
    return label;
}

}  // namespace

bool DiamondEarnPopup::init() {
    if (!TouchLockLayer::init()) return false;
    set_global_z(1);

    backdrop_ = createSprite(this, "Transparent.png", {320, 568}, 1);
    panel_ = createSprite(this, "NED_Popup.png", {320, 568}, 1);
    const eng::Size panel = panel_->content_size();
    auto glow = createSprite(panel_.get(), "NED_PopupLight1.png", {panel.width / 2, panel.height / 2}, 1);
    glow->run_action(act::repeat_forever(act::animate({"NED_PopupLight1.png", "NED_PopupLight2.png"}, 0.5)));
    title_ = createSprite(panel_.get(), "NED_Title.png", {295, 784}, 1);
    icon_ = createSprite(panel_.get(), "NED_Icon.png", {295, 532}, 1);
    text_ = boxed_label(panel_.get(), "", {303, 260}, 50, {390, 120});
    setOfferText(kFreeDiamondsText);
    video_ = createSprite(panel_.get(), "NED_Btn.png", {287, 140}, 1);
    no_thanks_ = boxed_label(panel_.get(), "No Thanks", {294, 46}, 30, {390, 50});

    ListenTouches(true, "");
    Start_Effect();
    set_name("DiamondEarnPopup");
    return true;
}

void DiamondEarnPopup::setOfferText(const char* format) {
    if (!text_) return;
    char text[96];
    std::snprintf(text, sizeof text, format, amount_);
    text_->set_text(text);
}

// Any mode other than OutOfDiamonds gets the 400 offer. The amount is set before the text, because
// setOfferText prints amount_. Call it before the reward arrives, since Pay reads the same field.
void DiamondEarnPopup::ChangePopup(int mode) {
    if (mode == OutOfDiamonds) {
        amount_ = kOutOfDiamondsAmount;
        setOfferText(kOutOfDiamondsText);
    } else {
        amount_ = kFreeDiamondsAmount;
        setOfferText(kFreeDiamondsText);
        title_->set_texture("Free_Title.png");
    }
}

void DiamondEarnPopup::Start_Effect() {
    PopInParts(backdrop_.get(), 2.9,
               {{panel_.get(), 0.0f}, {title_.get(), 0.2f}, {video_.get(), 0.4f}, {no_thanks_.get(), 2.9f}});
}

void DiamondEarnPopup::onTouchEnded(eng::Vec2 location) {
    if (IsTouchLocked()) return;
    if (IsTapped(video_.get(), this, location)) {
        pulse(*video_);
        TapSound();
        // The step below is delayed, so the lock keeps a second tap from starting another one
        // meanwhile.
        Disable_Touch();
        run_action(act::seq(act::delay(kStepDelay), act::call([this] { RequestVideo(); }), act::delay(kAfterStep)));
    } else if (IsTapped(no_thanks_.get(), this, location)) {
        pulse(*no_thanks_);
        TapSound();
        Disable_Touch();
        run_action(act::seq(act::delay(kStepDelay), act::remove_self()));
    }
}

void DiamondEarnPopup::RequestVideo() {
    Enable_Touch();  // ends the lock and the rest of this run: the offer takes taps while it waits
    waiting_ = true;
    demoClass::ShowRewardVideo(kRewardKey);
    schedule_update();
}

void DiamondEarnPopup::update(float) {
    // The flag is polled each frame; until it is set the popup just goes on waiting.
    if (!demoClass::checkReward(kRewardKey)) return;
    unschedule_update();
    // A later watch tap may still be on its way to a request; the first reward ends the offer,
    // so that request is dropped (its Enable_Touch would otherwise cancel the removal below).
    Enable_Touch();
    Pay();
}

// Takes the flag and records the debt together, so neither is stored without the other. The flight
// time t then sets the rest: with t = 1.5 the credit comes at 1.5 and the popup leaves at 3.0,
// when on_exit finds nothing owed.
void DiamondEarnPopup::Pay() {
    {
        StoreGroup taken;  // the flag taken and its diamonds owed
        setUDbool(kRewardKey, false);
        OweReward(Reward::diamond_offer, amount_);
    }
    owed_ = amount_;
    const float t = AddDiamondToPanel(this, icon_.get(), kCounterTarget);
    icon_->run_action(act::seq(act::delay(t), act::call([this] { Credit(true); })));
    run_action(act::seq(act::delay(2.0 * t), act::remove_self()));
}

void DiamondEarnPopup::Credit(bool with_sound) {
    if (owed_ <= 0) return;
    const int amount = owed_;
    // Cleared before paying, so a further call, such as the one from on_exit, returns at the check
    // above.
    owed_ = 0;
    (void)PayOwed(Reward::diamond_offer, amount);
    if (with_sound) PlaySound("KeyDiamondCollect.mp3", false);
}

void DiamondEarnPopup::on_exit() {
    if (owed_ > 0) ENG_LOG("DiamondEarnPopup", "closed during the flight: %d diamonds credited now", owed_);
    // Leaving during the flight still pays the full amount, without the sound of a landing.
    Credit(false);
    TouchLockLayer::on_exit();
}
