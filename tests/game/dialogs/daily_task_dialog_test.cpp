// The daily-task dialog on the hub, on a fixed local clock.
#include <gtest/gtest.h>

#include <set>

#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "engine/services/local_clock.h"
#include "game/dialogs/daily_task.h"
#include "game/shell/store.h"
#include "tests/game/screens/game_fixture.h"

namespace {

// Most checks here depend on the date, so the engine's clock is replaced by one that moves only
// when a test sets it.
class DailyTaskDialogTest : public GameFixture {
protected:
    // The engine has to be launched and on the hub before its clock is replaced. clock_ is a
    // member and so exists before this body runs; the engine shares it, and a later set() on it
    // changes the time the dialog reads.
    DailyTaskDialogTest() {
        launch();
        LoadingScreen::RedirectView(25, false);
        run(0.5);
        engine().services().clock = clock_;
    }
    // The tree owns the dialog once this returns, so the plain pointer is good only while the
    // dialog stays attached. Tests that remove it take a new pointer from the next open().
    DailyTask* open() {
        auto dialog = DailyTask::create();
        root()->add_child(dialog, 100);
        engine().frame();
        return dialog.get();
    }
    // Moves within January 2026 only; a test that needs another month sets the clock directly.
    void set_day(int day, int hour = 12) { clock_->set({2026, 1, day, hour, 0, 0}); }
    // Makes the row's task done by counting its target.
    static void finish(int task) { DailyTask::INCDailyC(task, DailyTask::kTasks[task].target); }

    std::shared_ptr<eng::FixedClock> clock_ = std::make_shared<eng::FixedClock>(eng::LocalTime{2026, 1, 15, 12, 0, 0});
};

TEST_F(DailyTaskDialogTest, FirstOpeningZeroesTheCountersAndDrawsThreeTasksKeptForTheDay) {
    DailyTask::INCDailyC(CompleteGames, 4);  // counted before the day's first opening
    DailyTask* d = open();
    EXPECT_EQ(getUDint("CurrentDay"), 15);
    EXPECT_EQ(DailyTask::Count(CompleteGames), 0);
    // A set drops duplicates, so a size of 3 proves that the drawn tasks differ. The stored keys
    // count from 1 while rows count from 0: "Task1" holds row 0.
    std::set<int> tasks;
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(getUDint(StoreKey("Task%d", r + 1)), d->RowTask(r));
        tasks.insert(d->RowTask(r));
    }
    EXPECT_EQ(tasks.size(), 3u);
    const int first = d->RowTask(0);
    DailyTask::INCDailyC(first, 1);
    d->remove_from_parent();
    // Eleven hours later but the same day, so neither the tasks nor the counter may change.
    set_day(15, 23);
    DailyTask* again = open();
    EXPECT_EQ(again->RowTask(0), first);
    EXPECT_EQ(DailyTask::Count(first), 1);
    EXPECT_EQ(again->ProgressLabel(0)->text(), "1/" + std::to_string(DailyTask::kTasks[first].target));
}

TEST_F(DailyTaskDialogTest, RowsShowProgressOrClaimAndAClaimPaysOnceAfterItsFlight) {
    DailyTask* d = open();
    // The draw decides which tasks these are, so targets and rewards are read from the table by id
    // instead of being written out.
    const int done = d->RowTask(0), open_task = d->RowTask(1);
    finish(done);
    DailyTask::INCDailyC(done, 2);  // past the target: still shown as target/target
    d->remove_from_parent();
    // Opened again so that the rows are drawn from the new counters. Other tests call
    // CheckTaskClaimedorNot() on the open dialog for the same purpose.
    d = open();
    const int target = DailyTask::kTasks[done].target;
    EXPECT_EQ(d->ProgressLabel(0)->text(), std::to_string(target) + "/" + std::to_string(target));
    EXPECT_EQ(d->RewardLabel(0)->text(), "Claim");
    EXPECT_EQ(d->RewardBox(0)->tag(), DailyTask::kClaimableTag);
    EXPECT_EQ(d->ProgressLabel(1)->text(), "0/" + std::to_string(DailyTask::kTasks[open_task].target));
    EXPECT_EQ(d->RewardLabel(1)->text(), std::to_string(DailyTask::kTasks[open_task].reward));

    const int before = getUDint("UDDiamond");
    // The finished row may itself be EarnGems, whose counter then already stands at 1502, so the
    // claim is measured as a difference.
    const int earned_before = DailyTask::Count(EarnGems);
    tap_node(*d->RewardBox(1));  // not done: nothing
    tap_node(*d->RewardBox(0));
    run(0.6);
    EXPECT_EQ(getUDint("UDDiamond"), before) << "credited only when the flight lands";
    // The checks at 0.6 s and 0.9 s bracket the landing of the flight.
    run(0.3);
    const int reward = DailyTask::kTasks[done].reward;
    EXPECT_EQ(getUDint("UDDiamond"), before + reward);
    EXPECT_EQ(DailyTask::Count(EarnGems), earned_before + reward);
    EXPECT_EQ(d->RewardLabel(0)->text(), "Claimed");
    // Claim marks are numbered from 0 like the rows, unlike the "Task" keys.
    EXPECT_TRUE(getUDbool("IsDCClaimed0"));
    tap_node(*d->RewardBox(0));
    run(1.0);
    EXPECT_EQ(getUDint("UDDiamond"), before + reward) << "a claimed row pays no more";
}

TEST_F(DailyTaskDialogTest, ClosingBeforeTheLandingCancelsTheClaim) {
    DailyTask* d = open();
    // Watches the dialog without keeping it alive, so expired() below proves that closing
    // destroyed it.
    const eng::NodeRef<DailyTask> dialog(d);
    finish(d->RowTask(2));
    d->CheckTaskClaimedorNot();
    const int before = getUDint("UDDiamond");
    tap_node(*d->RewardBox(2));
    tap_node(*d->CloseButton());
    // Longer than the 0.9 s by which a claim has landed in the test above, so a surviving flight
    // would show in the balance.
    run(1.0);
    EXPECT_TRUE(dialog.expired());
    EXPECT_EQ(getUDint("UDDiamond"), before);
    EXPECT_FALSE(getUDbool("IsDCClaimed2"));
}

TEST_F(DailyTaskDialogTest, ANewDayClearsTheClaimMarksAndACornerTapForcesTheNextReset) {
    DailyTask* d = open();
    // The marks are written straight to the store, without claims, to show that the reset clears
    // all three.
    for (int r = 0; r < 3; ++r) setUDbool(StoreKey("IsDCClaimed%d", r), true);
    DailyTask::INCDailyC(WinGames, 1);
    d->remove_from_parent();
    // The first hour of the new day is enough: the day number decides, not the time passed since
    // the last opening.
    set_day(16, 0);
    d = open();
    EXPECT_EQ(getUDint("CurrentDay"), 16);
    EXPECT_EQ(DailyTask::Count(WinGames), 0);
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(getUDbool(StoreKey("IsDCClaimed%d", r))) << r;
    // A finished task of the new day can be claimed.
    finish(d->RowTask(0));
    d->CheckTaskClaimedorNot();
    EXPECT_EQ(d->RewardLabel(0)->text(), "Claim");

    // The corner tap stores day 0, which no date can match, so the next opening takes the day for
    // a new one.
    engine().tap({50, 50});
    EXPECT_EQ(getUDint("CurrentDay"), 0);
    d->remove_from_parent();
    d = open();  // same day, yet a reset
    EXPECT_EQ(DailyTask::Count(d->RowTask(0)), 0);
    // The same day of another month is the same day.
    clock_->set({2026, 2, 16, 9, 0, 0});
    DailyTask::INCDailyC(WinGames, 1);
    d->remove_from_parent();
    open();
    EXPECT_EQ(DailyTask::Count(WinGames), 1);
}

TEST_F(DailyTaskDialogTest, StoredTasksOutsideTheTableAreDrawnAgain) {
    // Without this first opening, the next one would be the day's first and would wipe the counter
    // and replace all the tasks anyway.
    open()->remove_from_parent();  // today's reset has happened
    // Valid ids run from 0 to kTaskCount - 1, which is 6, so 9 cannot be used as an index into the
    // table.
    setUDint("Task2", 9);
    DailyTask::INCDailyC(CompleteGames, 2);
    DailyTask* d = open();
    for (int r = 0; r < 3; ++r) {
        EXPECT_GE(d->RowTask(r), 0);
        EXPECT_LT(d->RowTask(r), DailyTask::kTaskCount);
    }
    EXPECT_EQ(DailyTask::Count(CompleteGames), 2) << "no reset of the counters";
}

TEST_F(DailyTaskDialogTest, CountdownToMidnight) {
    struct Row {
        int h, m, s;
        const char* text;
    };
    // The text is 24 hours minus the time of day: 10:30:15 is 37815 s, and 86400 - 37815 = 48585
    // s, which reads 13:29:45. Midnight itself gives the full 24:00:00, not zero.
    for (const Row& r : {Row{10, 30, 15, "13:29:45"}, Row{23, 59, 59, "00:00:01"}, Row{0, 0, 0, "24:00:00"},
                         Row{12, 0, 1, "11:59:59"}})
        EXPECT_EQ(DailyTask::Countdown(r.h, r.m, r.s), r.text);
    DailyTask* d = open();
    clock_->set({2026, 1, 15, 10, 30, 15});
    // One frame is enough for the open dialog to take up the changed clock.
    engine().frame();
    EXPECT_EQ(d->CountdownLabel()->text(), "13:29:45");
}

}  // namespace
