/*
 * Plays a match result as a chain of timed actions, then turns taps into payments. Creation builds
 * the layout with its animated parts at scale zero; the gift's timeline calls GiftBurst, then
 * GiftComeOut, which brings in COLLECT, and collecting brings in the video offer and "No Thanks".
 * The owed fields mirror what the store was told is owed, and whichever path credits them sets
 * them back to zero, so a flight callback and SettleOwed cannot both pay the same amount. The
 * video and "No Thanks" both end in CallLevel.
 */
#include "game/dialogs/contest_result.h"

#include <algorithm>
#include <string>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/label.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite.h"
#include "game/dialogs/after_result.h"
#include "game/progress/diamond_gain.h"
#include "game/progress/owed_rewards.h"
#include "game/shell/currency.h"
#include "game/shell/demo_class.h"
#include "game/shell/store.h"
#include "game/shell/top_panel.h"
#include "game/shell/ui_helpers.h"

namespace {

constexpr const char* kFont = "Alfredo_Heavy.ttf";
constexpr eng::Color3 kWhite{255, 255, 255};
constexpr eng::Vec2 kGiftPlace{355, 694};
constexpr eng::Vec2 kBoxesFrom{322, 640};
constexpr eng::Vec2 kButtonPlace{324, 127};
constexpr double kPressDelay = 0.4;  // a pressed button hides (or acts) this long after its tap

}  // namespace

// Covers a layer destroyed with credits still owed; after on_exit has settled them this does
// nothing. record_ is a reference that is read here too, so the record has to outlive the layer.
ContestResult::~ContestResult() { SettleOwed("released"); }

bool ContestResult::init() {
    if (!TouchLockLayer::init()) return false;
    buildLayout();
    {
        // The braces end the group before touches are registered, so the writes of CompleteAction,
        // overrides included, belong to one group.
        StoreGroup step;
        CompleteAction();
    }
    ListenTouches(true, std::string(record_.log_prefix));
    return true;
}

void ContestResult::buildLayout() {
    panel_ = TopPanel::create();
    if (panel_) {
        add_child(panel_, 100);
        panel_->setDiamondPanel();
        if (record_.pays_key) panel_->setKeyPanel();
    }
    backdrop_ = createSprite(this, "Transparent.png", {320, 568}, 1);
    text_ = createSprite(this, record_.text_picture, {323, 815}, 1);
    text_->set_scale(0.0f);
    buildExtras();

    // Starts 100 below its resting place, at y 594; the move_to in CompleteAction later lifts it
    // to 694.
    gift_ = createSprite(this, "LC_GiftFrame1.png", {kGiftPlace.x, kGiftPlace.y - 100}, 1);
    gift_->set_scale(0.0f);

    // Collect takes the diamonds from boxes_.front() and the key from boxes_.back(), so the
    // diamond box has to be added first.
    if (record_.pays_key) {
        boxes_.push_back(makeBox({198, 341}, "LC_RewardBoxDiamond.png", record_.amount));
        boxes_.push_back(makeBox({447, 341}, "LC_Key.png", 1));
    } else {
        boxes_.push_back(makeBox({320, 341}, "LC_RewardBoxDiamond.png", record_.amount));
    }

    // Both wide buttons stand at kButtonPlace, one on top of the other. They start hidden, and the
    // timings in Collect hide the first before the second shows.
    collect_ = makeWideButton("COLLECT", 60, {312, 148});
    video_ = makeWideButton("Get     500", 50, {370, 140});
    createSprite(video_.get(), "LC_WatchAdIcon.png", {158, 150}, 2);
    createSprite(video_.get(), "LC_GiftDiamond.png", {332, 149}, 2);

    no_thanks_ = createLabel(this, "No Thanks", kFont, 327, 37, 50, kWhite, eng::Node::kNoTag);
    no_thanks_->set_scale(0.0f);
    no_thanks_->set_visible(false);
}

std::shared_ptr<eng::Sprite> ContestResult::makeBox(eng::Vec2 place, const char* content, int amount) {
    auto box = createSprite(this, "LC_RewardBox.png", place, 2);
    createSprite(box.get(), content, {90, 67}, 2);
    createLabel(box.get(), std::to_string(amount), kFont, 87, 154, 40, kWhite, 1);
    box->set_scale(0.0f);
    return box;
}

std::shared_ptr<eng::Sprite> ContestResult::makeWideButton(const char* caption, float size, eng::Vec2 caption_at) {
    auto button = createSprite(this, "LC_VideoBtn.png", kButtonPlace, 1);
    auto label = createLabel(button.get(), caption, kFont, caption_at.x, caption_at.y, size, kWhite, eng::Node::kNoTag);
    label->enable_shadow({128, 0, 0, 255}, {0, -2}, 50);
    label->set_dimensions({330, 60});
    button->set_scale(0.0f);
    button->set_visible(false);
    return button;
}

void ContestResult::CompleteAction() {
    using namespace eng::act;
    // The callbacks hold a NodeRef and test it on each use, because the layer may be gone by the
    // time an action reaches them.
    const eng::NodeRef<ContestResult> self(this);
    const double gift = record_.gift_start;
    // The first two steps take 0.6, which the third subtracts, so the text starts to shrink at
    // gift_start + 0.5, just as the gift reaches full size. With gift_start 2.0 it waits 1.9,
    // shrinks from 2.5 to 3.0 and is gone when GiftBurst runs. A gift_start below 0.1 would make
    // this delay negative.
    text_->run_action(seq(delay(0.2), ease_back_out(scale_to(0.4, 1.0f)), delay(gift + 0.5 - 0.6),
                          ease_back_in(scale_to(0.5, 0.0f)), call([self] {
                              if (ContestResult* r = self.get()) r->onResultTextGone();
                          })));
    std::vector<std::string> frames;
    // Builds the names LC_GiftFrame1.png to LC_GiftFrame5.png, the opening frames shown between
    // the burst and the boxes coming out.
    for (int i = 1; i <= 5; ++i) frames.push_back("LC_GiftFrame" + std::to_string(i) + ".png");
    gift_->run_action(seq(delay(gift), ease_back_out(scale_to(0.5, 1.0f)), move_to(0.5, kGiftPlace), call([self] {
                              if (ContestResult* r = self.get()) r->GiftBurst();
                          }),
                          animate(std::move(frames), 0.1), call([self] {
                              if (ContestResult* r = self.get()) r->GiftComeOut();
                          })));
}

void ContestResult::GiftBurst() {
    using namespace eng::act;
    eng::Sprite* gift = gift_.get();
    const eng::Size size = gift->content_size();
    // The effects are children of the gift and so move with it; z -1 puts the rays behind it.
    auto rays = createSprite(gift, "LC_Rays.png", {164, 57}, -1);
    rays->run_action(repeat_forever(rotate_by(5.0, 360.0f)));
    createSprite(gift, "LC_GiftFrameTop.png", {size.width / 2, size.height / 2}, 1);
    AddParticle(gift, "LC_GiftBlast1.plist", {158, 151}, false, true, 0);
    if (auto blast = AddParticle(gift, "LC_GiftBlast2.plist", {158, 151}, false, false, 0)) blast->set_rotation(10.0f);
    auto light = createSprite(gift, "LC_GiftLight.png", {164, 57}, 0);
    // Anchored at its bottom centre, the light grows upwards out of the gift instead of in both
    // directions.
    light->set_anchor({0.5f, 0.0f});
    light->set_scale(0.2f);
    light->run_action(seq(scale_to(0.2, 1.0f), fade_out(3.0)));
}

void ContestResult::GiftComeOut() {
    using namespace eng::act;
    PlaySound("GiftComeOut.mp3", false);
    for (const auto& box : boxes_) {
        // The layout position is copied before the box is moved to the common start, since it is
        // where the jump has to land.
        const eng::Vec2 place = box->position();
        box->set_position(kBoxesFrom);
        box->run_action(together(jump_to(1.0, place, 250.0f, 1), scale_to(0.9, 1.0f)));
    }
    // The boxes land after 1.0, so the button follows one second later. Until show() runs it is
    // invisible, and onTouchEnded ignores a tap on it.
    collect_->run_action(seq(delay(2.0), show(), scale_to(0.2, 1.0f)));
}

void ContestResult::onTouchEnded(eng::Vec2 location) {
    if (IsTouchLocked() || closing_) return;
    if (IsTapped(collect_.get(), this, location) && collect_->visible()) {
        Collect();
    } else if (IsTapped(no_thanks_.get(), this, location) && video_->visible()) {
        TapEffect(no_thanks_.get(), true);
        const eng::NodeRef<ContestResult> self(this);
        no_thanks_->run_action(eng::act::seq(eng::act::delay(kPressDelay), eng::act::call([self] {
                                                 if (ContestResult* r = self.get()) r->CallLevel();
                                             })));
        // The delayed CallLevel is an action of the label, not of the layer, so the lock is set
        // explicitly to keep out further taps during the 0.4 wait.
        Disable_Touch();
    } else if (IsTapped(video_.get(), this, location) && video_->visible() && video_->opacity() == 255) {
        WatchVideo();
    }
}

void ContestResult::Collect() {
    using namespace eng::act;
    TapEffect(collect_.get(), true);
    collect_->run_action(seq(delay(kPressDelay), hide()));
    const eng::NodeRef<ContestResult> self(this);
    // The debt is recorded in the fields and the store before any flight starts, so leaving at any
    // later moment finds it. A record of 100 diamonds with a key gives 100 and 1.
    owed_diamonds_ = record_.amount;
    owed_keys_ = record_.pays_key ? 1 : 0;
    OweReward(Source(), owed_diamonds_, owed_keys_);
    const float d = AddDiamondToPanel(this, boxes_.front().get(), kDiamondTarget);
    if (record_.pays_key) {
        const float k = AddKeyToPanel(this, boxes_.back().get(), kKeyTarget);
        run_action(seq(delay(k), call([self] {
                           ContestResult* r = self.get();
                           // Zero means SettleOwed has already paid the key. Diamonds and key have
                           // separate flights, so each callback passes 0 for the other kind and
                           // clears only its own field.
                           if (!r || r->owed_keys_ == 0) return;
                           (void)PayOwed(r->Source(), 0, r->owed_keys_);
                           r->owed_keys_ = 0;
                           // Called after the field is cleared, so an override that closes the
                           // layer does not get the key paid again.
                           r->onKeyCredited();
                       })));
    }
    PlaySound("KeyDiamondCollect.mp3", false);
    run_action(seq(delay(d), call([self] {
                       ContestResult* r = self.get();
                       if (!r || r->owed_diamonds_ == 0) return;
                       (void)PayOwed(r->Source(), r->owed_diamonds_, 0);
                       r->owed_diamonds_ = 0;
                   })));
    // COLLECT hides 0.4 after its tap and this button appears at 0.6 in the same place.
    video_->run_action(seq(delay(0.6), show(), scale_to(0.2, 1.0f)));
    no_thanks_->run_action(seq(delay(record_.no_thanks_delay), show(), scale_to(0.2, 1.0f)));
}

void ContestResult::WatchVideo() {
    TapEffect(video_.get(), true);
    // From here update() asks each frame whether the reward flag is set, until GrantVideo ends the
    // polling.
    polling_ = true;
    schedule_update();
    demoClass::ShowRewardVideo(kVideoKey);
    TouchMethod(0.5f);
}

void ContestResult::update(float /*dt*/) {
    if (polling_ && demoClass::checkReward(kVideoKey)) GrantVideo();
}

void ContestResult::GrantVideo() {
    {
        StoreGroup taken;
        setUDbool(kVideoKey, false);
        IncDiamond(kVideoDiamonds, Reward::result_video);
    }
    const float f = AddDiamondToPanel(this, video_.get(), kDiamondTarget);
    polling_ = false;
    unschedule_update();
    // The dimming also marks the offer as used: onTouchEnded accepts this button only at opacity
    // 255.
    video_->set_opacity(150);
    // Locked for good: a pending unlock of the video tap must not end this lock.
    Enable_Touch();
    Disable_Touch();
    // Closing waits for the flight and a little more: a flight of 1.5 closes the layer after 1.7.
    schedule_once([this](float) { CallLevel(); }, f + 0.2f, "ContestResult.CallLevel");
}

// Public and reachable from two delayed callbacks, so closing_ lets only the first call through;
// onTouchEnded reads it as well.
void ContestResult::CallLevel() {
    if (closing_) return;
    closing_ = true;
    setUDbool(record_.handoff_key, true);
    // With no parent, or a parent that is not an AfterResultRoom, the cast gives null and only the
    // flag tells of the hand-over.
    if (auto* room = dynamic_cast<AfterResultRoom*>(parent())) room->ViewCameraHomeShare();
    // Kept last, because removal may release the final reference to this layer; no member may be
    // used after it.
    remove_from_parent();
}

void ContestResult::on_exit() {
    SettleOwed("left the scene");
    TouchLockLayer::on_exit();
}

void ContestResult::SettleOwed(const char* why) {
    if (owed_diamonds_ == 0 && owed_keys_ == 0) return;
    ENG_LOG("Result", "%s %s before its reward landed: %d diamonds, %d keys credited", record_.kind, why,
            owed_diamonds_, owed_keys_);
    (void)PayOwed(Source(), owed_diamonds_, owed_keys_);
    // If the key has landed but 100 diamonds have not, the fields hold 100 and 0 and just the
    // diamonds are paid. Clearing them makes the later call from the destructor return at once.
    owed_diamonds_ = 0;
    owed_keys_ = 0;
}
