/*
 * Runs a pop-up in which keys open chests with diamonds drawn in advance. A tap goes from
 * onTouchEnded to OpenChest, which spends the key and records the debt; the gift's animation then
 * calls PayOut, whose flight ends by crediting it. owed_diamonds_ links these steps: it rises at
 * the tap, falls at the landing, and SettleOwed pays what is left when the room goes. When the
 * keys run out, ShowOutOfKeys offers the video, and update polls for its reward until GrantKeys
 * refills the row.
 */
#include "game/dialogs/chest_room.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/progress/contest_random.h"
#include "game/dialogs/daily_task.h"
#include "game/progress/diamond_gain.h"
#include "game/progress/owed_rewards.h"
#include "game/shell/currency.h"
#include "game/shell/demo_class.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

constexpr const char* kFont = "Alfredo_Heavy.ttf";
constexpr eng::Color3 kWhite{255, 255, 255};
constexpr eng::Color3 kBlack{0, 0, 0};
constexpr int kOpenedTag = 1;
constexpr float kKeyScale = 0.4f;
constexpr double kHandledTapLock = 0.5;

eng::IntervalPtr GiftIdle() {
    using namespace eng::act;
    return repeat(seq(rotate_to(0.1, -2.0f), rotate_to(0.1, -2.0f), rotate_to(0.1, 0.0f)), 3);
}

}  // namespace

// Covers a room destroyed without passing through on_exit; after a normal exit settled_ turns this
// call into a no-op.
ChestRoom::~ChestRoom() { SettleOwed("released"); }

bool ChestRoom::init() {
    if (!TouchLockLayer::init()) return false;
    // Must precede buildLayout, which shows one key per counted key: 5 stored keys give 3, 2 give
    // 2.
    key_count_ = std::min(GetKey(), kKeySlots);
    buildLayout();
    // Counted when the room opens, so it applies even if no chest is opened.
    DailyTask::INCDailyC(WinChestRoom, 1);
    PlaySound("pop up open.mp3", false);
    ListenTouches(true, "ChestRoom - ");
    return true;
}

void ChestRoom::buildLayout() {
    using namespace eng::act;
    createSprite(this, "Transparent.png", {320, 568}, 1);
    popup_ = createSprite(this, "CS_Popup.png", {320, 568}, 1);
    const eng::Size popup_size = popup_->content_size();
    auto light = createSprite(popup_.get(), "CS_PopupLight1.png", {popup_size.width / 2, popup_size.height / 2}, 1);
    light->run_action(repeat_forever(animate({"CS_PopupLight1.png", "CS_PopupLight2.png"}, 0.5)));
    createSprite(popup_.get(), "CS_PopupTxt.png", {291, 757}, 1);

    for (int c = 0; c < kChests; ++c) {
        // Chests fill rows of three: chest 4 is column 1, row 1, at (298, 429).
        auto box = createSprite(popup_.get(), "CS_Box.png",
                                {127.0f + 171.0f * static_cast<float>(c % 3), 600.0f - 171.0f * static_cast<float>(c / 3)}, 1);
        const eng::Size size = box->content_size();
        const eng::Vec2 centre{size.width / 2, size.height / 2};
        // The mask keeps 0..15 and the shift makes it 5..20; a draw of 27 leaves 11 and gives 16
        // diamonds.
        rewards_[c] = static_cast<int>(contest::ContestRandom() & 15u) + 5;
        auto reward = createSprite(box.get(), "LC_GiftDiamond.png", {centre.x, centre.y + 10}, 1);
        createLabel(reward.get(), std::to_string(rewards_[c]), kFont, reward->content_size().width / 2, 0, 30, kBlack, 1);
        reward->set_visible(false);
        auto gift = createSprite(box.get(), "CS_Gift1.png", {centre.x, centre.y - 20}, 1);
        gift->set_anchor({0.4f, 0.2f});
        // This loop never ends by itself, so OpenChest has to stop it before the opening
        // animation.
        gift->run_action(repeat_forever(seq(GiftIdle(), jump_by(0.2, {0, 0}, 10.0f, 1), delay(0.2))));
        boxes_[c] = box;
        gifts_[c] = gift;
        reward_sprites_[c] = reward;
    }

    tap_to_open_ = createLabel(popup_.get(), "Tap to open", kFont, 287, 108, 40, kWhite, eng::Node::kNoTag);
    for (int j = 0; j < kKeySlots; ++j) {
        const eng::Vec2 place{216.0f + 65.0f * static_cast<float>(j), 59.0f};
        key_backs_[j] = createSprite(popup_.get(), "CS_KeyBack.png", place, 1);
        key_backs_[j]->set_scale(kKeyScale);
        keys_[j] = createSprite(popup_.get(), "CS_Key.png", place, 1);
        keys_[j]->set_scale(kKeyScale);
        keys_[j]->set_visible(j < key_count_);
    }
    video_ = createSprite(popup_.get(), "CS_VideoBtn.png", {293, 123}, 1);
    video_->set_visible(false);
    no_thanks_ = createLabel(popup_.get(), "No Thanks", kFont, 291, 43, 40, kWhite, eng::Node::kNoTag);
    no_thanks_->set_visible(false);
}

// The gift's tag is the only record that a chest is open, so nothing else may write to it. It is
// set at the tap, while the gift is still visible.
bool ChestRoom::Opened(int chest) const { return gifts_[chest]->tag() == kOpenedTag; }

int ChestRoom::OpenedCount() const {
    int n = 0;
    for (int c = 0; c < kChests; ++c) n += Opened(c) ? 1 : 0;
    return n;
}

void ChestRoom::onTouchEnded(eng::Vec2 location) {
    if (IsTouchLocked()) return;
    for (int c = 0; c < kChests; ++c) {
        // With no keys left this fails for each chest, and the tap goes on to the buttons below.
        if (IsTapped(boxes_[c].get(), this, location) && gifts_[c]->visible() && !Opened(c) && key_count_ > 0) {
            // The room counted the stored keys as it opened; another chest room may have spent
            // them since, and a key is spent once.
            if (!keys_from_video_ && GetKey() < 1) {
                ENG_WARN("ChestRoom", "no stored key left for the room's %d: none opens a chest", key_count_);
                key_count_ = 0;
                // No key is in flight here, so -1 matches no slot and the whole row hides.
                ShowOutOfKeys(-1);
                TouchMethod(kHandledTapLock);
                return;
            }
            OpenChest(c);
            return;
        }
    }
    using namespace eng::act;
    const eng::NodeRef<ChestRoom> self(this);
    // Visibility is checked as well because the hidden buttons stay in place, and the video button
    // sits close to the "Tap to open" label.
    if (IsTapped(video_.get(), this, location) && video_->visible()) {
        TapEffect(video_.get(), true);
        video_->run_action(seq(delay(0.2), call([] {
                                   demoClass::ShowRewardVideo(kVideoKey);
                                   // The room grants on its next poll whatever the host reports.
                                   setUDbool(kVideoKey, true);
                               })));
        polling_ = true;
        schedule_update();
        TouchMethod(kHandledTapLock);
    } else if (IsTapped(no_thanks_.get(), this, location) && no_thanks_->visible()) {
        TapEffect(no_thanks_.get(), true);
        no_thanks_->run_action(seq(delay(0.2), call([self] {
                                       if (ChestRoom* room = self.get()) room->Close();
                                   })));
        TouchMethod(kHandledTapLock);
    }
}

void ChestRoom::OpenChest(int c) {
    using namespace eng::act;
    TouchMethod(kHandledTapLock);
    eng::Sprite* gift = gifts_[c].get();
    gift->stop_all_actions();
    // The idle may have been stopped in mid-tilt, so the gift is set upright again.
    gift->set_rotation(0.0f);
    TapEffect(gift, true);
    gift->set_tag(kOpenedTag);

    // Lowered before the key is chosen, so the new count is also the index of the rightmost key
    // shown: from 3 keys it becomes 2, and slot 2 flies.
    key_count_ -= 1;
    {
        StoreGroup opened;  // the key spent and the chest's diamonds owed
        if (!keys_from_video_) DecKey(1);
        OweReward(Reward::chest, rewards_[c]);
    }
    // Raised at the tap rather than at the landing, so a room closed during the animation still
    // credits this chest through SettleOwed.
    owed_diamonds_ += rewards_[c];

    // The rightmost key shown flies to the chest and its slot shows empty.
    eng::Sprite* key = keys_[key_count_].get();
    const eng::Vec2 slot = key->position();
    // The gift's position is in its box's space while the key is a child of the popup, hence the
    // conversion.
    const eng::Vec2 above = popup_->to_node_space(boxes_[c]->to_world_space(gift->position())) + eng::Vec2{0, 10};
    // The key returns to its slot while hidden, because GrantKeys later only makes it visible and
    // does not move it.
    key->run_action(seq(move_to(0.3, above), hide(), place(slot)));

    std::vector<std::string> frames;
    for (int i = 1; i <= 5; ++i) frames.push_back("CS_Gift" + std::to_string(i) + ".png");
    const eng::NodeRef<ChestRoom> self(this);
    // The 0.3 s wait equals the key's flight, so the gift starts to open when the key arrives.
    gift->run_action(seq(delay(0.3), animate(std::move(frames), 0.2), call([self, c] {
                             if (ChestRoom* room = self.get()) room->PayOut(c);
                         }),
                         hide()));

    // The second test matters when keys outlast chests: starting with 2 keys, two videos bring the
    // total opened to 8, and a third leaves 2 keys after the ninth chest. The count passed is the
    // slot of the key now flying.
    if (key_count_ < 1 || OpenedCount() == kChests) ShowOutOfKeys(key_count_);
}

void ChestRoom::ShowOutOfKeys(int flying_key) {
    using namespace eng::act;
    tap_to_open_->run_action(seq(delay(0.5), hide()));
    for (int j = 0; j < kKeySlots; ++j) {
        key_backs_[j]->run_action(seq(delay(0.5), hide()));
        if (j != flying_key) keys_[j]->run_action(seq(delay(0.5), hide()));
    }
    if (key_count_ < 1 && OpenedCount() < kChests) video_->run_action(seq(delay(0.5), show()));
    no_thanks_->run_action(seq(delay(3.2), show()));
}

void ChestRoom::PayOut(int c) {
    using namespace eng::act;
    eng::Sprite* reward = reward_sprites_[c].get();
    reward->set_visible(true);
    // The returned time delays the credit until the diamonds reach the panel.
    const float d = AddDiamondToPanel(this, gifts_[c].get(), kDiamondTarget);
    const eng::NodeRef<ChestRoom> self(this);
    const int amount = rewards_[c];
    reward->run_action(seq(delay(d), call([self, amount] {
                               ChestRoom* room = self.get();
                               // After SettleOwed has paid, the debt is 0 and below any amount, so
                               // a late landing pays nothing twice. With chests of 12 and 7 in
                               // flight, the first landing lowers the debt from 19 to 7.
                               if (!room || room->owed_diamonds_ < amount) return;
                               room->owed_diamonds_ -= amount;
                               (void)PayOwed(Reward::chest, amount);
                               PlaySound("KeyDiamondCollect.mp3", false);
                           })));
}

void ChestRoom::update(float /*dt*/) {
    if (polling_ && demoClass::checkReward(kVideoKey)) GrantKeys();
}

void ChestRoom::GrantKeys() {
    // Cleared first, so this reward is not found again when a later video starts the polling anew.
    setUDbool(kVideoKey, false);
    polling_ = false;
    unschedule_update();
    video_->set_visible(false);
    no_thanks_->set_visible(false);
    tap_to_open_->set_visible(true);
    key_count_ = kKeySlots;
    // From here on OpenChest leaves the stored keys alone, and a tap no longer checks them.
    keys_from_video_ = true;
    // Has to follow the new count, since showKeys uses it to decide which keys appear.
    showKeys(true);
}

void ChestRoom::showKeys(bool shown) {
    for (int j = 0; j < kKeySlots; ++j) {
        key_backs_[j]->set_visible(shown);
        keys_[j]->set_visible(shown && j < key_count_);
    }
}

void ChestRoom::Close() { remove_from_parent(); }

void ChestRoom::on_exit() {
    SettleOwed("closed");
    TouchLockLayer::on_exit();
}

void ChestRoom::SettleOwed(const char* why) {
    if (settled_) return;
    // Set even when nothing is owed, so only the first of on_exit and the destructor does the
    // settling.
    settled_ = true;
    if (owed_diamonds_ == 0) return;
    ENG_LOG("ChestRoom", "%s: %d diamonds still in flight credited", why, owed_diamonds_);
    (void)PayOwed(Reward::chest, owed_diamonds_);
    owed_diamonds_ = 0;
}
