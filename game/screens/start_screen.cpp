/*
 * Runs the hub: it lays out the running country's pictures, plays an entrance one second later,
 * keeps the diamond count current and opens the other screens as layers on top of itself. A
 * finished touch passes the touch lock, then a hit test and the walkthrough's filter; press() then
 * waits on the button before it calls the function that makes the layer. The country index is
 * settled before the layout is built, since the picture names depend on it. The layout in turn
 * must exist before the entrance, the walkthrough or the per-frame update touches it.
 */
#include "game/screens/start_screen.h"

#include <cstdio>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/clipping_node.h"
#include "engine/graphics/label.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite.h"
#include "game/contest/player_match_screen.h"
#include "game/dialogs/daily_task.h"
#include "game/dialogs/diamond_earn_popup.h"
#include "game/dialogs/setting_popup.h"
#include "game/dialogs/spin_popup.h"
#include "game/screens/level_screen.h"
#include "game/progress/level_wise_unlock.h"
#include "game/screens/model_selection.h"
#include "game/screens/profile_screen.h"
#include "game/shell/currency.h"
#include "game/shell/demo_class.h"
#include "game/shell/globals.h"
#include "game/shell/loading_screen.h"
#include "game/shell/scene_targets.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr const char* kFont = "Alfredo_Heavy.ttf";
constexpr eng::Color3 kWhite{255, 255, 255};
constexpr eng::Color3 kGreen{0, 255, 0};
// Compared with the stored "RateUsCounter": a count of 2 does not ask for a review, 3 does.
constexpr int kReviewAfterWins = 3;

// A boxed one-line label that shrinks to fit.
std::shared_ptr<eng::Label> field(eng::Node* parent, const std::string& text, eng::Vec2 at, float size,
                                  eng::Color3 color, eng::Size box, bool outlined) {
    auto label = createLabel(parent, text, kFont, at.x, at.y, size, color, 1);
    // Callers have to allow for a null label; the country name and the diamond count are both
    // checked before later use.
    if (!label) return nullptr;
    label->set_dimensions(box);
    label->set_wrap(false);
    label->set_vertical_alignment(eng::TextVAlign::center);
    // Centring comes with the outline: the counters get both, while the country name gets neither
    // and is placed by its left edge instead.
    if (outlined) {
        label->set_horizontal_alignment(eng::TextHAlign::center);
        label->enable_outline({0, 0, 0, 255}, 2);
    }
    return label;
}

std::string decimal(int value) {
    // Sixteen bytes hold any 32-bit value: the longest, -2147483648, takes 11 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// The screens the hub's buttons open, each a new layer.
std::shared_ptr<eng::Node> NewModelSelection() { return ModelSelection::create(); }
std::shared_ptr<eng::Node> NewSpinPopup() { return SpinPopup::create(); }
std::shared_ptr<eng::Node> NewDailyTask() { return DailyTask::create(); }
std::shared_ptr<eng::Node> NewMatchScreen() { return PlayerMatchScreen::create(); }
std::shared_ptr<eng::Node> NewProfileScreen() { return ProfileScreen::create(); }
std::shared_ptr<eng::Node> NewSettingPopup() { return SettingPopup::create(); }
std::shared_ptr<eng::Node> NewLevelScreen() { return LevelScreen::create(); }
// The popup is switched to the free diamond offer before press() adds it to the hub. A null popup
// is passed on, and press() then adds nothing.
std::shared_ptr<eng::Node> NewFreeDiamondOffer() {
    auto offer = DiamondEarnPopup::create();
    if (offer) offer->ChangePopup(FreeDiamonds);
    return offer;
}

}  // namespace

std::shared_ptr<eng::Scene> StartScreen::createScene() { return SceneWith<StartScreen>(); }

bool StartScreen::init() {
    if (!TouchLockLayer::init()) return false;
    // Only the hub's own copy falls back to 1; the global keeps its value. With RunningCountry at
    // 0 the hub loads the pictures numbered 1.
    if (RunningCountry >= 1 && RunningCountry <= kCountryCount) {
        country_ = RunningCountry;
    } else {
        ENG_WARN("StartScreen", "running country %d is outside 1..%d: the hub shows country 1", RunningCountry,
                 kCountryCount);
        country_ = 1;
    }

    run_action(act::seq(act::delay(1.0), act::call([] { demoClass::LoadBannerAndInterstitialInit(); })));
    (void)SetLevelWiseUnlockItem(RunningCountry);  // the shared table holds the running country's rows

    buildLayout();
    // The centre parts are built now but stay hidden until EntryAction shows them a second later;
    // without this they would stand at full size and then jump to their starting scale.
    icon_panel_->set_visible(false);
    country_flag_->set_visible(false);
    if (country_name_) country_name_->set_visible(false);
    play_->set_visible(false);
    // Below kSpinLevel the button exists but is hidden, so the touch handler has to check its
    // visibility as well.
    spin_->set_visible(WhichLevel >= kSpinLevel);

    buildWalkThrough();

    // Both delayed calls run on the layer, not on a child, so they count as the layer's own
    // actions, which are what its touch lock looks at.
    run_action(act::seq(act::delay(1.0), act::call([this] { EntryAction(); })));
    run_action(act::seq(act::delay(1.0), act::call([this] { ArrivalDecisions(); })));
    setUDint("PreviousCountry", RunningCountry);

    schedule_update();
    set_scale(mrXscale, mrYscale);
    ListenTouches(true, "StartScreen - ");
    ListenBackKey();
    TouchMethod(kUnlockAfter);
    askForReviewOnce();
    return true;
}

// Parts along the top and right move outwards with the screen's spare room: gy is added to y along
// the top and down the right-hand column, gx is taken from x at the left and added at the right.
// With gx at 20 the profile picture moves from 62 to 42 and the settings button from 586 to 606.
// The centre pieces use fixed positions.
void StartScreen::buildLayout() {
    const float gx = mrXMaxGap, gy = mrYGap;
    createSprite(this, StoreKey("SS_BG_%d.jpg", country_), {320, 568}, 1);
    country_icon_ = createSprite(this, StoreKey("SS_CountryIcon_%d.png", country_), {321, 546}, 1);
    icon_panel_ = createSprite(this, "SS_CountryIcon_Panel.png", {320, 278}, 1);
    country_flag_ = createSprite(this, StoreKey("SS_CountryFlag_%d.png", country_), {238, 278}, 1);
    country_name_ = field(this, std::string(CountryName(country_)), {304, 273}, 50, kWhite, {270, 50}, false);
    // With the anchor at the left edge, x = 304 is where the name begins, whatever its length; the
    // 270-wide box reaches to 574.
    if (country_name_) country_name_->set_anchor({0.0f, 0.5f});
    buildLight();
    createSprite(this, "SS_UpPanel.png", {320, 1108 + gy}, 1);

    profile_ = createSprite(this, StoreKey("SS_Profile_%d.png", PlayerAvtar), {62 - gx, 963 + gy}, 1);
    auto flag_back = createSprite(profile_.get(), "SS_Profile_FlagBack.png", {80, 11}, 1);
    const eng::Size back = flag_back->content_size();
    auto small_flag =
        createSprite(flag_back.get(), StoreKey("SS_CountryFlag_%d.png", country_), {back.width / 2, back.height / 2}, 1);
    AdjustScale(small_flag.get(), back.width - 10);

    diamond_panel_ = createSprite(this, "PATP_ShopDiamondPanel.png", {388, 964 + gy}, 1);
    createSprite(diamond_panel_.get(), "PATP_ShopDiamond.png", {42, 29}, 1);
    createSprite(diamond_panel_.get(), "PATP_ShopDiamondPlus.png", {181, 30}, 1);
    // Remembered so that update() can tell when the label is out of date.
    shown_diamonds_ = GetDiamond();
    diamond_label_ = field(diamond_panel_.get(), decimal(shown_diamonds_), {113, 28}, 50, kGreen, {100, 30}, true);

    auto level = createSprite(this, "PALevelIndicator.png", {175, 960 + gy}, 1);
    level_label_ = field(level.get(), decimal(WhichLevel), {50, 33}, 30, kGreen, {50, 35}, true);

    setting_ = createSprite(this, "SS_Setting.png", {586 + gx, 961 + gy}, 1);
    model_ = createSprite(this, "SS_Model.png", {585 + gx, 826 + gy}, 1);
    daily_task_ = createSprite(this, "SS_DailyTask.png", {585 + gx, 687 + gy}, 1);
    spin_ = createSprite(this, "SS_Spin.png", {585 + gx, 550 + gy}, 1);
    play_ = createSprite(this, "SS_Btn.png", {320, 129}, 1);
}

// The shine shows only within the light's own shape: its particles run inside a clipping node
// cut by a second copy of the light.
void StartScreen::buildLight() {
    auto light = createSprite(this, "SS_light.png", {320, 568}, 1);
    const eng::Size size = light->content_size();
    // The cutting copy gets no parent, as it serves as the clipping node's stencil and not as a
    // picture of its own. It sits at the node's origin, so the node is moved to the light's centre
    // to make the two shapes coincide.
    auto clip = eng::ClippingNode::create(createSprite(nullptr, "SS_light.png", {0, 0}, 1));
    // The threshold makes the copy's transparency decide the shape; otherwise its whole rectangle
    // could let particles through.
    clip->set_alpha_threshold(0.1f);
    clip->set_position(size.width / 2, size.height / 2);
    light->add_child(clip, 1);
    AddParticle(clip.get(), "SSShineParticle.plist", {0, 0}, false, false, 1);
}

void StartScreen::EntryAction() {
    icon_panel_->set_visible(true);
    // Only the x scale starts at 0, so the panel opens sideways at full height.
    icon_panel_->set_scale(0.0f, 1.0f);
    icon_panel_->run_action(act::ease_back_out(act::scale_to(0.2, 1.0f)));

    country_flag_->set_visible(true);
    // The flag starts three times too large and transparent, then shrinks into place as it fades
    // in, 0.15 s after the panel begins.
    country_flag_->set_scale(3.0f);
    country_flag_->set_opacity(0);
    country_flag_->run_action(act::seq(
        act::delay(0.15), act::together(act::ease_back_out(act::scale_to(0.2, 1.0f)), act::fade_in(0.2))));

    // Stays 0 when there is no name label, and the play button then starts at 0.55 s.
    int letters = 0;
    if (country_name_) {
        country_name_->set_visible(true);
        letters = country_name_->letter_count();
        for (int i = 0; i < letters; ++i) {
            eng::Node* letter = country_name_->letter(i);
            // A position without a letter node is skipped but keeps its time slot, since the delay
            // depends on i.
            if (!letter) continue;
            letter->set_scale_y(0.0f);
            letter->run_action(act::seq(act::delay(0.5 + 0.08 * i), act::ease_back_out(act::scale_to(0.2, 1.0f))));
        }
    }

    play_->set_visible(true);
    play_->set_scale(0.0f);
    // The wait grows with the name but more slowly than the letters do. For six letters the last
    // one starts at 0.5 + 0.08 * 5 = 0.9 s, while the button starts at 0.55 + 0.02 * 6 = 0.67 s,
    // so it pops in while the name is still unfolding.
    play_->run_action(act::seq(act::delay(0.55 + 0.02 * letters), act::ease_back_out(act::scale_to(0.2, 1.0f))));
}

// Polling the balance each frame means that screens which change it need not tell the hub. The
// text is set only when the number differs, which spares laying out the label every frame.
void StartScreen::update(float) {
    const int diamonds = GetDiamond();
    if (diamonds == shown_diamonds_ || !diamond_label_) return;
    shown_diamonds_ = diamonds;
    diamond_label_->set_text(decimal(diamonds));
}

void StartScreen::askForReviewOnce() {
    if (getUDint("RateUsCounter") < kReviewAfterWins || getUDbool("RateUsDone")) return;
    setUDbool("RateUsDone", true);  // stored first: the review is asked for at most once, ever
    demoClass::showInappRating();
}

void StartScreen::onTouchEnded(eng::Vec2 location) {
    if (IsTouchLocked()) return;
    // A button must be hit and also be allowed by the walkthrough. The branches below form one
    // chain, so a touch opens at most one screen, and the earlier branch wins where buttons
    // overlap.
    const auto passes = [&](const eng::Sprite* button) {
        return IsTapped(button, this, location) && isWTTouch(button);
    };
    if (passes(model_.get())) {
        // The model, spin and daily task branches pulse the button themselves and dismiss the
        // walkthrough before the screen opens, so they pass false to press() to avoid a second
        // pulse.
        TapEffect(model_.get(), true);
        hideWalkThrough();
        press(model_.get(), false, &NewModelSelection);
    } else if (spin_->visible() && passes(spin_.get())) {
        TapEffect(spin_.get(), true);
        hideWalkThrough();
        press(spin_.get(), false, &NewSpinPopup);
    } else if (passes(daily_task_.get())) {
        TapEffect(daily_task_.get(), true);
        hideWalkThrough();
        press(daily_task_.get(), false, &NewDailyTask);
    } else if (passes(play_.get())) {
        press(play_.get(), true, &NewMatchScreen);
    } else if (passes(profile_.get())) {
        press(profile_.get(), true, &NewProfileScreen);
    } else if (passes(diamond_panel_.get())) {
        press(diamond_panel_.get(), true, &NewFreeDiamondOffer);
    } else if (passes(setting_.get())) {
        press(setting_.get(), true, &NewSettingPopup);
    } else if (passes(country_icon_.get())) {
        TapSound();  // the country icon does not pulse
        press(country_icon_.get(), false, &NewLevelScreen);
    }
}

// The screen is given as a plain function pointer, which the delayed call can copy and keep; the
// layer itself is created only when the delay ends, so it reads the state of that moment.
void StartScreen::press(eng::Sprite* button, bool pulse, std::shared_ptr<eng::Node> (*open)()) {
    if (pulse) TapEffect(button, true);
    // The delay runs on the button: a screen opens once per accepted tap, and the button is
    // busy (untappable) until it does.
    button->run_action(act::seq(act::delay(kButtonDelay), act::call([this, open] {
                                    if (auto layer = open()) add_child(layer, kLayerZ);
                                })));
}

void StartScreen::onBackKey() { LoadingScreen::RedirectView(SceneTarget::TitleScreen, true); }
