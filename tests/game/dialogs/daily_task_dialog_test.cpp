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

// Runs the launched game on its hub with the clock pinned to noon on 15 January 2026, so no result
// depends on the real date. The fixed clock is in place before a test opens the dialog, and tests
// move it by hand.
class DailyTaskDialogTest : public GameFixture {
protected:
    DailyTaskDialogTest() {
        launch();
        LoadingScreen::RedirectView(25, false);
        run(0.5);
        engine().services().clock = clock_;
    }
    // The root is the dialog's only owner, so the returned pointer dangles after
    // remove_from_parent(); tests that reopen the dialog must take the new pointer.
    DailyTask* open() {
        auto dialog = DailyTask::create();
        root()->add_child(dialog, 100);
        engine().frame();
        return dialog.get();
    }
    void set_day(int day, int hour = 12) { clock_->set({2026, 1, day, hour, 0, 0}); }
    // Makes the row's task done by counting its target.
    static void finish(int task) { DailyTask::INCDailyC(task, DailyTask::kTasks[task].target); }

    std::shared_ptr<eng::FixedClock> clock_ = std::make_shared<eng::FixedClock>(eng::LocalTime{2026, 1, 15, 12, 0, 0});
};

// The stored day is not yet 15, so the first opening counts as a new day and wipes the 4 games
// counted before it. The second opening, at 23:00 on the same day, finds 15 stored and must leave
// tasks and counts alone.
TEST_F(DailyTaskDialogTest, FirstOpeningZeroesTheCountersAndDrawsThreeTasksKeptForTheDay) {
    DailyTask::INCDailyC(CompleteGames, 4);  // counted before the day's first opening
    DailyTask* d = open();
    EXPECT_EQ(getUDint("CurrentDay"), 15);
    EXPECT_EQ(DailyTask::Count(CompleteGames), 0);
    std::set<int> tasks;
    for (int r = 0; r < 3; ++r) {
        // The Task keys count from 1, while rows and the IsDCClaimed keys count from 0: row 0
        // belongs to Task1 and IsDCClaimed0.
        EXPECT_EQ(getUDint(StoreKey("Task%d", r + 1)), d->RowTask(r));
        tasks.insert(d->RowTask(r));
    }
    EXPECT_EQ(tasks.size(), 3u);
    const int first = d->RowTask(0);
    DailyTask::INCDailyC(first, 1);
    d->remove_from_parent();
    set_day(15, 23);
    DailyTask* again = open();
    EXPECT_EQ(again->RowTask(0), first);
    EXPECT_EQ(DailyTask::Count(first), 1);
    EXPECT_EQ(again->ProgressLabel(0)->text(), "1/" + std::to_string(DailyTask::kTasks[first].target));
}

TEST_F(DailyTaskDialogTest, RowsShowProgressOrClaimAndAClaimPaysOnceAfterItsFlight) {
    DailyTask* d = open();
    const int done = d->RowTask(0), open_task = d->RowTask(1);
    finish(done);
    DailyTask::INCDailyC(done, 2);  // past the target: still shown as target/target
    // Tests bring new counts onto the rows either by reopening the dialog, as here, or by calling
    // CheckTaskClaimedorNot() on the open one.
    d->remove_from_parent();
    d = open();
    const int target = DailyTask::kTasks[done].target;
    EXPECT_EQ(d->ProgressLabel(0)->text(), std::to_string(target) + "/" + std::to_string(target));
    EXPECT_EQ(d->RewardLabel(0)->text(), "Claim");
    EXPECT_EQ(d->RewardBox(0)->tag(), DailyTask::kClaimableTag);
    EXPECT_EQ(d->ProgressLabel(1)->text(), "0/" + std::to_string(DailyTask::kTasks[open_task].target));
    EXPECT_EQ(d->RewardLabel(1)->text(), std::to_string(DailyTask::kTasks[open_task].reward));

    const int before = getUDint("UDDiamond");
    // Read after finish(), because the finished task may be the gem-earning one itself: its
    // counter then stands at 1500 + 2 = 1502 and the 400 reward takes it to 1902.
    const int earned_before = DailyTask::Count(EarnGems);
    tap_node(*d->RewardBox(1));  // not done: nothing
    tap_node(*d->RewardBox(0));
    run(0.6);
    EXPECT_EQ(getUDint("UDDiamond"), before) << "credited only when the flight lands";
    run(0.3);
    const int reward = DailyTask::kTasks[done].reward;
    EXPECT_EQ(getUDint("UDDiamond"), before + reward);
    EXPECT_EQ(DailyTask::Count(EarnGems), earned_before + reward);
    EXPECT_EQ(d->RewardLabel(0)->text(), "Claimed");
    EXPECT_TRUE(getUDbool("IsDCClaimed0"));
    tap_node(*d->RewardBox(0));
    run(1.0);
    EXPECT_EQ(getUDint("UDDiamond"), before + reward) << "a claimed row pays no more";
}

// Credit and claim mark are both written on landing, so closing during the flight leaves neither,
// and the finished task stays unclaimed. The node reference is there because d must not be used
// once the dialog has closed; expired() can still be asked.
TEST_F(DailyTaskDialogTest, ClosingBeforeTheLandingCancelsTheClaim) {
    DailyTask* d = open();
    const eng::NodeRef<DailyTask> dialog(d);
    finish(d->RowTask(2));
    d->CheckTaskClaimedorNot();
    const int before = getUDint("UDDiamond");
    tap_node(*d->RewardBox(2));
    tap_node(*d->CloseButton());
    run(1.0);
    EXPECT_TRUE(dialog.expired());
    EXPECT_EQ(getUDint("UDDiamond"), before);
    EXPECT_FALSE(getUDbool("IsDCClaimed2"));
}

TEST_F(DailyTaskDialogTest, ANewDayClearsTheClaimMarksAndACornerTapForcesTheNextReset) {
    DailyTask* d = open();
    for (int r = 0; r < 3; ++r) setUDbool(StoreKey("IsDCClaimed%d", r), true);
    DailyTask::INCDailyC(WinGames, 1);
    d->remove_from_parent();
    set_day(16, 0);
    d = open();
    EXPECT_EQ(getUDint("CurrentDay"), 16);
    EXPECT_EQ(DailyTask::Count(WinGames), 0);
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(getUDbool(StoreKey("IsDCClaimed%d", r))) << r;
    // A finished task of the new day can be claimed.
    finish(d->RowTask(0));
    d->CheckTaskClaimedorNot();
    EXPECT_EQ(d->RewardLabel(0)->text(), "Claim");

    // The tap stores 0 as the current day, which no day of the month equals, so the next opening
    // takes the reset path although the clock still says the 16th.
    engine().tap({50, 50});
    EXPECT_EQ(getUDint("CurrentDay"), 0);
    d->remove_from_parent();
    d = open();  // same day, yet a reset
    EXPECT_EQ(DailyTask::Count(d->RowTask(0)), 0);
    // The same day of another month is the same day.
    clock_->set({2026, 2, 16, 9, 0, 0});
    // Only the day of the month is stored, so 16 February matches the 16 kept from January and
    // this win survives the next opening.
    DailyTask::INCDailyC(WinGames, 1);
    d->remove_from_parent();
    open();
    EXPECT_EQ(DailyTask::Count(WinGames), 1);
}

// The task table, row by row, as the dialog shows and pays it: each task one count short of
// its target shows "count/target" and its reward; at the target it reads "Claim" and a claim
// pays the reward. (The counters are set in the store: 1500 gems are not tapped together here.)
TEST_F(DailyTaskDialogTest, EachTaskOfTheTableShowsItsTextTargetAndPaysItsReward) {
    struct Row {
        int id;
        const char* text;
        int target, reward;
    };
    const Row rows[] = {{0, "Complete 8 Games", 8, 300},          {1, "Use lipstick in 5 games", 5, 250},
                        {2, "Win 1 games", 1, 200},               {3, "Win 3 Chest Room", 3, 175},
                        {4, "Earn 500 gems from games", 1500, 400}, {5, "Win 3 games in row", 3, 500},
                        {6, "Buy 3 accessories", 3, 200}};
    // Without this, the first opening inside the loop would be the day's first: it would zero the
    // counter just set and draw its own tasks over Task1 to Task3.
    open()->remove_from_parent();  // today's reset has happened
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        setUDint("Task1", row.id);
        // Three neighbours modulo 7 are always different and within 0..6, such as 6, 0, 1 for the
        // last row. A repeated or outside id would make the dialog draw new tasks instead of
        // showing these.
        setUDint("Task2", (row.id + 1) % 7);
        setUDint("Task3", (row.id + 2) % 7);
        // The claim made for the previous row left this mark set, and a claimed row pays nothing.
        setUDbool("IsDCClaimed0", false);
        // Set outright, not added to: by the time row 4 is reached, the earlier claims have put
        // 300 + 250 + 200 + 175 = 925 into the gem counter.
        setUDint(StoreKey("DCTask%d", row.id), row.target - 1);
        DailyTask* d = open();
        ASSERT_EQ(d->RowTask(0), row.id);
        const eng::Label* text = nullptr;
        // The task text is found by position: the last label among the reward box's siblings wins,
        // so a label added to the row after it would be picked up instead.
        for (const auto& child : d->RewardBox(0)->parent()->children())
            if (auto* l = dynamic_cast<const eng::Label*>(child.get())) text = l;
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), row.text);
        EXPECT_EQ(d->ProgressLabel(0)->text(), std::to_string(row.target - 1) + "/" + std::to_string(row.target));
        EXPECT_EQ(d->RewardLabel(0)->text(), std::to_string(row.reward));
        tap_node(*d->RewardBox(0));
        run(1.0);
        EXPECT_EQ(d->RewardLabel(0)->text(), std::to_string(row.reward)) << "not done: no claim";
        d->remove_from_parent();

        setUDint(StoreKey("DCTask%d", row.id), row.target);
        d = open();
        EXPECT_EQ(d->ProgressLabel(0)->text(), std::to_string(row.target) + "/" + std::to_string(row.target));
        EXPECT_EQ(d->RewardLabel(0)->text(), "Claim");
        const int before = getUDint("UDDiamond");
        tap_node(*d->RewardBox(0));
        run(1.0);
        EXPECT_EQ(getUDint("UDDiamond"), before + row.reward);
        EXPECT_EQ(d->RewardLabel(0)->text(), "Claimed");
        d->remove_from_parent();
    }
}

// A damaged store (a task outside 0..6, or one task twice) is drawn again on the same day:
// three different tasks, stored back, shown, and the day's counters kept.
TEST_F(DailyTaskDialogTest, StoredTasksOutsideTheTableAreDrawnAgain) {
    struct Stored {
        int t1, t2, t3;
    };
    open()->remove_from_parent();  // today's reset has happened
    for (const Stored& bad : {Stored{0, 9, 2}, Stored{-1, 3, 4}, Stored{5, 5, 1}, Stored{6, 6, 6}}) {
        SCOPED_TRACE(testing::Message() << bad.t1 << "," << bad.t2 << "," << bad.t3);
        setUDint("Task1", bad.t1);
        setUDint("Task2", bad.t2);
        setUDint("Task3", bad.t3);
        // The 2 is a marker: a day reset would turn it into 0, while drawing new tasks must leave
        // it.
        setUDint("DCTask0", 2);
        DailyTask* d = open();
        std::set<int> tasks;
        // Remembers what was drawn, so the next opening can prove that the three were read back
        // and not drawn afresh.
        int drawn[3] = {};
        for (int r = 0; r < 3; ++r) {
            const int t = drawn[r] = d->RowTask(r);
            EXPECT_GE(t, 0);
            EXPECT_LE(t, 6);
            EXPECT_EQ(getUDint(StoreKey("Task%d", r + 1)), t) << "stored back";
            tasks.insert(t);
        }
        EXPECT_EQ(tasks.size(), 3u) << "three different tasks";
        EXPECT_EQ(getUDint("DCTask0"), 2) << "no reset of the counters";
        EXPECT_EQ(getUDint("CurrentDay"), 15);
        d->remove_from_parent();
        // Drawn once: the next opening shows the same three.
        DailyTask* again = open();
        for (int r = 0; r < 3; ++r) EXPECT_EQ(again->RowTask(r), drawn[r]);
        again->remove_from_parent();
    }
}

TEST_F(DailyTaskDialogTest, CountdownToMidnight) {
    struct Row {
        int h, m, s;
        const char* text;
    };
    // The countdown is 24 hours less the time of day: 10:30:15 is 37815 s, and 86400 - 37815 =
    // 48585 s reads 13:29:45. Midnight itself has the whole day ahead and reads 24:00:00, not
    // 00:00:00.
    for (const Row& r : {Row{10, 30, 15, "13:29:45"}, Row{23, 59, 59, "00:00:01"}, Row{0, 0, 0, "24:00:00"},
                         Row{12, 0, 1, "11:59:59"}})
        EXPECT_EQ(DailyTask::Countdown(r.h, r.m, r.s), r.text);
    DailyTask* d = open();
    // The dialog was opened at noon; once the clock is moved, a single frame has to be enough for
    // the label to follow.
    clock_->set({2026, 1, 15, 10, 30, 15});
    engine().frame();
    EXPECT_EQ(d->CountdownLabel()->text(), "13:29:45");
}

}  // namespace
