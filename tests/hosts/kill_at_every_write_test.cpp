// A process killed after any durable write leaves a store the next launch makes whole. A
// session plays one of each step of the economy (a room's first visit, a purchase, a lost and a
// won result collected, the chest room with a chest still in flight as it goes, the country's
// reward, a daily claim paid and one cancelled, a spin), and every store commit it makes is
// recorded. Then, for each commit in turn, the process is taken as killed right after it: the
// game is launched again on what the store held at that moment, and the store after the launch
// must hold no diamonds without their item and no item priced 0, no reward paid twice and none
// claimed and lost, and a level and country that match.
//
// What a step must do to the balances is read from the step's own marks in its commit: an item
// marked bought costs its price, a reward claimed (its owed amount stored) pays that amount, a
// level reached pays its row, a country's reward taken pays the country's amount, a claim
// cancelled pays nothing. So a commit that moves a balance without its mark (a step split in
// two) shows as a balance that is off after the relaunch.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "engine/services/memory_store.h"
#include "engine/widgets/button.h"
#include "game/dialogs/chest_room.h"
#include "game/dialogs/contest_result.h"
#include "game/dialogs/daily_task.h"
#include "game/dialogs/spin_popup.h"
#include "game/layer_openers.h"
#include "game/room/item_unlock_popup.h"
#include "game/room/theme_room.h"
#include "game/room/unlock_screen.h"
#include "game/shell/loading_screen.h"
#include "hosts/common/session.h"
#include "tests/hosts/game_session.h"
#include "tests/hosts/test_dir.h"

namespace {
namespace fs = std::filesystem;

using Values = std::map<std::string, eng::StoreValue, std::less<>>;
using Commit = std::vector<std::pair<std::string, eng::StoreValue>>;

// A memory store that keeps every commit made to it, in order.
class CommitLog final : public eng::KeyValueStore {
public:
    explicit CommitLog(const Values& start) {
        for (const auto& [key, value] : start) inner_.set(key, value);
    }
    [[nodiscard]] std::optional<eng::StoreValue> get(std::string_view key) const override { return inner_.get(key); }
    void commit(std::span<const eng::StoreWrite> writes) override {
        const std::lock_guard lock(mutex_);
        Commit c;
        for (const eng::StoreWrite& w : writes) c.emplace_back(std::string(w.key), w.value);
        commits_.push_back(std::move(c));
        inner_.commit(writes);
    }
    [[nodiscard]] std::vector<std::pair<std::string, eng::StoreValue>> entries() const override {
        return inner_.entries();
    }
    [[nodiscard]] std::vector<Commit> commits() const {
        const std::lock_guard lock(mutex_);
        return commits_;
    }

private:
    eng::MemoryStore inner_;
    mutable std::mutex mutex_;
    std::vector<Commit> commits_;
};

int int_in(const Values& v, const std::string& key) {
    const auto it = v.find(key);
    const auto* i = it == v.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return i ? *i : 0;
}
bool bool_in(const Values& v, const std::string& key) {
    const auto it = v.find(key);
    const auto* b = it == v.end() ? nullptr : std::get_if<bool>(&it->second);
    return b && *b;
}
bool starts(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// The levels' diamond rows and the countries' arrival amounts, as the game's rules give them.
int level_row(int level) {
    const std::map<int, int> rows = {{2, 100},  {7, 200},  {22, 300}, {33, 400}, {42, 500},
                                     {57, 600}, {65, 700}, {75, 800}, {93, 900}, {120, 1000}};
    const auto it = rows.find(level);
    return it == rows.end() ? 0 : it->second;
}
int arrival(int country) { return country == 2 ? 750 : 1000; }
// The wheel's diamonds by its landing value (0..359); "+1 spin" and "oops" pay none.
int spin_diamonds(int landing) {
    const std::pair<int, int> ranges[] = {{44, 0}, {59, 5}, {89, 2}, {135, 0}, {179, 5}, {225, 0}, {269, 10}, {316, 0}, {359, 100}};
    for (const auto& [last, diamonds] : ranges)
        if (landing <= last) return diamonds;
    return 0;
}
int country_of(int level) {
    const int last[] = {3, 10, 18, 30, 37, 48, 60, 70, 85, 105};
    for (int c = 0; c < 10; ++c)
        if (level <= last[c]) return c + 1;
    return 11;
}

struct Balances {
    int diamonds = 0, keys = 0;
    int gains = 0;  // diamonds earned, as the daily task EarnGems counts them
};

// What the marks of one commit, made on `before`, owe the balances. A spin started (its free
// spin spent, or its video's flag taken) claims what the wheel then lands on: the session's
// spins' diamonds, in order, are taken from `spins`.
Balances explained(const Commit& commit, const Values& before, const Values& after, std::deque<int>& spins) {
    Balances b;
    for (const auto& [key, value] : commit) {
        const bool spin_started = (key == "setfreespin" && !bool_in(after, key)) ||
                                  (key == "rewardAdSpin" && bool_in(before, key) && !bool_in(after, key));
        if (spin_started && !spins.empty()) {
            b.diamonds += spins.front();
            b.gains += spins.front();
            spins.pop_front();
            continue;
        }
        const bool raised = bool_in(after, key) && !bool_in(before, key);
        const int now = int_in(after, key), was = int_in(before, key);
        if (starts(key, "LockPrice_Bought_") && raised) {
            b.diamonds -= int_in(before, "LockPrice_" + key.substr(std::string("LockPrice_Bought_").size()));
        } else if (starts(key, "OwedDiamond") && key != "OwedDiamond6" && now > was) {
            b.diamonds += now - was;
            b.gains += now - was;
            if (key == "OwedDiamond0") b.keys += 1;  // a win's COLLECT claims 100 diamonds and a key
            if (key == "OwedDiamond3" && int_in(before, "UDKey") > 0) b.keys -= 1;  // a chest opened with a stored key
        } else if (starts(key, "DCClaimOwed")) {
            const std::string mark = "IsDCClaimed" + key.substr(std::string("DCClaimOwed").size());
            if (now > 0 && was == 0) b.diamonds += now, b.gains += now;                  // claimed
            if (now == 0 && was > 0 && !bool_in(after, mark)) b.diamonds -= was, b.gains -= was;  // cancelled
        } else if (key == "UDUnlockLevel" && now > was && was > 0) {
            for (int level = was + 1; level <= now; ++level) b.diamonds += level_row(level), b.gains += level_row(level);
        } else if (key == "NewCountryUnlock" && bool_in(before, key) && !bool_in(after, key)) {
            b.diamonds += arrival(int_in(after, "RunningCountry"));
            b.gains += arrival(int_in(after, "RunningCountry"));
        }
    }
    return b;
}

class KillAtEveryWrite : public testing::Test {
protected:
    KillAtEveryWrite() : dir_(hosts::testing::fresh_test_dir("kill_at_every_write")) {}
    ~KillAtEveryWrite() override { fs::remove_all(dir_); }

    // A player at level 3 of country 1 with two keys, today's tasks drawn: row 0 "Win 1 games"
    // and row 1 "Complete 8 Games" done once the two results count, row 2 not done.
    static Values start() {
        return {{"IsInstallFirst", true}, {"UDDiamond", 3000},  {"UDKey", 2},     {"UDUnlockLevel", 3},
                {"RunningCountry", 1},    {"UDPlayerAvtar", 1}, {"PlayerAvtar", 1}, {"UDPlayerName", std::string("Kim")},
                {"MusicVolume", 1.0f},    {"SoundVolume", 1.0f}, {"CurrentDay", 15}, {"Task1", 2},
                {"Task2", 0},             {"Task3", 6},          {"DCTask0", 6}};
    }

    std::unique_ptr<hosts::Session> session_on(std::shared_ptr<eng::KeyValueStore> store, const char* name) {
        hosts::SessionOptions options = hosts::testing::game_session_options(dir_ / name);
        options.store = std::move(store);
        auto session = hosts::testing::make_game_session(options);
        session->start();
        session->frames(2);
        return session;
    }
    eng::Node& root() { return *session_->engine()->running_scene()->children().front(); }
    void tap(const eng::Node& node) {
        const eng::Size s = node.content_size();
        const eng::Vec2 at = node.to_world_space({s.width / 2, s.height / 2});
        session_->touch(eng::HostTouchPhase::down, 0, at);
        session_->touch(eng::HostTouchPhase::up, 0, at);
    }
    template <class T>
    T* newest() {
        for (auto it = root().children().rbegin(); it != root().children().rend(); ++it)
            if (auto* t = dynamic_cast<T*>(it->get())) return t;
        return nullptr;
    }
    template <class T>
    T* open(const char* name) {
        EXPECT_EQ(OpenLayerByName(session_->engine()->running_scene(), name), "");
        return newest<T>();
    }

    // A result opened as the contest opens it, and its COLLECT tapped once it shows.
    ContestResult* collected(const char* name, double collect_at) {
        auto* result = open<ContestResult>(name);
        if (!result) return nullptr;
        session_->wait(collect_at);
        tap(*result->CollectButton());
        return result;
    }

    // The session; every step is asserted to have happened, so the commits hold each kind.
    void play() {
        session_->wait(3);
        LoadingScreen::RedirectView(4, true);  // the beach room, its first visit
        session_->wait(11);
        auto* room = dynamic_cast<ThemeRoom*>(&root());
        ASSERT_NE(room, nullptr);
        // Level 3 has opened the blush: its notice comes first.
        for (const auto& child : room->children())
            if (auto* notice = dynamic_cast<ItemUnlockPopup*>(child.get())) tap(*notice->Button());
        session_->wait(1);

        // A purchase: a locked item of the first strip, then the unlock screen's diamond button.
        const eng::Node* locked = nullptr;
        for (const auto& thumb : room->ItemThumbs.front()) {
            const eng::Node* badge = thumb->child_by_tag(ThemeRoom::kCostBadgeTag);
            const float x = thumb->to_world_space({0, 0}).x;
            if (badge && badge->visible() && x > 40 && x < 560) {
                locked = thumb.get();
                break;
            }
        }
        ASSERT_NE(locked, nullptr) << "no locked item in view";
        tap(*locked);
        session_->wait(1);
        auto* unlock = dynamic_cast<UnlockScreen*>(room->child_by_tag(UnlockScreen::kTag));
        ASSERT_NE(unlock, nullptr);
        tap(*unlock->DiamondButton());
        session_->wait(2);

        // A lost result collected and left with "No Thanks".
        ContestResult* loss = collected("LevelFail", 5);
        ASSERT_NE(loss, nullptr);
        session_->wait(2.5);
        tap(*loss->NoThanksLabel());
        session_->wait(1);

        // A won result collected: its key is the third, the chest room opens above it.
        ContestResult* win = collected("LevelComplete", 8);
        ASSERT_NE(win, nullptr);
        session_->wait(1.5);
        auto* chests = newest<ChestRoom>();
        ASSERT_NE(chests, nullptr);
        tap(*chests->Box(0));
        session_->wait(2.5);
        tap(*chests->Box(4));
        session_->wait(1.6);  // its diamonds fly: the room goes before they land
        chests->remove_from_parent();
        session_->wait(4);
        tap(*win->NoThanksLabel());
        session_->wait(1);

        // The new country's reward.
        ASSERT_NE(open<eng::Node>("CountryUnlockPopup"), nullptr);
        session_->wait(3);

        // Today's tasks: row 0 claimed and paid; row 1 claimed, then the dialog closes first.
        auto* daily = open<DailyTask>("DailyTask");
        ASSERT_NE(daily, nullptr);
        session_->wait(0.5);
        tap(*daily->RewardBox(0));
        session_->wait(1);
        tap(*daily->RewardBox(1));
        session_->frames(3);
        daily->remove_from_parent();
        session_->wait(0.5);

        // The day's free spin, then a spin for a video.
        auto* spin = open<SpinPopup>("SpinPopup");
        ASSERT_NE(spin, nullptr);
        session_->wait(0.7);
        tap(*spin->SpinButton());
        session_->wait(11);
        spins_.push_back(spin_diamonds(spin->SpinAngle()));
        session_->wait(1.5);  // the wheel's 12 s lock
        ASSERT_TRUE(spin->VideoButton()->visible());
        tap(*spin->VideoButton());
        session_->wait(11);
        spins_.push_back(spin_diamonds(spin->SpinAngle()));
        session_.reset();
    }

    // After the relaunch on `kept`: the checks of the issue, with the balances `expected`.
    static void check_relaunch(const Values& kept, const Values& after, Balances expected, std::size_t k) {
        SCOPED_TRACE("killed after write " + std::to_string(k));
        EXPECT_EQ(int_in(after, "UDDiamond"), expected.diamonds) << "a reward paid twice, lost, or diamonds without an item";
        EXPECT_EQ(int_in(after, "UDKey"), expected.keys);
        EXPECT_EQ(int_in(after, "DCTask4"), expected.gains) << "EarnGems counts every gain once, with it";
        for (const auto& [key, value] : after) {
            if (starts(key, "OwedDiamond") || starts(key, "OwedKey") || starts(key, "DCClaimOwed")) {
                EXPECT_EQ(int_in(after, key), 0) << key << " still owed after the launch";
            }
            if (starts(key, "LockPrice_Bought_") && bool_in(after, key)) {
                EXPECT_TRUE(bool_in(after, "LockPrice_Unlock_" + key.substr(std::string("LockPrice_Bought_").size())))
                    << key << ": bought, not owned";
            }
            if (starts(key, "IsSet_") && bool_in(after, key)) {
                // "IsSet_V_LockPrice_C_I": a locked item whose price was drawn has one.
                const std::string rest = key.substr(std::string("IsSet_").size());  // "V_LockPrice_C_I"
                const std::string view = rest.substr(0, rest.find('_'));
                const std::string item = rest.substr(rest.find("LockPrice_") + std::string("LockPrice_").size());
                const bool none_thumb = item.substr(item.rfind('_') + 1) == "0";  // item 0 is never locked
                if (!none_thumb && int_in(after, "ValueSet_" + view + "_" + item) == 1) {
                    EXPECT_GT(int_in(after, "LockPrice_" + view + "_" + item), 0) << key << ": priced 0";
                }
            }
        }
        const int level = int_in(kept, "UDUnlockLevel");
        EXPECT_EQ(int_in(kept, "RunningCountry"), country_of(level)) << "the store kept level " << level;
        EXPECT_EQ(int_in(after, "RunningCountry"), country_of(int_in(after, "UDUnlockLevel")));
    }

    fs::path dir_;
    std::unique_ptr<hosts::Session> session_;
    std::deque<int> spins_;  // what each spin of the session paid, in order
};

TEST_F(KillAtEveryWrite, EveryStepIsWholeOrNotAtAllAndEveryClaimIsPaidOnce) {
    auto log = std::make_shared<CommitLog>(start());
    session_ = session_on(log, "played");
    ASSERT_NO_FATAL_FAILURE(play());
    const std::vector<Commit> commits = log->commits();

    // The session made every kind of step.
    std::map<std::string, int> seen;
    for (const Commit& c : commits)
        for (const auto& [key, value] : c)
            for (const char* kind : {"LockPrice_Bought_", "OwedDiamond0", "OwedKey0", "OwedDiamond1", "OwedDiamond3",
                                     "DCClaimOwed", "IsDCClaimed", "NewCountryUnlock", "LastDate", "IsSet_",
                                     "OwedDiamond6"})
                if (starts(key, kind)) ++seen[kind];
    for (const char* kind : {"LockPrice_Bought_", "OwedDiamond0", "OwedKey0", "OwedDiamond1", "OwedDiamond3",
                             "DCClaimOwed", "IsDCClaimed", "NewCountryUnlock", "LastDate", "IsSet_", "OwedDiamond6"})
        EXPECT_GT(seen[kind], 0) << kind;

    Values kept = start();
    Balances expected{int_in(kept, "UDDiamond"), int_in(kept, "UDKey"), int_in(kept, "DCTask4")};
    for (std::size_t k = 0; k <= commits.size(); ++k) {
        if (k > 0) {
            Values next = kept;
            for (const auto& [key, value] : commits[k - 1]) next[key] = value;
            const Balances b = explained(commits[k - 1], kept, next, spins_);
            expected.diamonds += b.diamonds;
            expected.keys += b.keys;
            expected.gains += b.gains;
            kept = std::move(next);
        }
        auto relaunched = std::make_shared<eng::MemoryStore>();
        for (const auto& [key, value] : kept) relaunched->set(key, value);
        session_on(relaunched, "relaunched").reset();
        Values after;
        for (auto& [key, value] : relaunched->entries()) after.emplace(key, value);
        check_relaunch(kept, after, expected, k);
        if (HasFailure()) break;  // the first write that leaves the store broken says it all
    }
    if (HasFailure()) return;
    // The whole session: every spin was claimed, and the balances it ends with are the ones its
    // marks account for.
    EXPECT_TRUE(spins_.empty());
    EXPECT_EQ(int_in(kept, "UDDiamond"), expected.diamonds);
    EXPECT_EQ(int_in(kept, "UDKey"), expected.keys);
    RecordProperty("commits", static_cast<int>(commits.size()));
}

}  // namespace
