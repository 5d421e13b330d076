// The soak's reward ledger: each reward pays no more often than its causes, on made-up streams
// of store writes and balance changes, and on the real game's streams with a second credit
// injected where a broken guard would pay it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/graphics/sprite.h"
#include "game/dialogs/chest_room.h"
#include "game/dialogs/contest_result.h"
#include "game/layer_openers.h"
#include "game/progress/diamond_gain.h"
#include "game/shell/currency.h"
#include "game/shell/game_app.h"
#include "game/shell/loading_screen.h"
#include "hosts/common/session.h"
#include "hosts/headless/reward_ledger.h"
#include "tests/hosts/game_session.h"
#include "tests/hosts/test_dir.h"

namespace {
namespace fs = std::filesystem;

using hosts::RewardLedger;

// One step of a made-up stream: a store write or a reported balance change.
struct Step {
    // The key picks how the test feeds the step: empty goes to changed(), the text "<end of
    // event>" to check(), and any other key to stored().
    std::string key;  // empty: a balance change
    // Empty when the key held no value yet, as in the install's first write of UDUnlockLevel.
    std::optional<eng::StoreValue> before;
    eng::StoreValue after = false;
    // Read only when the key is empty; the write helpers leave it at its default.
    BalanceChange change = {};
};
Step write(std::string key, std::optional<eng::StoreValue> before, eng::StoreValue after) {
    return {std::move(key), std::move(before), std::move(after), {}};
}
// A flag going from false to true. Setting a flag that is already up is a different step, spelled
// write(key, true, true), because the cases tell the two apart.
Step raise(std::string key) { return write(std::move(key), false, true); }
Step lower(std::string key) { return write(std::move(key), true, false); }
// The braces fill a BalanceChange in order: whether it is keys, the amount, the reward named. The
// empty key marks the step as a balance change.
Step gain(int diamonds, Reward from) { return {"", std::nullopt, false, {false, diamonds, from}}; }
Step keys(int n, Reward from) { return {"", std::nullopt, false, {true, n, from}}; }
// The end of one soak event: the ledger is checked and must hold.
Step end_of_event() { return {"<end of event>", std::nullopt, false, {}}; }
// COLLECT on a win and on a loss, a chest opened: each stores what it owes.
Step win() { return write("OwedDiamond0", 0, 100); }
Step game() { return write("OwedDiamond1", 0, 25); }
// Takes both amounts because a second chest can be opened while the first is still owed: chest(0,
// 12) then chest(12, 32) stands for chests of 12 and 20.
Step chest(int owed_before, int owed_after) { return write("OwedDiamond3", owed_before, owed_after); }

// One row of the table: the stream to replay and the exact message its last check must give, or
// nullopt when the ledger must hold.
struct Case {
    const char* what;
    std::vector<Step> steps;
    std::optional<std::string> broken;
};
// GoogleTest finds this by argument lookup and prints the row's name in place of the bytes of the
// struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class Ledger : public testing::TestWithParam<Case> {};

// Replays the row in order and keeps its own sums of the reported changes. Since the ledger is
// checked against those sums, the balances agree with the reports in each row, and what a row can
// break is a rule about rewards.
TEST_P(Ledger, PaysEachRewardNoMoreOftenThanItsCauses) {
    RewardLedger ledger;
    ledger.start(0, 0);
    int diamonds = 0, keys_now = 0;
    for (const Step& s : GetParam().steps) {
        if (s.key == "<end of event>") {
            // Besides checking, this closes an event: messages ending in "in one event" weigh
            // payments against the causes since the last check. A level raised 6 to 7 before this
            // point therefore leaves 0 levels for a payment after it. The assert stops the row
            // here, as a failure now would blur the final message.
            ASSERT_EQ(ledger.check(diamonds, keys_now), std::nullopt);
            continue;
        }
        // Must come after the end-of-event test, whose marker is also a non-empty key and would
        // otherwise be stored as a write.
        if (!s.key.empty()) {
            ledger.stored(s.key, s.before, s.after);
            continue;
        }
        ledger.changed(s.change);
        (s.change.keys ? keys_now : diamonds) += s.change.by;
    }
    // Compares the whole message, so the reward's name, both counts and the singular or plural
    // wording are fixed by the table.
    EXPECT_EQ(ledger.check(diamonds, keys_now), GetParam().broken);
}

// A cause is a change in the right direction, not a write as such. OwedDiamond0 going 0 to 100 is
// a win, while 100 to 0 is its payment, so two wins and three gains read "3 times for 2 wins".
// LastDate 14 to 15 owes a spin and 15 to 15 owes none. Within an event a payment may precede its
// cause, as the daily rows do, because the comparison waits for the check. The diamond offer's
// cause outlives the event, since it pays after a flight.
INSTANTIATE_TEST_SUITE_P(Table, Ledger, testing::Values(
    Case{"a win's boxes, once", {win(), gain(100, Reward::win_result), keys(1, Reward::win_result)}, std::nullopt},
    Case{"a win's COLLECT paid twice", {win(), gain(100, Reward::win_result), gain(100, Reward::win_result)},
         "the win result paid 2 times in diamonds for 1 win collected"},
    Case{"a win's key paid twice", {win(), keys(1, Reward::win_result), keys(1, Reward::win_result)},
         "the win result paid 2 times in keys for 1 win collected"},
    Case{"a win's box paid with too much", {win(), gain(200, Reward::win_result)},
         "the win result paid 200 diamonds for 1 win collected (at most 100 each)"},
    Case{"a win is no loss", {win(), gain(25, Reward::loss_result)},
         "the loss result paid 1 time in diamonds for 0 losses collected"},
    Case{"a loss, once", {game(), gain(25, Reward::loss_result)}, std::nullopt},
    Case{"a result left before COLLECT claims nothing",
         {write("UDTotalWin", 4, 5), write("UDTotalGames", 9, 10), gain(100, Reward::win_result)},
         "the win result paid 1 time in diamonds for 0 wins collected"},
    Case{"the payment that clears what is owed is no new claim",
         {win(), gain(100, Reward::win_result), write("OwedDiamond0", 100, 0), win(), gain(100, Reward::win_result),
          gain(100, Reward::win_result)},
         "the win result paid 3 times in diamonds for 2 wins collected"},
    Case{"two callbacks before the screen takes the flag: one video",
         {raise("Complete500Video"), write("Complete500Video", true, true), lower("Complete500Video"),
          gain(500, Reward::result_video)},
         std::nullopt},
    Case{"two callbacks before the screen takes the flag, two videos paid",
         {raise("Complete500Video"), write("Complete500Video", true, true), lower("Complete500Video"),
          gain(500, Reward::result_video), gain(500, Reward::result_video)},
         "the result video paid 2 times in diamonds for 1 Complete500Video taken in one event"},
    Case{"a callback after the grant is a video of its own",
         {raise("Complete500Video"), lower("Complete500Video"), gain(500, Reward::result_video),
          raise("Complete500Video"), lower("Complete500Video"), gain(500, Reward::result_video)},
         std::nullopt},
    Case{"a video paid with no callback", {gain(400, Reward::diamond_offer)},
         "the diamond offer paid 1 time in diamonds for 0 DiamonsShop taken"},
    Case{"a video paid as the callback comes, before a screen took the flag",
         {raise("DiamonsShop"), gain(400, Reward::diamond_offer)},
         "the diamond offer paid 1 time in diamonds for 0 DiamonsShop taken"},
    Case{"the offer pays after its flight, events after taking the flag",
         {raise("DiamonsShop"), lower("DiamonsShop"), end_of_event(), gain(400, Reward::diamond_offer)}, std::nullopt},
    Case{"a daily claim paid twice under one mark",
         {gain(200, Reward::daily_task), raise("IsDCClaimed1"), gain(200, Reward::daily_task),
          write("IsDCClaimed1", true, true)},
         "the daily task paid 2 times in diamonds for 1 claim mark in one event"},
    Case{"a new day's marks claim again",
         {gain(200, Reward::daily_task), raise("IsDCClaimed1"), lower("IsDCClaimed1"), gain(300, Reward::daily_task),
          raise("IsDCClaimed1")},
         std::nullopt},
    Case{"a level's diamonds once per level reached",
         {gain(100, Reward::level_reward), write("UDUnlockLevel", 1, 2), write("UDUnlockLevel", 2, 2),
          gain(100, Reward::level_reward)},
         "the level reward paid 2 times in diamonds for 1 level reached in one event"},
    Case{"the install's level reaches none", {write("UDUnlockLevel", std::nullopt, 1), gain(100, Reward::level_reward)},
         "the level reward paid 1 time in diamonds for 0 levels reached in one event"},
    Case{"a level reached in an earlier event leaves no room for a later payment",
         {write("UDUnlockLevel", 6, 7), end_of_event(), gain(200, Reward::level_reward)},
         "the level reward paid 1 time in diamonds for 0 levels reached in one event"},
    Case{"a country's arrival paid twice",
         {raise("NewCountryUnlock"), gain(500, Reward::country_arrival), gain(500, Reward::country_arrival),
          lower("NewCountryUnlock")},
         "the country arrival paid 2 times in diamonds for 1 NewCountryUnlock taken in one event"},
    Case{"a chest per chest opened", {chest(0, 12), chest(12, 32), gain(12, Reward::chest), gain(20, Reward::chest)},
         std::nullopt},
    Case{"a chest paid twice for one opening", {chest(0, 12), gain(12, Reward::chest), gain(12, Reward::chest)},
         "the chest paid 2 times in diamonds for 1 chest opened"},
    Case{"the spin: one a day, one owed, one per video",
         {write("LastDate", std::nullopt, 15), gain(100, Reward::spin), raise("setfreespin"), gain(10, Reward::spin),
          raise("rewardAdSpin"), lower("rewardAdSpin"), gain(5, Reward::spin), write("LastDate", 15, 15)},
         std::nullopt},
    Case{"the day's free spin paid twice",
         {write("LastDate", 14, 15), gain(100, Reward::spin), write("LastDate", 15, 15), gain(100, Reward::spin)},
         "the spin paid 2 times in diamonds for 1 spin owed"},
    Case{"a gain that names no reward", {{"", std::nullopt, false, {false, 40, std::nullopt}}},
         "a gain of 40 that names no reward"}));

TEST(LedgerBalances, EveryChangeOfABalanceMustBeReported) {
    RewardLedger ledger;
    ledger.start(2000, 0);
    // A spend needs no reward name; the table's last row shows that a gain without one is refused.
    ledger.changed({false, -150, std::nullopt});
    EXPECT_EQ(ledger.check(1850, 0), std::nullopt);
    // The check that passed became the new base: 1950 is compared with 1850, not with 2000, so 100
    // diamonds moved while nothing was reported since.
    EXPECT_EQ(ledger.check(1950, 0),
              "the balances moved by 100 diamonds and 0 keys, but the game reported 0 and 0: a change outside the "
              "currency functions");
}

// The real game in a headless session, its store writes and balance changes both going to a
// ledger as in the soak.
class LedgerOnTheGame : public testing::Test {
protected:
    // The balance watch goes in before the session is built, and the store watch travels in its
    // options, so both streams run from the start. The ledger's base is read only after the first
    // frames, once the store exists and the launch has had its say.
    LedgerOnTheGame() : dir_(hosts::testing::fresh_test_dir("reward_ledger")) {
        previous_ = WatchBalances([this](const BalanceChange& c) { ledger_.changed(c); });
        hosts::SessionOptions options = hosts::testing::game_session_options(dir_);
        options.watch_store = [this](std::string_view key, const std::optional<eng::StoreValue>& before,
                                     const eng::StoreValue& after) { ledger_.stored(key, before, after); };
        session_ = hosts::testing::make_game_session(options);
        session_->start();
        session_->frames(2);
        ledger_.start(balance("UDDiamond"), balance("UDKey"));
        session_->wait(5);  // past the loading bar
    }
    // The order matters. The session goes first, so whatever it reports while closing still finds
    // the ledger and the watch; then the watch is put back, as the lambda holds this fixture; the
    // folder goes last, when no session uses it.
    ~LedgerOnTheGame() override {
        session_.reset();
        WatchBalances(previous_);
        fs::remove_all(dir_);
    }
    // Reads the store itself, which gives check() a figure independent of the changes reported to
    // the ledger.
    int balance(const char* key) const { return session_->services().store->get_int(key); }
    std::optional<std::string> check() { return ledger_.check(balance("UDDiamond"), balance("UDKey")); }
    // Touches the middle of the node, converted to world space, with down and up sent back to back
    // and no frame between them.
    void tap(const eng::Node& node) {
        const eng::Size s = node.content_size();
        const eng::Vec2 at = node.to_world_space({s.width / 2, s.height / 2});
        session_->touch(eng::HostTouchPhase::down, 0, at);
        session_->touch(eng::HostTouchPhase::up, 0, at);
    }
    // Opens a result as the contest does and waits for its COLLECT.
    ContestResult* open_result(const char* name) {
        eng::Scene* scene = session_->engine()->running_scene();
        // A non-empty string is the opener's error. The caller gets null for that as well as for a
        // result that isn't found, so each test asserts on the pointer before using it.
        if (const std::string error = OpenLayerByName(scene, name); !error.empty()) return nullptr;
        session_->wait(9);
        return find_result(*scene);
    }
    // Searches depth first below the node and returns the first result met, or null. The node
    // passed in is not itself tested.
    static ContestResult* find_result(const eng::Node& node) {
        for (const auto& child : node.children()) {
            if (auto* result = dynamic_cast<ContestResult*>(child.get())) return result;
            if (ContestResult* deeper = find_result(*child)) return deeper;
        }
        return nullptr;
    }

    fs::path dir_;
    RewardLedger ledger_;
    // The watch that was in place before this fixture, restored by the destructor.
    BalanceWatch previous_;
    // Declared after the ledger, so if the constructor throws the session is destroyed before the
    // ledger its callbacks write to.
    std::unique_ptr<hosts::Session> session_;
};

TEST_F(LedgerOnTheGame, ADoubleTapOnCollectPaysOnceAndASecondCreditIsCaught) {
    ContestResult* result = open_result("LevelComplete");
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->CollectButton()->visible());
    tap(*result->CollectButton());
    // Gives the first tap some frames to be handled, so the second one meets a result already
    // collected.
    session_->frames(3);
    tap(*result->CollectButton());
    session_->wait(3);
    EXPECT_EQ(check(), std::nullopt);
    const RewardLedger::Paid paid = ledger_.paid(Reward::win_result);
    EXPECT_EQ(paid.diamonds, 100);
    EXPECT_EQ(paid.keys, 1);
    // Counts claims rather than payments: the second tap must not have stored a second owed amount
    // either.
    EXPECT_EQ(ledger_.causes(Reward::win_result), 1);

    IncDiamond(100, Reward::win_result);  // what COLLECT would pay again without its owed guard
    // IncDiamond moves the stored balance and reports it together, so the balances still agree and
    // the complaint is about the count, 2 payments for 1 win.
    EXPECT_EQ(check(), "the win result paid 2 times in diamonds for 1 win collected");
}

TEST_F(LedgerOnTheGame, CollectThenASceneSwitchBeforeTheLandingPaysOnce) {
    ContestResult* result = open_result("LevelComplete");
    ASSERT_NE(result, nullptr);
    tap(*result->CollectButton());
    session_->frames(5);  // the diamonds and the key are still flying
    // Without something still owed here, the switch would come after the landing and the test
    // would prove nothing.
    ASSERT_GT(result->OwedDiamonds(), 0);
    // Taken before the switch, because the plain pointer must not be used once the result has
    // left; the reference can still be asked whether it is gone.
    const eng::NodeRef<ContestResult> ref(result);
    LoadingScreen::RedirectView(2, true);  // as the monkey's way into a room: the result leaves
    session_->wait(6);
    EXPECT_TRUE(ref.expired());
    EXPECT_EQ(check(), std::nullopt);
    const RewardLedger::Paid paid = ledger_.paid(Reward::win_result);
    // The number of payments is checked beside the sum, since 100 diamonds paid in two parts would
    // give the right total.
    EXPECT_EQ(paid.diamond_payments, 1);
    EXPECT_EQ(paid.key_payments, 1);
    EXPECT_EQ(paid.diamonds, 100);
}

TEST_F(LedgerOnTheGame, AVideoCallbackDeliveredTwicePaysOneVideoAndAnExtraGrantIsCaught) {
    ContestResult* result = open_result("LevelFail");
    ASSERT_NE(result, nullptr);
    tap(*result->CollectButton());
    session_->wait(2);
    ASSERT_TRUE(result->VideoButton()->visible());
    tap(*result->VideoButton());
    // The host pays the video 2 s later; a second delivery of the same callback follows it.
    session_->wait(2.1);
    session_->host().post([](eng::HostApp& a) { a.on_reward_purchased("Complete500Video"); });
    session_->wait(2);
    EXPECT_EQ(check(), std::nullopt);
    // One grant of 500, although the callback came twice.
    EXPECT_EQ(ledger_.paid(Reward::result_video).diamonds, 500);
    EXPECT_EQ(ledger_.paid(Reward::loss_result).diamonds, 25);

    // The second delivery raised the flag again, but no screen has taken it: no grant is due.
    IncDiamond(500, Reward::result_video);  // a grant that took no flag
    // The passing check above closed the event in which the flag was taken, so that video no
    // longer covers anything: a single payment is already one more than the 0 taken since.
    EXPECT_EQ(check(), "the result video paid 1 time in diamonds for 0 Complete500Video taken in one event");
}

TEST_F(LedgerOnTheGame, OneStoredKeyOpensOneChestEvenWithTwoRoomsOpen) {
    session_->services().store->set_int("UDKey", 1);
    // The key was written straight to the store, past the currency functions. Starting again makes
    // it part of the base; otherwise the next check would see a key that nobody reported.
    ledger_.start(balance("UDDiamond"), balance("UDKey"));
    eng::Node& root = *session_->engine()->running_scene()->children().front();
    // Both rooms are opened before either is tapped, so each of them sees the one stored key.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(OpenLayerByName(session_->engine()->running_scene(), "ChestRoom"), "");
    session_->frames(2);
    std::vector<ChestRoom*> rooms;
    for (const auto& child : root.children())
        if (auto* room = dynamic_cast<ChestRoom*>(child.get())) rooms.push_back(room);
    // Guards the indexing below. Children are walked in order, and the later one is treated as the
    // room on top.
    ASSERT_EQ(rooms.size(), 2u);
    tap(*rooms[1]->Box(0));  // the room above spends the key, then closes
    session_->wait(2.5);
    // Takes the upper room away so that the next tap reaches the one below; rooms[1] must not be
    // used after this.
    rooms[1]->remove_from_parent();
    session_->frames(2);
    tap(*rooms[0]->Box(4));  // the room below counted the same key
    session_->wait(2.5);
    EXPECT_EQ(check(), std::nullopt);
    // Two boxes were tapped with one key to spend, so exactly one chest may have paid.
    EXPECT_EQ(ledger_.paid(Reward::chest).diamond_payments, 1);
}

}  // namespace
