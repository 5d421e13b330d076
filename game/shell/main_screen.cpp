/*
 * Builds the title art with its movable parts out of view, brings them in one second later, and
 * turns taps and the back key into actions. init queues start-up delays on the layer itself, and
 * those keep the touch lock closed, while button delays run on the tapped sprite and leave the
 * rest usable. buildArt must come before the entrance and the touch handler, since both use the
 * sprites it stores. The banner is hidden on each frame until Play stops the updates and hands
 * over to LoadingScreen.
 */
#include "game/shell/main_screen.h"

#include <string_view>

#include "engine/core/actions.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/sprite.h"
#include "engine/services/url_opener.h"
#include "game/shell/demo_class.h"
#include "game/shell/globals.h"
#include "game/shell/loading_screen.h"
#include "game/shell/scene_targets.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

#ifndef DRESSUP_PRIVACY_HOST
#error "DRESSUP_PRIVACY_HOST (the privacy page's web host) is a build setting of the game target"
#endif

namespace {

namespace act = eng::act;

// A host name only: letters, digits, dots and hyphens, so the setting cannot carry a scheme,
// a path or credentials into the address.
consteval bool plain_host(std::string_view host) {
    if (host.empty()) return false;
    for (char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            return false;
    return true;
}
static_assert(plain_host(DRESSUP_PRIVACY_HOST), "DRESSUP_PRIVACY_HOST must be a bare host name");

// Adjacent literals are joined at compile time, so the host setting has to be a quoted string; a
// value such as "a/b" already fails the assertion above at its slash.
constexpr const char* kPrivacyUrl = "https://" DRESSUP_PRIVACY_HOST "/p/blog-page.html";

// Resting places of the parts the entrance brings in (design points, before the y gap).
constexpr eng::Vec2 kSecondCharacterEnd{394, 589};
constexpr eng::Vec2 kPlayRest{323, 266};

constexpr double kButtonDelay = 0.2;  // a tapped button acts this long after its tap effect

}  // namespace

const char* MainScreen::PrivacyPolicyUrl() { return kPrivacyUrl; }

std::shared_ptr<eng::Scene> MainScreen::createScene() { return SceneWith<MainScreen>(); }

bool MainScreen::init() {
    if (!TouchLockLayer::init()) return false;

    run_action(act::seq(act::delay(2.0), act::call([] { demoClass::LoadBannerAndInterstitialInit(); })));
    run_action(act::seq(act::delay(1.0), act::call([this] { requestUpdateOnce(); })));
    setUDbool("Startfirst", false);
    demoClass::HideBannerAd();
    run_action(act::seq(act::delay(0.1), act::call([] { demoClass::HideBannerAd(); })));

    buildArt();

    schedule_once([this](float) { EntryEffect(); }, 1.0f, "MainScreen.EntryEffect");
    set_scale(mrXscale, mrYscale);
    schedule_update();
    ListenTouches(true, "MainScreen - ");
    ListenBackKey();
    return true;
}

void MainScreen::buildArt() {
    createSprite(this, "MS_Bg.jpg", {320, 568}, 1);
    character2_ = createSprite(this, "MS_character-2.png", {567, 590}, 1);
    createSprite(this, "MS_Bg2.png", {320, 568}, 1);
    door_ = createSprite(this, "MS_door_0.png", {320, 568}, 1);
    createSprite(this, "MS_haar.png", {324, 858}, 1);
    createSprite(this, "MS_pot.png", {90, 353}, 1);
    createSprite(this, "MS_pot.png", {567, 354}, 1);
    createSprite(this, "MS_character-1.png", {206, 414}, 1);

    // Made at their resting places, then moved out of view for the entrance.
    settings_ = createSprite(this, "PATP_Setting.png", {52, 1077 + mrYGap}, 1);
    // Only x changes here, so the button slides in from the left at its final height; Play does
    // the same, while the privacy link comes up from below.
    settings_->set_position(-353, 1077 + mrYGap);
    privacy_ = createSprite(this, "MS_PrivacyPolicy.png", {525, 38 - mrYGap}, 1);
    privacy_->set_position(525, -238 - mrYGap);
    play_ = createSprite(this, "MS_play.png", kPlayRest, 1);
    play_->set_position(-323, 266);

    title_ = createSprite(this, "MS_Title.png", {323, 951 + mrYGap}, 1);
    title_->set_scale(0.0f);
    // Starts at scale zero and below its resting place: with a y gap of 50 it climbs from 801 to
    // 1001 while it grows.
    title_->set_position(323, 851 - mrYGap);
}

void MainScreen::EntryEffect() {
    door_->run_action(act::animate({"MS_door_1.png", "MS_door_2.png", "MS_door_3.png", "MS_door_4.png"}, 0.1));
    character2_->run_action(act::move_to(0.5, kSecondCharacterEnd));
    // Move and scale run together under one easing, so the title reaches full size as it arrives,
    // 0.7 s into the entrance.
    title_->run_action(act::seq(act::delay(0.2), act::ease_back_out(act::together(
                                                     act::move_to(0.5, {323, 951 + mrYGap}), act::scale_to(0.5, 1.0f)))));
    settings_->run_action(act::seq(act::delay(0.2), act::ease_back_out(act::move_to(0.5, {52, 1077 + mrYGap}))));
    privacy_->run_action(act::seq(act::delay(0.2), act::ease_back_out(act::move_to(0.5, {525, 38 - mrYGap}))));
    // 0.5 s of waiting and 0.5 s of moving, counted from the entrance at 1 s, bring Play to rest
    // just as the 2 s touch lock ends.
    play_->run_action(act::seq(act::delay(0.5), act::ease_back_out(act::move_to(0.5, kPlayRest))));
}

void MainScreen::requestUpdateOnce() {
    if (UpdateCallOnce) return;
    // Set before the call, and kept in a global rather than in the layer, so returning to the
    // title screen does not ask again.
    UpdateCallOnce = true;
    demoClass::UpdateApp();
}

void MainScreen::update(float) { demoClass::HideBannerAd(); }

void MainScreen::onTouchEnded(eng::Vec2 location) {
    if (IsTouchLocked()) return;
    // The delays run on the tapped button: it refuses taps while it pulses and waits, the other
    // buttons stay live.
    if (IsTapped(play_.get(), this, location)) {
        TapEffect(play_.get(), true);
        // The per-frame hide has to stop first, or the next update would take away the banner
        // shown here.
        unschedule_update();
        demoClass::ShowBannerAd();
        // False for the ad flag makes RedirectView switch directly, whatever InterstitialCTR
        // holds.
        play_->run_action(
            act::seq(act::delay(kButtonDelay), act::call([] { LoadingScreen::RedirectView(SceneTarget::Hub, false); })));
    } else if (IsTapped(settings_.get(), this, location)) {
        TapEffect(settings_.get(), true);
        settings_->run_action(act::seq(act::delay(kButtonDelay), act::call([this] {
                                           if (auto popup = CreateUpperLayer(UpperLayer::SettingPopup)) add_child(popup, 100);
                                       })));
    } else if (IsTapped(privacy_.get(), this, location)) {
        TapEffect(privacy_.get(), true);
        privacy_->run_action(act::seq(act::delay(kButtonDelay), act::call([] {
                                          eng::Engine* engine = eng::Engine::current();
                                          if (engine && engine->services().urls)
                                              engine->services().urls->open_url(kPrivacyUrl);
                                      })));
    }
}

void MainScreen::onBackKey() {
    if (IsTouchLocked()) return;
    // The third text is the cancel button and the fourth the confirming one, so "Exit" arrives as
    // Confirm. bind drops an answer that comes after this layer has left the running scene.
    NativeAlert::showWithCallback(
        "Exit", "Are you sure you want to quit the game?", "Keep Playing", "Exit", "", kQuitAlertTag,
        NativeAlert::bind(this, [this](int tag, NativeAlert::ButtonType button) { onNativeAlertDidDissmissed(tag, button); }));
    // Ignores taps and further back presses meanwhile, so two quick presses show one dialog.
    run_action(act::delay(0.2));
}

void MainScreen::onNativeAlertDidDissmissed(int, NativeAlert::ButtonType button) {
    if (button != NativeAlert::ButtonType::Confirm) return;
    ENG_LOG("MainScreen", "quit confirmed");
    if (eng::Engine* engine = eng::Engine::current()) engine->request_quit();
}
