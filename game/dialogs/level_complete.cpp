/*
 * Plays the win in two stages: the cup and bar are built and parked left of the screen, then the
 * progression is applied and its percent feeds the animations that run beside the shared timeline.
 * The bar thus fills from the stored percent to the new one. Two hooks add further layers, the
 * level-up popup on this layer and the chest room on its parent.
 */
#include "game/dialogs/level_complete.h"

#include "engine/core/actions.h"
#include "engine/graphics/progress_timer.h"
#include "engine/graphics/sprite.h"
#include "game/dialogs/chest_room.h"
#include "game/dialogs/daily_task.h"
#include "game/dialogs/level_up.h"
#include "game/progress/level_wise_unlock.h"
#include "game/shell/currency.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

const ResultRecord kWin = {"LevelComplete", "LevelComplete - ", "LC_YouWinTxt.png", 100, true, 3.7, 4.1,
                           "ComFromComplete", Reward::win_result};

constexpr eng::Vec2 kCupPlace{330, 702};
constexpr eng::Vec2 kCupOff{-600, 702};
constexpr eng::Vec2 kBarPlace{374, 313};
constexpr eng::Vec2 kBarOff{-600, 313};

void AddOne(const char* key) { setUDint(key, getUDint(key) + 1); }

}  // namespace

LevelComplete::LevelComplete() : ContestResult(kWin) {}

void LevelComplete::buildExtras() {
    cup_ = createSprite(this, "LC_Cup.png", kCupOff, 1);
    bar_ = createSprite(this, "LC_ProgresBack.png", kBarPlace, 1);
    auto small_cup = createSprite(bar_.get(), "LC_Cup.png", {-46, 29}, 1);
    timer_ = eng::ProgressTimer::create(eng::Sprite::create("LC_Progress.png"));
    if (timer_) {
        // With the midpoint on the left edge and change along x only, the bar grows from left to
        // right at full height.
        timer_->set_midpoint({0.0f, 0.5f});
        timer_->set_bar_change_rate({1.0f, 0.0f});
        const eng::Size size = bar_->content_size();
        timer_->set_position({size.width / 2, size.height / 2});
        timer_->set_percentage(getUDfloat("CompleteProgress"));
        bar_->add_child(timer_, 0);
    }
    // Where the big cup lands: the small cup's place in this layer while the bar is in place.
    cup_target_ = bar_->node_to_parent().apply(small_cup->position());
    // The bar may leave only now: cup_target_ was measured with it in place, and measured from
    // here it would lie 974 points too far left (374 to -600).
    bar_->set_position(kBarOff);
}

void LevelComplete::CompleteAction() {
    // The progression first, in its order, then the shared timeline with the cup and bar.
    const WinProgress win = ApplyWinProgression();
    percent_ = win.percent;
    DailyTask::INCDailyC(CompleteGames, 1);
    DailyTask::INCDailyC(WinGames, 1);
    DailyTask::INCDailyC(WinStreak, 1);
    AddOne("RateUsCounter");

    ContestResult::CompleteAction();
    using namespace eng::act;
    // The cup shrinks from 2.1 s and lands at 2.5 s, while the bar stands in place from 2.0 s to
    // 3.4 s; changed delays must keep the landing inside that stay.
    cup_->run_action(seq(delay(0.4), together(bezier_to(1.0, kCupOff, {430, 552}, kCupPlace), rotate_to(1.0, -20.0f)),
                         rotate_by(0.2, -2.0f), rotate_by(0.2, 4.0f), rotate_by(0.2, -2.0f), delay(0.1),
                         scale_to(0.2, 0.7f), move_to(0.2, cup_target_), hide()));
    bar_->run_action(seq(delay(1.8), ease_back_out(move_to(0.2, kBarPlace)), delay(1.4),
                         ease_back_in(move_to(0.2, kBarOff))));
    if (timer_) timer_->run_action(seq(delay(2.4), progress_to(0.2, percent_)));

    // The statistics follow the creation step.
    AddOne("UDTotalGames");
    AddOne("UDTotalWin");
    AddOne("SpinCTR");
    AddOne("ModelCTR");
}

void LevelComplete::onResultTextGone() { add_child(LevelUp::create(), 100); }

void LevelComplete::onKeyCredited() {
    // Without a parent there is nothing to hold the chest room, which is added as a sibling.
    if (GetKey() < kChestRoomKeys || !parent()) return;
    if (auto chest = ChestRoom::create()) parent()->add_child(chest, 100);
}
