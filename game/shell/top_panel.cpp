/*
 * Builds the panel's parts, keeps its counters in step with the stored balances and turns taps
 * into upper layers or calls on the room. buildLayout makes the sprites and labels once; after
 * that update changes only the diamond text and which keys show. A finished touch goes through
 * onTouchEnded and hit to at most one part. Four of the six tappable parts then go through
 * pressLocked, which holds the panel locked and runs a step method when the lock ends. A step
 * either adds a layer as a child of the panel or reaches the room through the parent node, looked
 * up at that moment.
 */
#include "game/shell/top_panel.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/shell/currency.h"
#include "game/shell/globals.h"
#include "game/shell/scene_targets.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

// Differs from the unlock timer's key in touch_lock.cpp, so the Enable_Touch call inside the step
// does not unschedule the step itself.
constexpr const char* kStepKey = "TopPanel.step";
constexpr const char* kFont = "ArialRoundedMTStd-ExtraBold.otf";
constexpr eng::Vec2 kOutOfSight{100000, 100000};
constexpr eng::Color3 kGreen{0, 255, 0};

// A number in a fixed box, shrunk to fit, centred, with a black outline.
std::shared_ptr<eng::Label> counter_label(eng::Node* parent, int value, const char* font, eng::Vec2 at, eng::Size box) {
    // The longest 32-bit int, -2147483648, takes 11 characters and the terminator, so 16 bytes
    // hold any value.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    auto label = createLabel(parent, text, font, at.x, at.y, 30, kGreen, 1);
    if (label) {
        label->set_dimensions(box);
        label->set_horizontal_alignment(eng::TextHAlign::center);
        label->enable_outline({0, 0, 0, 255}, 2);
    }
    return label;
}

// z 100 puts the layer above the panel's own parts, which sit at z 1. When no layer could be made,
// nothing is added.
void add_upper_layer(eng::Node& to, UpperLayer which) {
    if (auto layer = CreateUpperLayer(which)) to.add_child(layer, 100);
}

}  // namespace

std::shared_ptr<eng::Scene> TopPanel::createScene() { return SceneWith<TopPanel>(); }

bool TopPanel::init() {
    if (!TouchLockLayer::init()) return false;
    buildLayout();
    // Must follow buildLayout: update uses the key sprites without a null test. Running it here
    // sets the right number of keys before the first frame.
    update(0);
    ListenTouches(false, "");
    ListenBackKey();
    set_name("TopPanel");
    schedule_update();
    return true;
}

void TopPanel::buildLayout() {
    // The gaps push parts outwards: left-hand parts subtract gx, the level-change button adds it,
    // top parts add gy and bottom parts subtract it. With gx 20 the setting button goes from x 55
    // to 35.
    const float gx = mrXMaxGap, gy = mrYMaxGap;
    setting_ = createSprite(this, "PATP_Setting.png", {55 - gx, 966 + gy}, 1);
    back_ = createSprite(this, "PATP_Back.png", {-445 - gx, 866 + gy}, 1);
    level_ = createSprite(this, "PATP_Level.png", {55 - gx, 866 + gy}, 1);
    submit_ = createSprite(this, "PATP_SubmitLook.png", {320, 137 - gy}, 1);
    submit_->set_visible(false);
    submit_label_ = createLabel(this, "Submit look", kFont, 315, 47 - gy, 50, {255, 255, 255}, 1);
    if (submit_label_) submit_label_->set_visible(false);

    diamond_panel_ = createSprite(this, "PATP_ShopDiamondPanel.png", {375, 967 + gy}, 1);
    diamond_icon_ = createSprite(diamond_panel_.get(), "PATP_ShopDiamond.png", {42, 29}, 1);
    shop_plus_ = createSprite(diamond_panel_.get(), "PATP_ShopDiamondPlus.png", {181, 30}, 1);
    // Remembers the number the label is built with, so update leaves the text alone until the
    // balance differs from it.
    shown_diamonds_ = GetDiamond();
    counter_ = counter_label(diamond_panel_.get(), shown_diamonds_, kFont, {113, 28}, {100, 30});

    level_indicator_ = createSprite(this, "PALevelIndicator.png", {160, 967 + gy}, 1);
    // WhichLevel is read once, here; update does not refresh this label.
    level_label_ = counter_label(level_indicator_.get(), WhichLevel, "Alfredo_Heavy.ttf", {50, 33}, {50, 35});
    level_change_ = createSprite(this, "PALevelChangeBtn1.png", {570 + gx, 1000}, 1);

    for (int i = 0; i < kKeySlots; ++i) {
        // The slots stand 40 apart, at x 55, 95 and 135 before the gap is taken off. Each key is a
        // child of its slot, so it takes on the slot's scale, tilt and hidden state.
        auto slot = createSprite(this, "CS_KeyBack.png", {55 + 40.0f * i - gx, 970}, 1);
        slot->set_scale(0.3f);
        slot->set_rotation(-30);
        slot->set_visible(false);
        const eng::Size s = slot->content_size();
        auto key = createSprite(slot.get(), "CS_Key.png", {s.width / 2, s.height / 2}, 1);
        key->set_visible(false);
        key_slots_[static_cast<std::size_t>(i)] = slot;
        keys_[static_cast<std::size_t>(i)] = key;
    }
}

eng::Sprite* TopPanel::KeySlot(int i) const {
    return i >= 0 && i < kKeySlots ? key_slots_[static_cast<std::size_t>(i)].get() : nullptr;
}
eng::Sprite* TopPanel::Key(int i) const { return i >= 0 && i < kKeySlots ? keys_[static_cast<std::size_t>(i)].get() : nullptr; }

void TopPanel::update(float) {
    const int diamonds = GetDiamond();
    if (diamonds != shown_diamonds_ && counter_) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", diamonds);
        counter_->set_text(text);
        shown_diamonds_ = diamonds;
    }
    // Three slots: a balance above three still shows three keys.
    const int keys = std::clamp(GetKey(), 0, kKeySlots);
    // With a balance of 2, keys 0 and 1 show and key 2 does not; a negative balance is clamped to
    // 0 and shows none.
    for (int i = 0; i < kKeySlots; ++i) keys_[static_cast<std::size_t>(i)]->set_visible(i < keys);
}

// Moves the buttons away instead of hiding them, so a later ShowSubmitParts(true) cannot bring the
// back or submit button into view. The icon, plus and counter are children of the diamond panel
// and move with it.
void TopPanel::setDiamondPanel() {
    for (eng::Node* part : {static_cast<eng::Node*>(setting_.get()), static_cast<eng::Node*>(back_.get()),
                            static_cast<eng::Node*>(level_.get()), static_cast<eng::Node*>(submit_.get()),
                            static_cast<eng::Node*>(level_indicator_.get()), static_cast<eng::Node*>(level_change_.get())})
        part->set_position(kOutOfSight);
    diamond_panel_->set_position(532 + mrXMaxGap, 970 + mrYMaxGap);
}

void TopPanel::setKeyPanel() {
    for (auto& slot : key_slots_) slot->set_visible(true);
}

void TopPanel::DisableShopBtn() { shop_plus_->set_visible(false); }

bool TopPanel::IsClothApply() {
    // Row 0 holds the main garments. With only dress[0] set, view 1 passes and view 2 fails, since
    // view 2 needs both; views 3 and 4 fall through to the test of view 5.
    const bool* dress = ViewItemApply[0];
    switch (RunningView) {
        case 1: return dress[0] || dress[1];  // Indian: Choli or Dress
        case 2: return dress[0] && dress[1];  // casual: Shirt and Pent
        case 3:                               // glam: Top
        case 4:                               // beach: Dress
        case 5: return dress[0];              // western: Dress
        default: return false;
    }
}

void TopPanel::ShowSubmitParts(bool shown) {
    submit_->set_visible(shown);
    if (submit_label_) submit_label_->set_visible(shown);
    back_->set_visible(shown);
}

// A cross-cast from the parent node to an interface that is not itself a node. It gives nullptr
// for a parent that does not implement it and for a panel without a parent, so callers test the
// result.
SubmitCardRoom* TopPanel::room() const { return dynamic_cast<SubmitCardRoom*>(parent()); }

bool TopPanel::hit(const eng::Node* part, eng::Vec2 location) const {
    return part && part->visible() && IsTapped(part, this, location);
}

void TopPanel::onTouchEnded(eng::Vec2 location) {
    // A tap during the lock is dropped, not kept for later. Below, the first part that is hit
    // wins, so overlapping parts are served in the order of the tests.
    if (IsTouchLocked()) return;
    if (hit(setting_.get(), location)) {
        pressLocked(setting_.get(), &TopPanel::OpenSettings);
    } else if (hit(level_.get(), location)) {
        pressLocked(level_.get(), &TopPanel::OpenQuitMatch);
    } else if (hit(back_.get(), location)) {
        pressLocked(back_.get(), &TopPanel::BackToDressing);
    } else if (shop_plus_->visible() && hit(diamond_panel_.get(), location)) {
        TapEffect(diamond_panel_.get(), true);
        OpenDiamondOffer();
    } else if (hit(submit_.get(), location)) {
        // The garments are tested at the tap, not when the step runs 0.2 s later, so a change
        // during the lock does not alter the outcome.
        submit_passed_ = IsClothApply();
        pressLocked(submit_.get(), &TopPanel::SubmitLook);
    } else if (hit(level_change_.get(), location)) {
        // The button shows its pressed picture for 0.2 s; that delay keeps it busy, so the tap
        // effect only sounds.
        level_change_->set_texture("PALevelChangeBtn2.png");
        // While this runs the button is busy and hit fails for it, so a second tap within 0.2 s
        // opens no second chooser.
        level_change_->run_action(act::seq(act::delay(0.2), act::call([button = level_change_.get()] {
                                              button->set_texture("PALevelChangeBtn1.png");
                                          })));
        TapEffect(level_change_.get(), true);
        OpenThemeChooser();
    }
}

// The lock is on the panel and ends after 0.2 s, but the pulse runs on the button for 0.4 s. At
// 0.3 s another button therefore answers a tap while the pressed one still refuses it.
void TopPanel::pressLocked(eng::Sprite* button, void (TopPanel::*step)()) {
    TapEffect(button, true);
    Disable_Touch();
    schedule_once(
        [this, step](float) {
            // Unlocks before the step: Enable_Touch stops every action on the panel, so in the
            // other order it would also end whatever the step had started there.
            Enable_Touch();
            (this->*step)();
        },
        kStepDelay, kStepKey);
}

void TopPanel::OpenSettings() { add_upper_layer(*this, UpperLayer::SettingPopup); }
void TopPanel::OpenQuitMatch() { add_upper_layer(*this, UpperLayer::QuitMatchDialog); }
void TopPanel::OpenDiamondOffer() { add_upper_layer(*this, UpperLayer::FreeDiamondOffer); }
void TopPanel::OpenThemeChooser() { add_upper_layer(*this, UpperLayer::ThemeChooser); }

void TopPanel::BackToDressing() {
    if (SubmitCardRoom* r = room()) r->hideSubmitCard();
}

void TopPanel::SubmitLook() {
    // The parts go on both outcomes, so the button cannot be pressed again while the dialog or the
    // contest takes over.
    ShowSubmitParts(false);
    if (!submit_passed_) {
        add_upper_layer(*this, UpperLayer::NotFullyDressed);
        return;
    }
    if (SubmitCardRoom* r = room()) r->CompareCharacter();
}

void TopPanel::onBackKey() {
    // Relies on the quit-match layer carrying the name "ExitPopup"; under another name each key
    // release would add one more dialog.
    if (child_by_name("ExitPopup"))
        remove_child_by_name("ExitPopup");
    else
        add_upper_layer(*this, UpperLayer::QuitMatchDialog);
}
