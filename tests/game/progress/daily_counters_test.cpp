#include <gtest/gtest.h>

#include <iterator>

#include "game/progress/daily_counters.h"
#include "game/shell/store.h"
#include "tests/game/screens/game_fixture.h"

namespace {

class DailyCountersTest : public GameFixture {
protected:
    DailyCountersTest() { bare_engine(); }
};

TEST_F(DailyCountersTest, CountersCountPastTheirTargetAndSurviveARestart) {
    for (int contest = 0; contest < 10; ++contest) DailyCounters::INCDailyC(CompleteGames, 1);
    DailyCounters::INCDailyC(EarnGems, 120);
    DailyCounters::INCDailyC(EarnGems, 0);
    bare_engine();
    EXPECT_EQ(getUDint("DCTask0"), 10);
    EXPECT_EQ(getUDint("DCTask4"), 120);
    EXPECT_EQ(DailyCounters::Count(WinGames), 0) << "never written";
}

// Each task id, by its name, finds its own row, and counting that task to its target moves
// that task's counter alone: the table, the ids and the counters cannot drift apart.
TEST_F(DailyCountersTest, TaskTableHoldsTextsTargetsAndRewards) {
    struct Row {
        DailyTaskId id;
        const char* text;
        int target, reward;
    };
    const Row rows[] = {
        {CompleteGames, "Complete 8 Games", 8, 300},         {UseLipstick, "Use lipstick in 5 games", 5, 250},
        {WinGames, "Win 1 games", 1, 200},                   {WinChestRoom, "Win 3 Chest Room", 3, 175},
        {EarnGems, "Earn 500 gems from games", 1500, 400},  // the text says 500; the target is 1500
        {WinStreak, "Win 3 games in row", 3, 500},           {BuyAccessories, "Buy 3 accessories", 3, 200},
    };
    static_assert(std::size(rows) == DailyCounters::kTaskCount);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const DailyTaskRecord& task = DailyCounters::kTasks[row.id];
        EXPECT_STREQ(task.text, row.text);
        EXPECT_EQ(task.reward, row.reward);
        DailyCounters::INCDailyC(row.id, row.target);
        EXPECT_EQ(DailyCounters::Count(row.id), task.target) << "counted to its target, the task is done";
        for (const Row& other : rows) {
            if (other.id == row.id) continue;
            EXPECT_EQ(DailyCounters::Count(other.id), other.id < row.id ? other.target : 0) << other.text;
        }
    }
}

}  // namespace
