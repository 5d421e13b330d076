#pragma once
// The daily-task dialog: three of the seven daily tasks a day, with their counters
// (game/progress/daily_counters.h, which the dialog's class derives from, so the counters are
// DailyTask::INCDailyC and so on).
//
// The dialog (added to the hub at z 100) is complete in its first frame. Each opening on a new
// day of the month ("CurrentDay") zeroes all seven counters, draws three different tasks for
// the day ("Task1".."Task3") and clears the three claim marks ("IsDCClaimed%d", one per row), so
// every day's rows can be claimed again. A finished row's reward box (tag 11) pays its reward
// once, after its diamond flight; the payout checks the mark and the counter again, so a row
// never pays twice. Closing the dialog before the flight lands cancels that claim.
#include <array>
#include <memory>

#include "game/progress/daily_counters.h"
#include "game/shell/touch_lock.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class DailyTask : public TouchLockLayer, public DailyCounters {
public:
    static constexpr int kRows = 3;
    static constexpr int kClaimableTag = 11;

    // ---- the dialog ----
    [[nodiscard]] static std::shared_ptr<DailyTask> create() { return make<DailyTask>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "DailyTask"; }
    void update(float dt) override;
    // Claims whose diamonds are still in flight are cancelled (they can be claimed again).
    void on_exit() override;

    // Refreshes the three rows from the counters and the claim marks.
    void CheckTaskClaimedorNot();

    // Time left until local midnight as "HH:MM:SS" (24:00:00 at midnight).
    [[nodiscard]] static std::string Countdown(int hour, int minute, int second);

    [[nodiscard]] int RowTask(int row) const { return tasks_[row]; }
    [[nodiscard]] eng::Sprite* RewardBox(int row) const { return rows_[row].reward_box.get(); }
    [[nodiscard]] eng::Label* RewardLabel(int row) const { return rows_[row].reward_label.get(); }
    [[nodiscard]] eng::Label* ProgressLabel(int row) const { return rows_[row].progress_label.get(); }
    [[nodiscard]] eng::Label* CountdownLabel() const { return countdown_.get(); }
    [[nodiscard]] eng::Sprite* CloseButton() const { return close_.get(); }

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    struct Row {
        std::shared_ptr<eng::Sprite> panel, progress_box, reward_box;
        std::shared_ptr<eng::Label> text, progress_label, reward_label;
    };
    void ResetAndPick();
    void buildRows();
    void Claim(int row);

    std::shared_ptr<eng::Sprite> popup_, close_;
    std::shared_ptr<eng::Label> countdown_;
    std::array<Row, kRows> rows_;
    std::array<int, kRows> tasks_{};
};
