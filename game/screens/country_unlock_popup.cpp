/*
 * The popup builds its panel, then a chain of timed steps pays the reward: the entrance's end
 * calls Pay, Pay starts the diamond flight, and the flight's end calls Credit. Leaving the scene
 * calls Credit too, so two paths lead to one payment. They share no member for this, only the
 * stored flag under kDueKey, which Credit tests first and clears last.
 */
#include "game/screens/country_unlock_popup.h"

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/progress/diamond_gain.h"
#include "game/progress/level_wise_unlock.h"
#include "game/shell/currency.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr const char* kFont = "Alfredo_Heavy.ttf";

// The flag of the running country; a country outside the eleven (which launch never lets
// through) shows the first country's.
int shown_country() { return RunningCountry >= 1 && RunningCountry <= kCountryCount ? RunningCountry : 1; }

}  // namespace

bool CountryUnlockPopup::init() {
    if (!TouchLockLayer::init()) return false;
    // The hub fills the table on every entry; a popup opened elsewhere fills it itself.
    if (LevelWiseUnlockDCost.empty()) (void)SetLevelWiseUnlockItem(RunningCountry);

    // All parts must exist before Start_Effect below, which passes their raw pointers to the
    // entrance.
    backdrop_ = createSprite(this, "Transparent.png", {320, 568}, 1);
    panel_ = createSprite(this, "CountryPopup.png", {320, 568}, 1);
    const eng::Size panel = panel_->content_size();
    auto light = createSprite(panel_.get(), "CountryPopupLight1.png", {panel.width / 2, panel.height / 2}, 1);
    light->run_action(act::repeat_forever(act::animate({"CountryPopupLight1.png", "CountryPopupLight2.png"}, 0.5)));
    title_ = createSprite(panel_.get(), "CountryPopup_Txt.png", {296, 555}, 1);
    flag_ = createSprite(panel_.get(), StoreKey("CountryUnlockFlag%d.png", shown_country()), {297, 410}, 1);
    greeting_ = createLabel(panel_.get(), "Congratulations", kFont, 295, 280, 50, {255, 255, 255}, 1);
    message_ = createLabel(panel_.get(), "Play in new Country to see it in action!", kFont, 298, 177, 30,
                           {95, 228, 251}, 1);
    if (message_) {
        message_->set_dimensions({440, 80});
        message_->set_horizontal_alignment(eng::TextHAlign::center);
        message_->set_vertical_alignment(eng::TextVAlign::center);
    }
    done_ = createSprite(panel_.get(), "CountryPopupDone.png", {297, 70}, 1);

    Start_Effect();
    ListenTouches(true, "CountryUnlockPopup - ");
    set_name("CountryUnlockPopup");
    return true;
}

void CountryUnlockPopup::Start_Effect() {
    PopInParts(backdrop_.get(), kFadeSeconds,
               {{panel_.get(), 0.0f},
                {title_.get(), 0.2f},
                {flag_.get(), 0.4f},
                {greeting_.get(), 0.6f},
                {message_.get(), 0.8f},
                {done_.get(), 1.0f}},
               [this] { Pay(); });
    TouchMethod(kLockSeconds);
}

// AddDiamondToPanel returns the seconds to wait, and the credit waits exactly that long on the
// flag sprite. The callback captures nothing, because Credit is static and works from the store
// and the globals alone.
void CountryUnlockPopup::Pay() {
    const float t = AddDiamondToPanel(this, flag_.get(), kCounterTarget);
    flag_->run_action(act::seq(act::delay(t), act::call([] { Credit(true); })));
}

void CountryUnlockPopup::Credit(bool with_sound) {
    // Whichever path comes second finds the flag clear and stops here, so on_exit after a landed
    // flight adds nothing.
    if (!getUDbool(kDueKey)) return;
    const int reward = LevelWiseArrivalDiamonds(RunningCountry);
    {
        StoreGroup paid;  // the credit and the flag taken: a kill pays it whole or not at all
        IncDiamond(reward, Reward::country_arrival);
        setUDbool(kDueKey, false);
    }
    ENG_LOG("CountryUnlockPopup", "country %d reached: %d diamonds", RunningCountry, reward);
    if (with_sound) PlaySound("KeyDiamondCollect.mp3", false);
}

void CountryUnlockPopup::onTouchEnded(eng::Vec2 location) {
    // A tap right at 1.3 s removes the popup at 1.7 s, before the landing at 1.75 s; on_exit then
    // makes the payment.
    if (IsTouchLocked() || !IsTapped(done_.get(), this, location)) return;
    TapEffect(done_.get(), true);
    run_action(act::seq(act::delay(kCloseDelay), act::remove_self()));
}

void CountryUnlockPopup::on_exit() {
    if (getUDbool(kDueKey)) ENG_LOG("CountryUnlockPopup", "closed before the diamonds landed: credited now");
    // Silent, since the popup is already leaving; it does nothing if the flight has landed.
    Credit(false);
    TouchLockLayer::on_exit();
}
