// The hub's arrival decisions and its walkthroughs (members of StartScreen).
//
// The walkthrough overlay is built once, hidden: a focus node parked far off screen holding an
// invisible focus picture and two turning rings; a clipping node, inverted and cut by that focus
// picture, holding a black dim layer that covers the whole screen; and a hand parked far off
// screen. Showing a walkthrough moves the focus node onto its button, so the hole in the dim
// layer and the rings fit the button, fades the dim layer in and pulses the hand there.
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/clipping_node.h"
#include "engine/graphics/color_layer.h"
#include "engine/graphics/sprite.h"
#include "game/dialogs/daily_task.h"
#include "game/screens/country_unlock_popup.h"
#include "game/screens/start_screen.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr eng::Vec2 kFocusParked{100000, 100000};
constexpr eng::Vec2 kHandParked{10000, 10000};
constexpr float kFocusSide = 75.0f;  // the focus picture's side at scale 1
constexpr std::uint8_t kDimOpacity = 200;
constexpr int kModelWalkThroughAfter = 3;  // results since the counter was last zeroed
constexpr int kSpinWalkThroughAfter = 5;

std::string FinishedKey(int id) { return StoreKey("walkThrough_of_item_%d_finished", id); }

}  // namespace

void StartScreen::buildWalkThrough() {
    focus_ = eng::Node::create();
    focus_->set_position(kFocusParked);
    add_child(focus_, 10);
    focus_picture_ = createSprite(focus_.get(), "WalkThroughFocus.png", {0, 0}, 1);
    focus_picture_->set_opacity(0);  // it only cuts the hole: the stencil ignores opacity
    for (int i = 0; i < 2; ++i) {
        auto ring = createSprite(focus_.get(), StoreKey("RoundHint_%d.png", i), {0, 0}, 1);
        ring->set_scale(1.8f);
        ring->run_action(act::repeat_forever(act::rotate_by(10.0, i == 0 ? 360.0f : -360.0f)));
    }

    clip_ = eng::ClippingNode::create(focus_picture_);
    clip_->set_inverted(true);
    clip_->set_alpha_threshold(0.1f);
    add_child(clip_, 9);
    dim_ = eng::ColorLayer::create({0, 0, 0, 255});
    dim_->set_opacity(0);
    dim_->set_scale(1.0f / mrXscale, 1.0f / mrYscale);
    clip_->add_child(dim_, 1);

    hand_ = createSprite(this, "HandHint.png", kHandParked, 10);
    hand_->set_anchor({0.385f, 0.09f});
}

void StartScreen::ArrivalDecisions() {
    // The flag stays set until the popup has credited the reward, so a reward whose popup
    // never got to pay (the process killed meanwhile) is offered again on the next entry.
    if (getUDbool("NewCountryUnlock")) {
        if (auto popup = CountryUnlockPopup::create()) add_child(popup, kLayerZ);
        return;
    }
    if (getUDint("ModelCTR") >= kModelWalkThroughAfter && !getUDbool("IsModelOpenOnce") &&
        !getUDbool(FinishedKey(kModelWalkThrough))) {
        setUDint("ModelCTR", 0);
        showWalkThrough(kModelWalkThrough, 0, 0.0f);
        return;
    }
    if (getUDint("SpinCTR") >= kSpinWalkThroughAfter && WhichLevel >= kSpinLevel &&
        !getUDbool(FinishedKey(kSpinWalkThrough))) {
        setUDint("SpinCTR", 0);
        showWalkThrough(kSpinWalkThrough, 0, 0.0f);
        return;
    }
    if (!getUDbool("Startfirst")) {
        setUDbool("Startfirst", true);
        if (auto tasks = DailyTask::create()) add_child(tasks, kLayerZ);
    }
}

void StartScreen::showWalkThrough(int id, int, float delay) {
    focus_->stop_all_actions();
    focused_ = nullptr;
    HideHandHint();
    if (id == kModelWalkThrough) {
        focused_ = model_.get();
    } else if (id == kSpinWalkThrough) {
        focused_ = spin_.get();
    } else {
        ENG_WARN("StartScreen", "no walkthrough %d", id);
        return;
    }
    walkthrough_ = id;
    dim_->run_action(act::fade_to(0.1, kDimOpacity));
    const eng::Size size = focused_->content_size();
    focus_->set_position(focused_->position());
    focus_->set_scale(size.width / kFocusSide, size.height / kFocusSide);
    ShowHandTapHint(focused_->position(), -1, delay);
}

void StartScreen::ShowHandTapHint(eng::Vec2 position, int count, float delay) {
    hand_->stop_all_actions();
    hand_->set_position(kHandParked);
    hand_->set_scale(1.0f);
    hand_->set_rotation(-180.0f);
    // The count goes to the repeat as an unsigned number: -1 pulses without end.
    const auto pulses = static_cast<std::uint32_t>(count);
    hand_->run_action(act::seq(act::delay(delay), act::place(position),
                               act::repeat(act::seq(act::scale_to(0.25, 0.9f), act::scale_to(0.25, 1.0f)), pulses),
                               act::call([this] { HideHandHint(); })));
}

void StartScreen::HideHandHint() {
    hand_->stop_all_actions();
    hand_->set_position(kHandParked);
    hand_->set_scale(1.0f);
}

void StartScreen::hideWalkThrough() {
    // Only a walkthrough that runs is finished: the Model, Spin and DailyTask buttons call this
    // on every tap, and with none running there is nothing to mark.
    if (walkthrough_ > 0) setUDbool(FinishedKey(walkthrough_), true);
    walkthrough_ = 0;
    focused_ = nullptr;
    ParkWalkThrough();
}

void StartScreen::ParkWalkThrough() {
    focus_->stop_all_actions();
    focus_->set_position(kFocusParked);
    dim_->stop_all_actions();
    dim_->set_opacity(0);
    HideHandHint();
}

bool StartScreen::isWTTouch(const eng::Node* node) const { return walkthrough_ <= 0 || node == focused_; }
