#include "game/room/unlock_screen.h"

#include <cstdio>

#include "engine/core/actions.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "engine/widgets/button.h"
#include "game/dialogs/daily_task.h"
#include "game/dialogs/diamond_earn_popup.h"
#include "game/room/theme_room.h"
#include "game/shell/currency.h"
#include "game/shell/demo_class.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr const char* kFont = "arial.ttf";
constexpr int kBuyAccessoriesTask = 6;
constexpr std::uint8_t kDimmed = 100;

std::shared_ptr<eng::Label> boxed_label(eng::Node* parent, const char* text, eng::Vec2 at, float size, eng::Size box,
                                        bool bold, int tag = eng::Node::kNoTag) {
    auto label = createLabel(parent, text, kFont, at.x, at.y, size, {255, 255, 255}, tag);
    if (!label) return nullptr;
    label->set_dimensions(box);
    label->set_wrap(false);
    label->set_horizontal_alignment(eng::TextHAlign::center);
    if (bold) label->enable_bold();
    return label;
}

// The point must be in the space of the node's parent, as the bounding box is. touch_point_ is in
// the screen's own space, so the test fits the screen's direct children but not diamond_icon_,
// which sits inside a button. A null node contains nothing.
bool inside(const eng::Node* node, eng::Vec2 point_in_parent) {
    return node && node->bounding_box().contains(point_in_parent);
}

}  // namespace

std::shared_ptr<eng::Scene> UnlockScreen::createScene() {
    auto scene = eng::Scene::create();
    if (auto screen = create()) scene->add_child(screen);
    return scene;
}

bool UnlockScreen::init() {
    if (!eng::Layer::init()) return false;
    panel_ = createSprite(this, "UnlockScreen_Panel.png", {320, 154}, 1);
    panel_->set_anchor({0.5f, 1.0f});
    diamond_button_ = createSprite(this, "UnlockScreen_DiamondBtn.png", {470, 70}, 1);
    diamond_icon_ = createSprite(diamond_button_.get(), "UnlockScreen_Diamond.png", {37, 34}, 1);
    // A child of the icon, so its position is relative to the icon and it moves with the button.
    // The 900 stands only until setPriceValue writes the real price.
    price_label_ = boxed_label(diamond_icon_.get(), "900", {110, 16}, 40, {120, 50}, false, 1);
    caption_ = boxed_label(this, "Watch a video and own this item for free!", {322, 117}, 30, {616, 50}, true);
    forever_label_ = boxed_label(this, "Use Forever", {470, 9}, 20, {200, 50}, true);
    video_button_ = createSprite(this, "UnlockScreen_WatchVideo.png", {170, 70}, 1);
    video_label_ = boxed_label(this, "Use for 12 Hours", {170, 9}, 20, {200, 50}, true);
    set_position(0, -mrYMaxGap);

    // From the first frame on: a reward stored before the screen opened pays at once.
    schedule_update();
    // One frame late, so the tap that opened the screen never reaches it.
    schedule_once([this](float) { setTouchRegister(); }, 0.0f, "UnlockScreen.setTouchRegister");
    return true;
}

void UnlockScreen::setTouchRegister() {
    ListenRoomInput(*this);
}

void UnlockScreen::setPriceValue(int category, int item, int price) {
    category_ = category;
    item_ = item;
    price_ = price;
    char text[64];
    std::snprintf(text, sizeof text, "This item costs %d diamonds.", price);
    if (caption_) caption_->set_text(text);
    if (price_label_) price_label_->set_text(std::to_string(price));
}

void UnlockScreen::DisableTouch() { touch_lock_.Disable(*this); }

void UnlockScreen::EnableTouch() { touch_lock_.Enable(*this); }

void UnlockScreen::HoldTouchOFF(float t) { touch_lock_.Hold(*this, t, [this] { EnableTouch(); }); }

// Looked up afresh on each use. The result is nullptr when the screen has no parent or hangs under
// something other than a theme room, so callers test it.
ThemeRoom* UnlockScreen::Room() const { return dynamic_cast<ThemeRoom*>(parent()); }

void UnlockScreen::HoldParentTouch(float t) {
    if (ThemeRoom* room = Room()) room->HoldTouchOFF(t);
}

bool UnlockScreen::onTouchesBegan(const eng::Touch& touch) {
    touch_point_ = to_node_space(touch.location);
    return true;
}

void UnlockScreen::onTouchesMoved(const eng::Touch& touch) { touch_point_ = to_node_space(touch.location); }

void UnlockScreen::onTouchesCancelled(const eng::Touch& touch) { onTouchesEnded(touch); }

void UnlockScreen::onKeyReleased(int /*key*/) {}

void UnlockScreen::onTouchesEnded(const eng::Touch& touch) {
    touch_point_ = to_node_space(touch.location);
    ENG_LOG("UnlockScreen", "Vec2(%3.0f,%3.0f)", static_cast<double>(touch_point_.x), static_cast<double>(touch_point_.y));
    // A purchase once started is not undone or repeated by a later tap.
    if (busy() || purchase_started_ || closing_) return;
    if (!inside(panel_.get(), touch_point_)) {
        // The room beneath hears the same tap; the item stays tried on.
        remove_from_parent();
        return;
    }
    if (inside(diamond_button_.get(), touch_point_)) {
        // Set at the tap and not at the debit, so a second tap during the 0.3 s wait cannot start
        // another purchase, and update leaves a reward arriving meanwhile in the store.
        purchase_started_ = true;
        TapEffect(diamond_button_.get(), true);
        diamond_button_->run_action(act::seq(act::delay(kPurchaseDelay), act::call([this] { Purchase(); })));
        return;
    }
    if (inside(video_button_.get(), touch_point_)) {
        // No flag is set on this path, so without a reward the player can still buy, ask again or
        // close the screen once the half-second hold is over.
        HoldTouchOFF(0.5f);
        TapEffect(video_button_.get(), true);
        schedule_update();
        demoClass::ShowRewardVideo(kRewardKey);
    }
}

void UnlockScreen::Purchase() {
    ThemeRoom* room = Room();
    if (GetDiamond() >= price_) {
        {
            // The debit, the item owned and its daily count are one store write, so that neither
            // a screen torn down during the flight nor a killed process keeps the diamonds
            // without the item.
            StoreGroup purchase;
            DecDiamond(price_);
            if (room && category_ >= 0) ThemeRoom::setBought(category_, item_);
            DailyTask::INCDailyC(kBuyAccessoriesTask, 1);
        }
        PlaySound("KeyDiamondCollect.mp3", false);
        const float t = DecDiamondToPanel(this, diamond_button_.get(), kCounterTarget);
        CloseAfter(t, false);
        HoldParentTouch(t + 0.1f);
        return;
    }
    if (room) {
        if (eng::Node* top = room->child_by_name("TopPanel")) {
            if (auto offer = DiamondEarnPopup::create()) {
                top->add_child(offer, 100);
                offer->ChangePopup(OutOfDiamonds);
            }
        }
    }
    remove_from_parent();
}

void UnlockScreen::update(float /*dt*/) {
    if (purchase_started_ || closing_ || !demoClass::checkReward(kRewardKey)) return;
    // Stored at once, with the flag taken, as the purchase is: the reward is spent now.
    StoreGroup unlocked;
    setUDbool(kRewardKey, false);
    if (Room() && category_ >= 0) {
        ThemeRoom::setVideoUnlocked(category_, item_, true);
        ThemeRoom::setUnlocked(category_, item_, true);
    }
    CloseAfter(kVideoCloseDelay, true);
    HoldParentTouch(static_cast<float>(kVideoCloseDelay));
}

void UnlockScreen::CloseAfter(double delay, bool byVideo) {
    closing_ = true;
    unschedule_update();
    // A pending unlock of the screen's own lock would stop the closing sequence.
    touch_lock_.CancelPending(*this);
    // The unlock has to run before remove_self, because UnlockPanelItem finds the room through the
    // screen's parent.
    run_action(act::seq(act::delay(delay), act::call([this, byVideo] { UnlockPanelItem(byVideo); }), act::remove_self()));
}

void UnlockScreen::UnlockPanelItem(bool byVideo) {
    ThemeRoom* room = Room();
    if (!room || category_ < 0) {
        ENG_WARN("UnlockScreen", "no item to unlock (category %d, item %d)", category_, item_);
        return;
    }
    if (byVideo) {
        ThemeRoom::setVideoUnlocked(category_, item_, true);
        ThemeRoom::setUnlocked(category_, item_, true);
    } else {
        ThemeRoom::setBought(category_, item_);
    }
    if (room->PreviewButton) {
        room->PreviewButton->set_opacity(255);
        room->PreviewButton->remove_child_by_name("Info");
    }
    // The item's own strip: the side comes from its category, not from the side in view,
    // which may be switching.
    const bool makeup = category_ >= room::kMakeupIdBase;
    const auto& strips = makeup ? room->makeup_ItemThumbs : room->ItemThumbs;
    const std::size_t position = static_cast<std::size_t>(makeup ? category_ - room::kMakeupIdBase : category_);
    if (position >= strips.size() || item_ < 0 || static_cast<std::size_t>(item_) >= strips[position].size()) {
        ENG_WARN("UnlockScreen", "no thumb for item %d of category %d", item_, category_);
        return;
    }
    eng::Node& thumb = *strips[position][static_cast<std::size_t>(item_)];
    if (eng::Node* badge = thumb.child_by_tag(ThemeRoom::kCostBadgeTag)) badge->set_visible(false);
    // The item counts as applied only while it is still on the model: a try-on taken back
    // (category or side switched) while the purchase was on its way stays bought, not worn.
    if (thumb.name() == ThemeRoom::kAppliedName && category_ < kViewItemApplySize)
        ViewItemApply[makeup ? 1 : 0][category_] = true;
}

void ThemeRoom::OpenUnlockScreen(int ItemCategoryId, int index) {
    // One screen at a time: while one is open, a further call changes neither its item nor its
    // price.
    if (child_by_tag(UnlockScreen::kTag)) return;
    auto screen = UnlockScreen::create();
    if (!screen) return;
    add_child(screen, UnlockScreen::kRoomZ, UnlockScreen::kTag);
    screen->setPriceValue(ItemCategoryId, index, getLockPrice(ItemCategoryId, index));
    // The button stays dimmed when the screen is closed without paying; UnlockPanelItem sets it
    // back to 255.
    if (PreviewButton) PreviewButton->set_opacity(kDimmed);
}
