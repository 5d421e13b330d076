/*
 * Checks the counters behind the daily tasks directly against the store, with no dialog open,
 * along with the table of texts, targets and rewards. INCDailyC adds to a counter and NULLDailyC
 * zeroes it, each under a DCTask key numbered by the task's id.
 */
#include <gtest/gtest.h>

#include "game/dialogs/daily_task.h"
#include "game/shell/store.h"
#include "tests/game/screens/game_fixture.h"

namespace {

class DailyTaskTest : public GameFixture {
protected:
    DailyTaskTest() { bare_engine(); }
};

TEST_F(DailyTaskTest, CountersCountPastTheirTargetAndSurviveARestart) {
    for (int contest = 0; contest < 10; ++contest) DailyTask::INCDailyC(CompleteGames, 1);
    DailyTask::INCDailyC(EarnGems, 120);
    DailyTask::INCDailyC(EarnGems, 0);
    // The second bare_engine() plays the restart, after which the counts must come from the store.
    // 10 is past the target of 8, so the target does not cap the counter.
    bare_engine();
    EXPECT_EQ(getUDint("DCTask0"), 10);
    EXPECT_EQ(getUDint("DCTask4"), 120);
    EXPECT_EQ(DailyTask::Count(WinGames), 0) << "never written";
}

TEST_F(DailyTaskTest, WinStreakFallsToZeroOnALossAndCountsAgain) {
    // win, loss, win: the counter is 1; a loss on 0 stays 0.
    DailyTask::NULLDailyC(WinStreak);
    EXPECT_EQ(getUDint("DCTask5"), 0);
    DailyTask::INCDailyC(WinStreak, 1);
    DailyTask::NULLDailyC(WinStreak);
    DailyTask::INCDailyC(WinStreak, 1);
    EXPECT_EQ(DailyTask::Count(WinStreak), 1);
}

TEST_F(DailyTaskTest, TaskTableHoldsTextsTargetsAndRewards) {
    const char* texts[] = {"Complete 8 Games", "Use lipstick in 5 games", "Win 1 games", "Win 3 Chest Room",
                           "Earn 500 gems from games", "Win 3 games in row", "Buy 3 accessories"};
    const int targets[] = {8, 5, 1, 3, 1500, 3, 3};
    const int rewards[] = {300, 250, 200, 175, 400, 500, 200};
    // The expected arrays hold seven entries, so a larger kTaskCount needs them extended too.
    for (int id = 0; id < DailyTask::kTaskCount; ++id) {
        EXPECT_STREQ(DailyTask::kTasks[id].text, texts[id]) << id;
        EXPECT_EQ(DailyTask::kTasks[id].target, targets[id]) << id;
        EXPECT_EQ(DailyTask::kTasks[id].reward, rewards[id]) << id;
    }
}

}  // namespace
