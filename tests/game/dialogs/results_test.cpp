#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/graphics/label.h"
#include "engine/graphics/progress_timer.h"
#include "engine/graphics/sprite.h"
#include "game/dialogs/after_result.h"
#include "game/dialogs/chest_room.h"
#include "game/dialogs/daily_task.h"
#include "game/dialogs/level_complete.h"
#include "game/dialogs/level_fail.h"
#include "game/dialogs/level_up.h"
#include "game/progress/level_wise_unlock.h"
#include "game/progress/owed_rewards.h"
#include "game/shell/currency.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "tests/game/screens/game_fixture.h"

namespace {

// Stands for the theme room a result sits on: it counts the hand-overs to its buttons.
class FakeRoom final : public eng::Layer, public AfterResultRoom {
public:
    static std::shared_ptr<FakeRoom> create() { return make<FakeRoom>(); }
    void ViewCameraHomeShare() override { ++handovers; }
    int handovers = 0;
};

// Tests that loop over cases call start() again, so that no balance or counter carries from one
// case to the next. Tests that end the process call bare_engine() alone, which leaves store_ in
// place and lets them read what the old process saved.
class ResultTest : public GameFixture {
protected:
    ResultTest() { start(); }
    // A new player's process: a fresh store.
    void start() {
        store_ = std::make_shared<eng::MemoryStore>();
        bare_engine();
        room_ = FakeRoom::create();
        scene()->add_child(room_);
    }
    // Creates a result or popup, puts it on the room and runs one frame. The returned pointer
    // shares ownership, so a test that expects the node to be destroyed on closing must reset its
    // own pointer first.
    template <class R>
    std::shared_ptr<R> open() {
        auto result = R::create();
        room_->add_child(result, 100);
        engine().frame();
        return result;
    }
    // A game as the hub leaves it: the table of the running country filled.
    void at_level(int level, int country) {
        // The level goes into both the global and the stored unlock level, because a win is
        // expected to move the two together. Call this before open(): the win pays from the table
        // and advances the level while it is being created.
        WhichLevel = level;
        RunningCountry = country;
        setUDint("UDUnlockLevel", level);
        SetLevelWiseUnlockItem(country);
    }
    // Searches the room's children and not the result's, because a win puts its chest room beside
    // itself. Returns null when there is none; the pointer does not own the chest room.
    template <class R>
    ChestRoom* chest_room() const {
        for (const auto& c : room_->children())
            if (auto* chest = dynamic_cast<ChestRoom*>(c.get())) return chest;
        return nullptr;
    }
    // Collect ready (the level-up popup gone for a win), then COLLECT.
    void collect(ContestResult& result, double ready_at) {
        // The wait counts from now, not from the opening. Only the tap happens here; the rewards
        // land later, so callers run on before they read a balance.
        run(ready_at);
        tap_node(*result.CollectButton());
    }

    std::shared_ptr<FakeRoom> room_;
};

TEST_F(ResultTest, WinMovesTheProgressAtCreation) {
    // One win: the state before it and what creation and the bar's fill must make of it.
    struct Case {
        int level, country;
        float stored_percent;  // "CompleteProgress" before the win
        float percent;         // the bar's fill for this win
        int table_diamonds;    // paid at creation from the level-wise table
        int new_country;
    };
    // The percent is the finished level over the country's last level: level 1 of 3 gives 33.33,
    // and level 4 gives 40, which is 4 of 10 and not a share counted from level 3.
    const Case cases[] = {
        {1, 1, 0.0f, 1.0f / 3.0f * 100.0f, 100, 1},  // first win: country 1's diamond row
        {3, 1, 66.66f, 100.0f, 0, 2},               // last level of India: on to Indonesia
        {4, 2, 0.0f, 40.0f, 0, 2},                   // measured from level 0
        {14, 3, 72.2f, 14.0f / 18.0f * 100.0f, 0, 3},  // country 3 holds no amounts
        {140, 11, 99.2f, 100.0f, 0, 11},             // the last level: no country 12
        {150, 11, 100.0f, 100.0f, 0, 11},            // past it nothing moves on
    };
    for (const Case& c : cases) {
        start();
        at_level(c.level, c.country);
        setUDfloat("CompleteProgress", c.stored_percent);
        // Taken before the win opens, because the table's diamonds are paid during creation; the
        // difference taken later isolates that payment.
        const int diamonds = GetDiamond();
        auto win = open<LevelComplete>();
        EXPECT_EQ(WhichLevel, c.level + 1) << c.level;
        EXPECT_EQ(getUDint("UDUnlockLevel"), c.level + 1) << c.level;
        EXPECT_EQ(GetDiamond() - diamonds, c.table_diamonds) << c.level;
        EXPECT_EQ(RunningCountry, c.new_country) << c.level;
        // The flag goes up only when the country really changes: level 3 moves from 1 to 2, while
        // level 140 finishes country 11 at 100 percent and stays there.
        EXPECT_EQ(getUDbool("NewCountryUnlock"), c.new_country != c.country) << c.level;
        EXPECT_FLOAT_EQ(win->Percent(), c.percent) << c.level;
        // A move to a new country stores 0 for the next win to start from, while this win still
        // fills its own bar to the end. For level 3 the bar runs from 66.66 to 100 and the store
        // holds 0.
        EXPECT_FLOAT_EQ(getUDfloat("CompleteProgress"), c.new_country != c.country ? 0.0f : c.percent) << c.level;
        EXPECT_FLOAT_EQ(win->ProgressBarTimer()->percentage(), c.stored_percent) << "the bar starts at the stored percent";
        run(2.7);
        EXPECT_FLOAT_EQ(win->ProgressBarTimer()->percentage(), c.percent) << c.level;
    }
    EXPECT_EQ(DailyTask::Count(CompleteGames), 1) << "counted once per win (the last case)";
    EXPECT_EQ(getUDint("UDTotalWin"), 1);
}

TEST_F(ResultTest, WinCountsTasksAndStatisticsOnce) {
    at_level(5, 2);
    auto win = open<LevelComplete>();
    // The store is fresh, so a value of 1 means that one win counted exactly once, before any
    // COLLECT.
    for (int task : {CompleteGames, WinGames, WinStreak}) EXPECT_EQ(DailyTask::Count(task), 1) << task;
    for (const char* key : {"RateUsCounter", "UDTotalGames", "UDTotalWin", "SpinCTR", "ModelCTR"})
        EXPECT_EQ(getUDint(key), 1) << key;
}

TEST_F(ResultTest, CollectPaysOnceAfterTheLevelUpPopupLeavesAndTheVideoPaysOnce) {
    at_level(5, 2);
    // The level-wise table adds nothing for level 5 in country 2, so the balance stays at 1000
    // until COLLECT pays.
    setUDint("UDDiamond", 1000);
    auto win = open<LevelComplete>();
    run(LevelComplete::kLevelUpAt + 0.1);
    ASSERT_NE(win->child_by_tag(eng::Node::kNoTag), nullptr);
    bool popup = false;
    for (const auto& c : win->children()) popup |= dynamic_cast<LevelUp*>(c.get()) != nullptr;
    EXPECT_TRUE(popup) << "the level-up popup is on the result";

    // Subtracting the time already run brings the total to 7.6 s, when COLLECT is visible but the
    // level-up popup still lies over it.
    run(7.6 - LevelComplete::kLevelUpAt - 0.1);
    ASSERT_TRUE(win->CollectButton()->visible());
    tap_node(*win->CollectButton());
    run(1.2);
    EXPECT_EQ(GetDiamond(), 1000) << "the level-up popup swallows touches until 7.9 s";

    // This tap comes at 8.8 s, after the popup has gone, and is the one that counts. The 100
    // diamonds land between 0.7 and 0.8 s after it and the key by 1.05 s.
    tap_node(*win->CollectButton());
    run(0.7);
    EXPECT_EQ(GetDiamond(), 1000);
    run(0.1);
    EXPECT_EQ(GetDiamond(), 1100);
    EXPECT_EQ(GetKey(), 0);
    run(0.25);
    EXPECT_EQ(GetKey(), 1);
    EXPECT_EQ(chest_room<ChestRoom>(), nullptr) << "one key opens no chest room";
    EXPECT_FALSE(win->CollectButton()->visible());

    ASSERT_TRUE(win->VideoButton()->visible());
    tap_node(*win->VideoButton());
    EXPECT_EQ(calls("ShowRewardAd"), 1);
    run(1.0);
    // The result polls this key: the next frame pays 500 on top of the 1100 and clears the key, so
    // the same reward cannot be paid twice.
    setUDbool(ContestResult::kVideoKey, true);  // the host's reward callback
    engine().frame();
    EXPECT_EQ(GetDiamond(), 1600);
    EXPECT_FALSE(getUDbool(ContestResult::kVideoKey));
    EXPECT_EQ(win->VideoButton()->opacity(), 150);
    tap_node(*win->VideoButton());
    EXPECT_EQ(calls("ShowRewardAd"), 1) << "no second video once paid";

    // The weak reference watches the result without keeping it alive. Without the reset below, the
    // test's own pointer would hold the node after it had closed.
    eng::NodeRef<LevelComplete> ref(win);
    win.reset();
    run(1.0);
    EXPECT_TRUE(ref.expired()) << "closed after the flight";
    EXPECT_EQ(room_->handovers, 1);
    EXPECT_TRUE(getUDbool("ComFromComplete"));
    EXPECT_EQ(GetDiamond(), 1600);
    EXPECT_EQ(GetKey(), 1);
    // 100 from COLLECT plus 500 from the video; the 1000 written straight into the store was not
    // earned and does not count.
    EXPECT_EQ(DailyTask::Count(EarnGems), 600);
}

TEST_F(ResultTest, NoThanksClosesAfterCollect) {
    at_level(5, 2);
    auto win = open<LevelComplete>();
    collect(*win, 8.0);
    run(3.0);
    // Tapped 3.0 s after COLLECT, while the label is not yet in, so it must do nothing. The second
    // tap comes at 4.4 s and closes the result.
    tap_node(*win->NoThanksLabel());
    run(0.5);
    EXPECT_EQ(room_->handovers, 0) << "the label shows 4.1 s after COLLECT";
    run(0.9);
    tap_node(*win->NoThanksLabel());
    eng::NodeRef<LevelComplete> ref(win);
    win.reset();
    run(0.5);
    EXPECT_TRUE(ref.expired());
    EXPECT_EQ(room_->handovers, 1);
}

// Before COLLECT nothing is claimed, so a result left then pays nothing; once COLLECT is tapped
// its boxes are paid exactly once, however the result goes.
TEST_F(ResultTest, AResultTornDownPaysWhatCollectClaimedOnceAndNothingBeforeIt) {
    // A result and the moment it is destroyed. The times straddle the payouts of a win, whose
    // diamonds land by 0.8 s and whose key lands by 1.05 s after COLLECT: at 0.3 s both are still
    // due, at 0.9 s only the key is.
    struct Case {
        const char* how;
        bool win;
        double collect_after;  // < 0: torn down before COLLECT
        double tear_down_at;   // seconds after the tap (or after opening)
        bool end_process;      // a scene switch or the app's end, else removed from the room
    };
    const Case cases[] = {
        {"win removed before COLLECT (quit-match Yes)", true, -1, 3.0, false},
        {"win ended with the process before COLLECT", true, -1, 8.5, true},
        {"win ended with the process during its flights", true, 8.0, 0.3, true},
        {"win removed between the diamond and key landings", true, 8.0, 0.9, false},
        {"loss removed before COLLECT", false, -1, 2.0, false},
        {"loss ended with the process while its flight flies", false, 4.6, 0.3, true},
    };
    for (const Case& c : cases) {
        start();
        at_level(5, 2);
        setUDint("UDDiamond", 0);
        std::shared_ptr<ContestResult> result;
        if (c.win)
            result = open<LevelComplete>();
        else
            result = open<LevelFail>();
        if (c.collect_after >= 0) collect(*result, c.collect_after);
        run(c.tear_down_at);
        // Ending the process drops the test's pointer first, so that it does not keep the result
        // alive past the engine. The new engine works on the same store, because start() is not
        // called.
        if (c.end_process) {
            result.reset();
            end_process();
            bare_engine();
        } else {
            // The 2 s after the removal give a payout still in flight time to land a second time,
            // which the balance below would show.
            result->remove_from_parent();
            result.reset();
            run(2.0);
        }
        const bool claimed = c.collect_after >= 0;
        // A claimed win must end at 100 diamonds and 1 key wherever it was cut. In the 0.9 s case
        // the diamonds have landed already, so paying the whole claim again would give 200.
        EXPECT_EQ(GetDiamond(), claimed ? (c.win ? 100 : 25) : 0) << c.how;
        EXPECT_EQ(GetKey(), claimed && c.win ? 1 : 0) << c.how;
        // Nothing may stay owed either, or a later start could pay the same reward again.
        EXPECT_EQ(OwedDiamonds(c.win ? Reward::win_result : Reward::loss_result), 0) << c.how;
        EXPECT_EQ(OwedKeys(Reward::win_result), 0) << c.how;
    }
}

TEST_F(ResultTest, WinWithTwoStoredKeysOpensTheChestRoomAboveIt) {
    // The win adds one key, so 2 stored keys are the least that reach the three a chest room
    // needs. With 4 the total is 5, and the room still shows only 3.
    for (int keys : {0, 1, 2, 4}) {
        SCOPED_TRACE(keys);
        start();
        at_level(5, 2);
        setUDint("UDKey", keys);
        auto win = open<LevelComplete>();
        collect(*win, 8.0);
        run(1.1);
        EXPECT_EQ(GetKey(), keys + 1);
        ChestRoom* chest = chest_room<ChestRoom>();
        EXPECT_EQ(chest != nullptr, keys + 1 >= 3);
        if (chest) {
            // On the room beside the win result, at the same z and added after it: drawn above.
            EXPECT_EQ(chest->parent(), room_.get());
            EXPECT_EQ(chest->local_z(), win->local_z());
            const auto& children = room_->children();
            // Gives a node's place in the room's child list; a node that is not in it gets the
            // size of the list.
            const auto at = [&](const eng::Node* n) {
                return std::find_if(children.begin(), children.end(), [n](const auto& c) { return c.get() == n; }) -
                       children.begin();
            };
            EXPECT_GT(at(chest), at(win.get()));
            EXPECT_EQ(chest->KeyCount(), 3);
        }
    }
}

TEST_F(ResultTest, LossPaysTwentyFiveAndBreaksTheStreak) {
    at_level(7, 2);
    // A streak of 2 is set up first, so that the drop to 0 comes from the loss and not from the
    // empty store.
    DailyTask::INCDailyC(WinStreak, 2);
    setUDint("UDDiamond", 10);
    auto loss = open<LevelFail>();
    EXPECT_EQ(WhichLevel, 7);
    EXPECT_EQ(getUDint("UDUnlockLevel"), 7);
    EXPECT_EQ(DailyTask::Count(WinStreak), 0);
    EXPECT_EQ(DailyTask::Count(CompleteGames), 1);
    EXPECT_EQ(getUDint("UDTotalGames"), 1);
    EXPECT_EQ(getUDint("UDTotalWin"), 0);
    // The single box holds the diamonds; a loss gives no key, as the check on GetKey() below
    // confirms.
    EXPECT_EQ(loss->RewardBoxes().size(), 1u);
    run(4.2);
    EXPECT_FALSE(loss->CollectButton()->visible());
    // Brings the total to 4.6 s, when COLLECT has appeared; 0.4 s earlier it was still hidden. The
    // payout then takes the balance from 10 to 35.
    collect(*loss, 0.4);
    run(0.8);
    EXPECT_EQ(GetDiamond(), 35);
    EXPECT_EQ(GetKey(), 0);
    run(1.1);
    tap_node(*loss->NoThanksLabel());
    run(0.5);
    EXPECT_EQ(room_->handovers, 1) << "no thanks answers 1.6 s after COLLECT";
    EXPECT_TRUE(getUDbool("ComFromFail"));
    EXPECT_FALSE(getUDbool("ComFromComplete"));
}

// The streak through the results themselves: win, loss, loss, win leaves 1; a loss on 0 stays 0.
TEST_F(ResultTest, WinStreakFallsToZeroOnALossAndCountsAgain) {
    at_level(5, 2);
    // All the steps share one store, since start() is not called between them, so the streak
    // carries from one result to the next.
    const struct {
        bool win;
        int streak;
    } steps[] = {{true, 1}, {true, 2}, {false, 0}, {false, 0}, {true, 1}};
    for (const auto& step : steps) {
        std::shared_ptr<ContestResult> result;
        if (step.win)
            result = open<LevelComplete>();
        else
            result = open<LevelFail>();
        // Read right after opening: the streak changes when the result appears, and COLLECT is not
        // needed for it.
        EXPECT_EQ(DailyTask::Count(WinStreak), step.streak);
        result->remove_from_parent();
        engine().frame();
    }
    EXPECT_EQ(DailyTask::Count(CompleteGames), 5);
}

TEST_F(ResultTest, LevelUpShowsTheOldThenTheNewLevelAndLeaves) {
    // The popup opens after the win has advanced WhichLevel, so it takes this value as the new
    // level and the one below it as the old: 2 shows "1", then "2".
    WhichLevel = 2;
    auto popup = LevelUp::create();
    room_->add_child(popup, 100);
    EXPECT_EQ(popup->OldLevelLabel()->text(), "1");
    EXPECT_EQ(popup->NewLevelLabel()->text(), "2");
    EXPECT_FALSE(popup->NewLevelLabel()->visible());
    run(0.95);
    EXPECT_FALSE(popup->NewLevelLabel()->visible()) << "the new level stamps in at 1.0 s";
    run(0.35);  // 1.3 s
    EXPECT_TRUE(popup->NewLevelLabel()->visible());
    EXPECT_FLOAT_EQ(popup->NewLevelLabel()->scale(), 1.0f);
    EXPECT_FLOAT_EQ(popup->OldLevelLabel()->scale(), 0.0f);
    eng::NodeRef<LevelUp> ref(popup);
    popup.reset();
    run(1.85);  // 3.15 s
    EXPECT_FALSE(ref.expired()) << "still there just before 3.2 s";
    run(0.1);
    EXPECT_TRUE(ref.expired()) << "gone just after 3.2 s";
}

// ---- chest room ----

class ChestRoomTest : public ResultTest {
protected:
    // The keys must be stored before the room is created, because the room takes its key count
    // then. Starting from 0 diamonds makes the balance equal to the sum of the payouts.
    std::shared_ptr<ChestRoom> open_chests(int stored_keys) {
        setUDint("UDKey", stored_keys);
        setUDint("UDDiamond", 0);
        return open<ChestRoom>();
    }
    // Taps the next closed chest and lets its opening and payout finish.
    int open_next(ChestRoom& room) {
        // Returns the chest's reward so that callers can add up what the store should hold, or 0
        // when no closed chest is left. The 2.2 s outlast both the touch lock and the payout
        // flight.
        for (int c = 0; c < ChestRoom::kChests; ++c) {
            if (room.Opened(c)) continue;
            tap_node(*room.Box(c));
            run(2.2);
            return room.Reward(c);
        }
        return 0;
    }
    // The room has its three new keys by the end of the 0.6 s. A failed ASSERT leaves only this
    // helper, so the calling test goes on.
    void watch_video(ChestRoom& room) {
        ASSERT_TRUE(room.VideoButton()->visible());
        tap_node(*room.VideoButton());
        run(0.6);
    }
};

// Three keys open three chests, each paying the amount it shows; a tap on a chest being
// opened costs nothing; after the third tap the hint and the key slots go at 0.5 s, the video
// button comes at 0.5 s and "No Thanks" at 3.2 s.
TEST_F(ChestRoomTest, ThreeStoredKeysOpenThreeChests) {
    auto room = open_chests(3);
    EXPECT_EQ(DailyTask::Count(WinChestRoom), 1);
    EXPECT_EQ(room->KeyCount(), 3);
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(room->KeySprite(j)->visible());
    // Reads the amount from the label the player sees and not from Reward(), so the check compares
    // display and payment. The -1 for no visible amount fails the lower bound of 5 below.
    auto shown_amount = [&](int c) {
        for (const auto& child : room->Box(c)->children())
            if (child->describe() == "LC_GiftDiamond.png" && child->visible())
                for (const auto& l : child->children())
                    if (auto* label = dynamic_cast<const eng::Label*>(l.get())) return std::stoi(label->text());
        return -1;
    };
    tap_node(*room->Box(0));
    run(0.8);  // past the 0.5 s touch lock, the chest still opening
    EXPECT_EQ(room->KeyCount(), 2);
    EXPECT_EQ(GetKey(), 2);
    tap_node(*room->Box(0));
    run(1.4);
    EXPECT_EQ(room->KeyCount(), 2) << "a chest being opened costs no key";
    EXPECT_EQ(GetKey(), 2);
    EXPECT_TRUE(room->Opened(0));
    tap_node(*room->Box(1));
    run(2.2);
    tap_node(*room->Box(2));
    // Stops just short of 0.5 s after the third tap: the last key is already spent, but the hint
    // is still up and the video button not yet in.
    run(0.45);
    EXPECT_EQ(GetKey(), 0);
    EXPECT_TRUE(room->TapToOpenLabel()->visible());
    EXPECT_FALSE(room->VideoButton()->visible());
    run(0.1);  // 0.55 s after the third tap
    EXPECT_FALSE(room->TapToOpenLabel()->visible());
    for (int j = 0; j < 3; ++j) EXPECT_FALSE(room->KeySprite(j)->visible());
    EXPECT_TRUE(room->VideoButton()->visible());
    EXPECT_FALSE(room->NoThanksLabel()->visible());
    // Chest 5 is closed and the touch lock is over, so only the lack of a key can keep it shut.
    tap_node(*room->Box(5));
    run(2.6);  // 3.15 s
    EXPECT_FALSE(room->Opened(5)) << "no key, no chest";
    EXPECT_FALSE(room->NoThanksLabel()->visible());
    run(0.1);  // 3.25 s
    EXPECT_TRUE(room->NoThanksLabel()->visible());
    int paid = 0;
    for (int c = 0; c < 3; ++c) {
        const int amount = shown_amount(c);
        EXPECT_GE(amount, 5) << c;
        EXPECT_LE(amount, 20) << c;
        paid += amount;
    }
    EXPECT_EQ(GetDiamond(), paid) << "each chest pays what it shows";
}

TEST_F(ChestRoomTest, StoredKeysAboveThreeStayStored) {
    auto room = open_chests(5);
    EXPECT_EQ(room->KeyCount(), 3);
    for (int i = 0; i < 3; ++i) open_next(*room);
    // Each opening takes one key from the room and one from the store: the room goes from 3 to 0
    // while the store goes from 5 to 2.
    EXPECT_EQ(GetKey(), 2);
    EXPECT_EQ(room->KeyCount(), 0);
}

TEST_F(ChestRoomTest, TwoKeysThenVideosOpenAllNineAndUnspentVideoKeysAreGone) {
    auto room = open_chests(2);
    EXPECT_EQ(room->KeyCount(), 2);
    EXPECT_FALSE(room->KeySprite(2)->visible());
    // C++ does not fix which of the two calls runs first, but each opens the next closed chest, so
    // the sum is the same either way.
    int paid = open_next(*room) + open_next(*room);
    EXPECT_EQ(GetKey(), 0);
    watch_video(*room);
    EXPECT_EQ(calls("ShowRewardAd"), 1);
    EXPECT_EQ(room->KeyCount(), 3);
    EXPECT_TRUE(room->KeySprite(2)->visible());
    EXPECT_EQ(GetKey(), 0) << "video keys are the room's own";
    // The keys add up to 2 stored and three videos of 3, or 11 for 9 chests. After these rounds 8
    // chests are open and 3 keys are in hand; the last chest takes one and leaves 2 unspent.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) paid += open_next(*room);
        run(1.5);
        watch_video(*room);
    }
    paid += open_next(*room);
    EXPECT_EQ(room->OpenedCount(), 9);
    EXPECT_EQ(room->KeyCount(), 2);
    run(1.5);
    EXPECT_FALSE(room->VideoButton()->visible()) << "nothing left to open";
    ASSERT_TRUE(room->NoThanksLabel()->visible()) << "the player can leave with keys in hand";
    tap_node(*room->NoThanksLabel());
    eng::NodeRef<ChestRoom> ref(room);
    room.reset();
    run(0.5);
    EXPECT_TRUE(ref.expired());
    EXPECT_EQ(GetKey(), 0) << "the unspent video keys are the room's own and go with it";
    EXPECT_EQ(GetDiamond(), paid);
    EXPECT_EQ(DailyTask::Count(EarnGems), paid);
}

TEST_F(ChestRoomTest, AStoredKeySpentInAnotherRoomOpensNoChestHere) {
    // Two rooms counted the one stored key; the one above spends it and closes.
    auto below = open_chests(1);
    // Opened without storing another key, so both rooms show the same single one. A room's own
    // count may thus be out of date, and a tap has to check the store as well.
    auto above = open<ChestRoom>();
    ASSERT_EQ(below->KeyCount(), 1);
    const int paid = open_next(*above);
    above->remove_from_parent();
    run(0.5);
    tap_node(*below->Box(2));
    run(2.2);
    EXPECT_FALSE(below->Opened(2)) << "the key is spent";
    EXPECT_EQ(below->KeyCount(), 0);
    EXPECT_EQ(GetDiamond(), paid);
    EXPECT_EQ(GetKey(), 0);
    EXPECT_TRUE(below->VideoButton()->visible()) << "out of keys, as after spending them";
    run(1.5);
    EXPECT_TRUE(below->NoThanksLabel()->visible()) << "and the player can leave";
}

TEST_F(ChestRoomTest, ARoomTornDownMidPayoutCreditsTheOpenedChest) {
    auto room = open_chests(3);
    tap_node(*room->Box(0));
    run(1.5);  // the payout flight has started, its credit waits
    // Read while the room still exists, since the pointer is dropped before the balance can be
    // checked.
    const int reward = room->Reward(0);
    EXPECT_EQ(GetDiamond(), 0);
    room.reset();
    end_process();
    bare_engine();
    EXPECT_EQ(GetDiamond(), reward);
    // The opened chest keeps its price: one of the three keys is gone and the other two stay
    // stored.
    EXPECT_EQ(GetKey(), 2);
}

}  // namespace
