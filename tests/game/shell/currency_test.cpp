/*
 * Checks the diamond and key balances, the watcher told of their changes, the last level of each
 * country, and the flights of diamonds and keys across a layer. The fixture puts a counting store
 * between the game code and the fixture's own store, so a test can check the stored values and
 * also how many commits a change took. Tables drive the balance tests: each row seeds the store,
 * runs one change and compares what is left. The flight tests step time with run() and check that
 * the sprites come and go while the balance stays put.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/sprite.h"
#include "game/dialogs/daily_task.h"
#include "game/progress/diamond_gain.h"
#include "game/shell/currency.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "tests/game/screens/game_fixture.h"

namespace {

// Counts the writes that reach the store beneath.
class CountingStore final : public eng::KeyValueStore {
public:
    explicit CountingStore(std::shared_ptr<eng::KeyValueStore> inner) : inner_(std::move(inner)) {}
    [[nodiscard]] std::optional<eng::StoreValue> get(std::string_view key) const override { return inner_->get(key); }
    // A group counts as one write however many keys it holds. That is how a gain which changes
    // both the balance and the daily count can be expected to cost exactly 1.
    void commit(std::span<const eng::StoreWrite> group) override {
        ++writes;
        inner_->commit(group);
    }
    [[nodiscard]] std::vector<std::pair<std::string, eng::StoreValue>> entries() const override {
        return inner_->entries();
    }
    int writes = 0;

private:
    std::shared_ptr<eng::KeyValueStore> inner_;
};

// The members are initialised after the base class and before the constructor body, so store_ is
// ready to be wrapped and counting_ is ready to be installed. Both names lead to the same data,
// which lets a test read store_ directly without touching the count.
class CurrencyTest : public GameFixture {
protected:
    CurrencyTest() {
        bare_engine();
        engine().services().store = counting_;
    }

    // The sprites of `file` on the node, in child order.
    [[nodiscard]] static std::vector<eng::Sprite*> sprites(const eng::Node& on, const std::string& file) {
        // Looks at direct children only and returns raw pointers that keep nothing alive: once a
        // sprite has removed itself from the node, its pointer must not be used.
        std::vector<eng::Sprite*> found;
        for (const auto& c : on.children())
            if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->file() == file) found.push_back(s);
        return found;
    }
    std::shared_ptr<eng::Node> node_at(eng::Node& parent, eng::Vec2 at) {
        auto n = eng::Node::create();
        n->set_position(at);
        parent.add_child(n);
        return n;
    }

    std::shared_ptr<CountingStore> counting_ = std::make_shared<CountingStore>(store_);
};

TEST_F(CurrencyTest, BalanceTable) {
    struct Row {
        const char* what;
        int diamonds, keys, gems;  // stored before
        std::function<void()> change;
        int diamonds_after, keys_after, gems_after;
        int writes;  // store writes (commits) of the change; a gain's daily count is in its write
    };
    // The limits matter most here. From INT_MAX - 10 a gain of 25 stops at INT_MAX, yet the daily
    // count still rises by the full 25. INT_MIN + 1 less INT_MAX does not fit in an int, and the
    // result must still be 0. A key spend at 0 leaves the value alone but still commits once.
    const std::vector<Row> rows = {
        {"gain counts for EarnGems", 100, 0, 7, [] { IncDiamond(25, Reward::spin); }, 125, 0, 32, 1},
        {"no gain writes nothing", 100, 0, 7, [] { IncDiamond(0, Reward::spin); }, 100, 0, 7, 0},
        {"negative gain refused", 100, 0, 7, [] { IncDiamond(-50, Reward::spin); }, 100, 0, 7, 0},
        {"gain stops at the top", INT_MAX - 10, 0, 0, [] { IncDiamond(25, Reward::spin); }, INT_MAX, 0, 25, 1},
        {"spend", 300, 0, 0, [] { DecDiamond(120); }, 180, 0, 0, 1},
        {"overspend leaves 0, written once", 300, 0, 0, [] { DecDiamond(900); }, 0, 0, 0, 1},
        {"spend of everything", 300, 0, 0, [] { DecDiamond(300); }, 0, 0, 0, 1},
        {"negative spend refused", 300, 0, 0, [] { DecDiamond(-5); }, 300, 0, 0, 0},
        {"spend from a negative balance", -40, 0, 0, [] { DecDiamond(1); }, 0, 0, 0, 1},
        {"spend past the bottom of the range", INT_MIN + 1, 0, 0, [] { DecDiamond(INT_MAX); }, 0, 0, 0, 1},
        {"key gain, no daily count", 0, 2, 0, [] { IncKey(1, Reward::win_result); }, 0, 3, 0, 1},
        {"key gain stops at the top", 0, INT_MAX, 0, [] { IncKey(INT_MAX, Reward::win_result); }, 0, INT_MAX, 0, 1},
        {"negative key gain refused", 0, 2, 0, [] { IncKey(-3, Reward::win_result); }, 0, 2, 0, 0},
        {"key spend with none leaves 0", 0, 0, 0, [] { DecKey(1); }, 0, 0, 0, 1},
        {"key spend", 0, 3, 0, [] { DecKey(3); }, 0, 0, 0, 1},
        {"negative key spend refused", 0, 3, 0, [] { DecKey(-1); }, 0, 3, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        setUDint("UDDiamond", r.diamonds);
        setUDint("UDKey", r.keys);
        setUDint("DCTask4", r.gems);
        // Taken after the three keys are seeded, so a change that adds a key of its own makes the
        // store larger than this.
        const std::size_t before = store_->entries().size();
        // Reset after the seeding, so that only the commits of the change itself are counted.
        counting_->writes = 0;
        r.change();
        EXPECT_EQ(GetDiamond(), r.diamonds_after);
        EXPECT_EQ(GetKey(), r.keys_after);
        EXPECT_EQ(DailyTask::Count(EarnGems), r.gems_after);
        EXPECT_EQ(counting_->writes, r.writes);
        EXPECT_EQ(store_->entries().size(), before) << "no other key is written";
    }
}

TEST_F(CurrencyTest, TheBalanceWatcherSeesEachChangeAsApplied) {
    std::vector<BalanceChange> seen;
    // The watcher holds a reference to the local `seen`, so the previous one is kept and put back
    // before this test returns.
    const BalanceWatch previous = WatchBalances([&seen](const BalanceChange& c) { seen.push_back(c); });
    struct Row {
        const char* what;
        int diamonds, keys;
        std::function<void()> change;
        std::vector<BalanceChange> reported;
    };
    // The reported amount is the signed difference really made, not the one asked for: 25 at
    // INT_MAX - 10 is reported as 10, and spending 900 of 300 as -300. The leading flag is true
    // for keys, and a spend carries no reward.
    const std::vector<Row> rows = {
        {"a gain with its reward", 100, 0, [] { IncDiamond(25, Reward::spin); }, {{false, 25, Reward::spin}}},
        {"a gain cut at the top", INT_MAX - 10, 0, [] { IncDiamond(25, Reward::chest); }, {{false, 10, Reward::chest}}},
        {"an overspend, as far as 0", 300, 0, [] { DecDiamond(900); }, {{false, -300, std::nullopt}}},
        {"no gain", 100, 0, [] { IncDiamond(0, Reward::spin); }, {}},
        {"a key gain", 0, 2, [] { IncKey(1, Reward::win_result); }, {{true, 1, Reward::win_result}}},
        {"a key spend with none changes nothing", 0, 0, [] { DecKey(1); }, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        setUDint("UDDiamond", r.diamonds);
        setUDint("UDKey", r.keys);
        seen.clear();
        r.change();
        EXPECT_EQ(seen, r.reported);
    }
    WatchBalances(previous);
    EXPECT_STREQ(RewardName(Reward::country_arrival), "country arrival");
}

TEST_F(CurrencyTest, NegativeAmountsAreLogged) {
    eng::LogCapture log;
    IncDiamond(-1, Reward::spin);
    DecKey(-2);
    EXPECT_TRUE(log.contains("IncDiamond(-1): a negative amount"));
    EXPECT_TRUE(log.contains("DecKey(-2): a negative amount"));
}

TEST_F(CurrencyTest, CountryLevelTable) {
    // Indexed from 0 while countries count from 1, so country 4 reads last[3], which is 30.
    // Numbers outside 1 to 11 must give 0, the extremes of int included.
    const int last[] = {3, 10, 18, 30, 37, 48, 60, 70, 85, 105, 140};
    for (int c = 1; c <= 11; ++c) EXPECT_EQ(getCountryBunch(c), last[c - 1]) << c;
    for (int c : {0, 12, -1, INT_MIN, INT_MAX}) EXPECT_EQ(getCountryBunch(c), 0) << c;
}

TEST_F(CurrencyTest, EarnFlightLandsOnTheCounterWithTheGapAndCreditsNothing) {
    mrYMaxGap = 40;
    auto layer = eng::Layer::create();
    scene()->add_child(layer);
    auto box = node_at(*layer, {200, 300});
    auto button = node_at(*box, {10, 20});  // (210, 320) in the layer
    setUDint("UDDiamond", 500);

    // The 0.75 s fits five starts 0.15 s apart: the fifth leaves at 0.6 s and flies for 0.15 s.
    EXPECT_FLOAT_EQ(AddDiamondToPanel(layer.get(), button.get(), {375, 968}), 0.75f);
    auto flying = sprites(*layer, "LC_GiftDiamond.png");
    ASSERT_EQ(flying.size(), 5u);
    // Spread around the button's place in the layer, (210, 320): the first is at -30, +30 from it
    // and the third at +40, -40.
    const eng::Vec2 starts[] = {{180, 350}, {240, 350}, {250, 280}, {180, 300}, {240, 290}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(flying[i]->position(), starts[i]) << i;
        EXPECT_EQ(flying[i]->local_z(), 100);
        EXPECT_FALSE(flying[i]->children().empty()) << "each carries its trail";
    }
    run(0.1);
    EXPECT_NE(flying[0]->position(), starts[0]) << "the first diamond moves at once";
    EXPECT_EQ(flying[1]->position(), starts[1]) << "the second waits 0.15 s";
    run(0.52);  // 0.63 s: the fourth has landed, the fifth is on its way
    EXPECT_EQ(sprites(*layer, "LC_GiftDiamond.png").size(), 1u);
    // Only the last pointer is still good to follow here, as the four sprites before it have left
    // the layer.
    EXPECT_EQ(flying.back()->parent(), layer.get());
    run(0.2);
    EXPECT_TRUE(sprites(*layer, "LC_GiftDiamond.png").empty()) << "each removes itself on landing";
    // The flight is only a picture; the balance changes through IncDiamond and DecDiamond.
    EXPECT_EQ(GetDiamond(), 500);
}

TEST_F(CurrencyTest, SpendAndKeyFlightsGoWhereTheCallerSaysAndCreditNothing) {
    mrYMaxGap = 40;
    auto layer = eng::Layer::create();
    scene()->add_child(layer);
    auto item = node_at(*layer, {100, 200});
    setUDint("UDKey", 2);

    EXPECT_FLOAT_EQ(DecDiamondToPanel(layer.get(), item.get(), {375, 968}), 0.75f);
    // A spend flies the other way, from the counter to the item, and the gap is added to the
    // counter's height: 968 + 40 = 1008.
    for (eng::Sprite* d : sprites(*layer, "LC_GiftDiamond.png")) EXPECT_EQ(d->position(), eng::Vec2(375, 1008));
    EXPECT_FLOAT_EQ(AddKeyToPanel(layer.get(), item.get(), {58, 972}), 1.0f);
    auto keys = sprites(*layer, "LC_Key.png");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_FLOAT_EQ(keys[0]->scale(), 0.5f);
    EXPECT_EQ(keys[0]->local_z(), 1);
    run(0.9);
    // The key travels left from the item at x 100 to x 58, so at 0.9 s of its 1 s it must still be
    // to the right of 58.
    EXPECT_GT(keys[0]->position().x, 58.0f) << "still flying";
    EXPECT_EQ(keys[0]->parent(), layer.get());
    run(0.15);
    EXPECT_TRUE(sprites(*layer, "LC_Key.png").empty());
    EXPECT_TRUE(sprites(*layer, "LC_GiftDiamond.png").empty());
    EXPECT_EQ(GetKey(), 2);
}

// The returned time does not depend on whether anything was drawn, so a caller that waits for it
// keeps the same pace with a null layer or node.
TEST_F(CurrencyTest, FlightsWithoutALayerOrNodeAddNothingButKeepTheirTime) {
    auto layer = eng::Layer::create();
    scene()->add_child(layer);
    EXPECT_FLOAT_EQ(AddDiamondToPanel(nullptr, layer.get(), {0, 0}), 0.75f);
    EXPECT_FLOAT_EQ(DecDiamondToPanel(layer.get(), nullptr, {0, 0}), 0.75f);
    EXPECT_FLOAT_EQ(AddKeyToPanel(layer.get(), nullptr, {0, 0}), 1.0f);
    EXPECT_TRUE(layer->children().empty());
}

}  // namespace
