#pragma once
// The seven daily tasks: their progress counters, which the whole game advances, and the
// dialog that shows three of them a day.
//
// Counters: one stored counter per task, "DCTask%d" with the task's id; events all over the game
// advance it whether or not the task is among the day's three, and whether or not the dialog is
// open. Counters have no upper bound; they fall only through NULLDailyC (the win streak) and the
// dialog's daily reset.
//
// The dialog (added to the hub at z 100) is complete in its first frame. Each opening on a new
// day of the month ("CurrentDay") zeroes all seven counters, draws three different tasks for
// the day ("Task1".."Task3") and clears the three claim marks ("IsDCClaimed%d", one per row), so
// every day's rows can be claimed again. A finished row's reward box (tag 11) pays its reward
// once, after its diamond flight; the payout checks the mark and the counter again, so a row
// never pays twice. Closing the dialog before the flight lands cancels that claim.
#include <array>
#include <memory>

#include "game/shell/touch_lock.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

enum DailyTaskId : int {
    CompleteGames = 0,
    UseLipstick = 1,
    WinGames = 2,
    WinChestRoom = 3,
    EarnGems = 4,
    WinStreak = 5,
    BuyAccessories = 6,
};

struct DailyTaskRecord {
    const char* text;  // shown as written
    int target;        // the counter value at which the task is done
    int reward;        // diamonds paid by its claim
};

class DailyTask : public TouchLockLayer {
public:
    static constexpr int kTaskCount = 7;
    static constexpr int kRows = 3;
    // In DailyTaskId order. EarnGems asks for 1500 although its text says 500.
    static constexpr std::array<DailyTaskRecord, kTaskCount> kTasks = {{
        {"Complete 8 Games", 8, 300},
        {"Use lipstick in 5 games", 5, 250},
        {"Win 1 games", 1, 200},
        {"Win 3 Chest Room", 3, 175},
        {"Earn 500 gems from games", 1500, 400},
        {"Win 3 games in row", 3, 500},
        {"Buy 3 accessories", 3, 200},
    }};
    static constexpr int kClaimableTag = 11;

    // ---- counters ----
    // Adds n to the task's stored counter (flushed). Any id forms a key; the game passes 0..6.
    static void INCDailyC(int id, int n);
    // Stores 0 as the task's counter (flushed).
    static void NULLDailyC(int id);
    // The stored counter of the task (0 when never written).
    [[nodiscard]] static int Count(int id);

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
