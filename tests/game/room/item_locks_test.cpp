// Item locks, prices and video unlocks, through the store they live in and the engine's local
// clock and random sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/services/local_clock.h"
#include "engine/services/memory_store.h"
#include "engine/services/random.h"
#include "game/room/theme_room.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "tests/game/screens/game_fixture.h"

namespace {

// A store that stands for a process killed after `budget` more writes: later ones are lost.
class KilledStore final : public eng::KeyValueStore {
public:
    explicit KilledStore(std::shared_ptr<eng::KeyValueStore> inner) : inner_(std::move(inner)) {}
    [[nodiscard]] std::optional<eng::StoreValue> get(std::string_view key) const override { return inner_->get(key); }
    void commit(std::span<const eng::StoreWrite> writes) override {
        if (budget == 0) return;
        if (budget > 0) --budget;
        inner_->commit(writes);
    }
    [[nodiscard]] std::vector<std::pair<std::string, eng::StoreValue>> entries() const override { return inner_->entries(); }
    int budget = -1;

private:
    std::shared_ptr<eng::KeyValueStore> inner_;
};

class ItemLocks : public GameFixture {
protected:
    // Fixes the date at the 5th of March and the theme at 4, which is why the store keys below
    // carry 4 as their first number.
    ItemLocks() {
        bare_engine();
        clock_ = std::make_shared<eng::FixedClock>(eng::LocalTime{2026, 3, 5, 10, 0, 0});
        engine().services().clock = clock_;
        RunningView = 4;
    }
    // The sum equals the number of locks only because a kind is 0 (free) or 1 (locked).
    [[nodiscard]] static int ones(const std::vector<int>& kinds) { return std::accumulate(kinds.begin(), kinds.end(), 0); }
    // An item of the category with the kind wanted (1..count-1), -1 when none.
    [[nodiscard]] static int item_of_kind(int category, int count, int kind) {
        // Starts at 1 because item 0 is the None thumb, which reads free whatever the layout
        // holds, so it would always match kind 0.
        for (int j = 1; j < count; ++j)
            if (ThemeRoom::getLockIndex(category, j, count) == kind) return j;
        return -1;
    }
    // The same object the engine's services hold, so setting it here moves the time the room code
    // sees.
    std::shared_ptr<eng::FixedClock> clock_;
};

// ceil(n / 1.8) ones, on both sides of every step of the ceiling, and really shuffled: two
// entropy seeds give two layouts, and over many categories every place is locked somewhere.
TEST_F(ItemLocks, LayoutLocksTheCeilingOfNOver1Point8) {
    struct Row {
        int n, ones;
    };
    int category = 0;
    for (const Row& r : {Row{1, 1}, Row{2, 2}, Row{3, 2}, Row{4, 3}, Row{9, 5}, Row{10, 6}, Row{11, 7}, Row{12, 7},
                         Row{18, 10}, Row{19, 11}}) {
        SCOPED_TRACE(r.n);
        const auto kinds = getRandomLock(category, std::vector<int>(static_cast<std::size_t>(r.n)));
        ASSERT_EQ(kinds.size(), static_cast<std::size_t>(r.n));
        EXPECT_EQ(ones(kinds), r.ones);
        EXPECT_TRUE(getUDbool(StoreKey("ValueSetPanel_%d_%d", 4, category)));
        for (int j = 0; j < r.n; ++j) EXPECT_EQ(getUDint(StoreKey("ValueSet_%d_%d_%d", 4, category, j)), kinds[static_cast<std::size_t>(j)]);
        ++category;
    }
    // n = 1: the one lock falls on the None thumb, which always reads free.
    EXPECT_EQ(ThemeRoom::getLockIndex(0, 0, 1), 0);

    std::vector<std::vector<int>> layouts;
    for (std::uint32_t seed : {1u, 2u}) {
        engine().services().random->set_entropy(std::make_unique<eng::SeededEntropy>(seed));
        layouts.push_back(getRandomLock(20 + static_cast<int>(seed), std::vector<int>(12)));
        EXPECT_EQ(ones(layouts.back()), 7);
    }
    EXPECT_NE(layouts[0], layouts[1]) << "two seeds, two layouts";
    std::vector<int> locked_at(12, 0);
    for (int c = 30; c < 50; ++c) {
        const auto kinds = getRandomLock(c, std::vector<int>(12));
        for (std::size_t j = 0; j < 12; ++j) locked_at[j] += kinds[j];
    }
    for (std::size_t j = 0; j < 12; ++j) {
        EXPECT_GT(locked_at[j], 0) << "place " << j << " never locked";
        EXPECT_LT(locked_at[j], 20) << "place " << j << " always locked";
    }
}

TEST_F(ItemLocks, DrawnOncePerThemeAndCategory) {
    const auto first = getRandomLock(3, std::vector<int>(12));
    // Both the twister and the entropy source are replaced, so a second draw would start from
    // different numbers and is unlikely to repeat the first layout.
    engine().services().random->seed_twister(99);
    engine().services().random->set_entropy(std::make_unique<eng::SeededEntropy>(1234));
    EXPECT_EQ(getRandomLock(3, std::vector<int>(12)), first) << "the stored layout, not a new draw";
    RunningView = 5;
    const auto western = getRandomLock(3, std::vector<int>(12));
    EXPECT_EQ(ones(western), 7);
    EXPECT_TRUE(getUDbool(StoreKey("ValueSetPanel_%d_%d", 5, 3)));
    // Flips one stored value of theme 5 (0 to 1, or 1 to 0). If the two themes shared keys, the
    // comparison for theme 4 below would fail.
    setUDint(StoreKey("ValueSet_%d_%d_%d", 5, 3, 4), 1 - western[4]);
    RunningView = 4;
    EXPECT_EQ(getRandomLock(3, std::vector<int>(12)), first) << "another theme's layout is its own";
}

// The layout and its drawn mark are one write: a process killed before it leaves none of it, and
// the next draws it in full; once written, all twelve values are there with the mark.
TEST_F(ItemLocks, ALayoutIsWrittenWholeOrDrawnAgain) {
    end_process();
    auto killed = std::make_shared<KilledStore>(store_);
    engine_ = std::make_unique<eng::Engine>([&] {
        eng::Services s;
        s.store = killed;
        s.random = std::make_shared<eng::RandomSources>(3u);
        return s;
    }());
    engine_->make_current();
    RunningView = 4;
    killed->budget = 0;  // the process dies before the layout's write
    (void)getRandomLock(2, std::vector<int>(12));
    EXPECT_TRUE(store_->entries().empty());
    killed->budget = 1;  // the next process: one write, the whole layout
    const auto kinds = getRandomLock(2, std::vector<int>(12));
    EXPECT_EQ(ones(kinds), 7) << "drawn again in full, not left mostly free";
    EXPECT_TRUE(getUDbool(StoreKey("ValueSetPanel_%d_%d", 4, 2)));
    for (int j = 0; j < 12; ++j) EXPECT_TRUE(store_->get(StoreKey("ValueSet_%d_%d_%d", 4, 2, j))) << j;
}

TEST_F(ItemLocks, LockIndexOutsideTheLayoutIsFree) {
    const auto kinds = getRandomLock(1, std::vector<int>(11));
    // 11 is the first index past the end and -1 lies before the start. Both read as free instead
    // of failing.
    for (int index : {0, 11, 12, 40, -1}) EXPECT_EQ(ThemeRoom::getLockIndex(1, index, 11), 0) << index;
    for (int j = 1; j < 11; ++j) EXPECT_EQ(ThemeRoom::getLockIndex(1, j, 11), kinds[static_cast<std::size_t>(j)]);
}

// The 72 prices, each reached once: for table place p a C-library draw r with r mod 72 = p is
// pinned (the seed found first), and the item drawn with it must cost the price at p.
TEST_F(ItemLocks, APriceIsDrawnOnceFromTheTableAndKeptAfterAPurchase) {
    const int prices[72] = {
        200,  500,  400,  600,  800,  250,  350,  504,  560,  570,  480,  930,   //
        980,  510,  920,  610,  950,  290,  370,  460,  550,  1570, 1430, 1310,  //
        1210, 1510, 1480, 1680, 1180, 1080, 1040, 1040, 540,  590,  1090, 390,   //
        1070, 970,  470,  670,  870,  930,  330,  1130, 1130, 520,  1120, 1110,  //
        1120, 540,  450,  660,  880,  200,  370,  470,  570,  580,  1400, 1300,  //
        1200, 1500, 1400, 1660, 1850, 1220, 1350, 1450, 1550, 1560, 1470, 1320,
    };
    // Locked items, as many as the table has places, across categories of theme 4.
    std::vector<std::pair<int, int>> locked;
    for (int c = 0; locked.size() < 72; ++c)
        for (int j = 1; j < 12 && locked.size() < 72; ++j)
            if (ThemeRoom::getLockIndex(c, j, 12) == 1) locked.emplace_back(c, j);
    for (int place = 0; place < 72; ++place) {
        std::uint64_t seed = 1;
        while (static_cast<std::uint32_t>(eng::CRandom(seed).next()) % 72 != static_cast<std::uint32_t>(place)) ++seed;
        engine().services().random->seed_crand(seed);
        const auto [c, j] = locked[static_cast<std::size_t>(place)];
        ThemeRoom::setLockPrice(c, j, 12);
        EXPECT_EQ(getUDint(StoreKey("LockPrice_%d_%d_%d", 4, c, j)), prices[place]) << "place " << place;
    }

    // Drawn once: not again on a second call, nor after a purchase; a free item keeps no price.
    const auto [c, locked_item] = locked.front();
    const int price = ThemeRoom::getLockPrice(c, locked_item);
    EXPECT_EQ(price, 200);
    engine().services().random->seed_crand(777);
    ThemeRoom::setLockPrice(c, locked_item, 12);
    EXPECT_EQ(ThemeRoom::getLockPrice(c, locked_item), price);
    ThemeRoom::setBought(c, locked_item);
    ThemeRoom::setLockPrice(c, locked_item, 12);
    EXPECT_EQ(ThemeRoom::getLockPrice(c, locked_item), price);
    EXPECT_TRUE(ThemeRoom::isUnlocked(c, locked_item));
    const int free = item_of_kind(c, 12, 0);
    ASSERT_GT(free, 0);
    ThemeRoom::setLockPrice(c, free, 12);
    EXPECT_EQ(ThemeRoom::getLockPrice(c, free), 0) << "a free item keeps no price";
    EXPECT_TRUE(getUDbool(StoreKey("IsSet_%d_LockPrice_%d_%d", 4, c, free)));
}

TEST_F(ItemLocks, AVideoUnlockLastsTheDayOfTheMonthItWasMadeOn) {
    struct Case {
        const char* what;
        eng::LocalTime asked;
        bool bought_too;
        bool owned;
    };
    const eng::LocalTime made{2026, 3, 5, 10, 0, 0};
    const Case cases[] = {
        {"same day, later", {2026, 3, 5, 23, 59, 0}, false, true},
        {"next day", {2026, 3, 6, 0, 0, 1}, false, false},
        {"same day a month later", {2026, 4, 5, 9, 0, 0}, false, true},
        {"next day, bought as well", {2026, 3, 6, 8, 0, 0}, true, true},
    };
    // One item per case, so flags left by one case can't affect the next.
    int item = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock_->set(made);
        ThemeRoom::setVideoUnlocked(3, item, true);
        ThemeRoom::setUnlocked(3, item, true);
        if (c.bought_too) ThemeRoom::setBought(3, item);
        // Only the day number is checked here, not month or year, which is why the 5th of April
        // still counts as the day of the unlock.
        EXPECT_EQ(getUDint(StoreKey("VideoTimer_%d_%d_%d_Day", 4, 3, item)), 5);
        clock_->set(c.asked);
        EXPECT_EQ(ThemeRoom::isUnlocked(3, item), c.owned);
        // Asking is what expires the unlock: the first isUnlocked call on another day clears both
        // flags.
        if (!c.owned) {
            EXPECT_FALSE(getUDbool(StoreKey("VideoUnlock_%d_%d_%d", 4, 3, item)));
            EXPECT_FALSE(getUDbool(StoreKey("LockPrice_Unlock_%d_%d_%d", 4, 3, item)));
        }
        EXPECT_EQ(ThemeRoom::isUnlocked(3, item), c.owned) << "asked again";
        ++item;
    }
    // An expired unlock renewed by a purchase stays owned for good.
    clock_->set({2026, 3, 9, 12, 0, 0});
    // Item 2 is the "next day" case, whose video flags have already been cleared, so only the
    // purchase can make it owned on the 10th.
    ThemeRoom::setBought(3, 2);
    clock_->set({2026, 3, 10, 12, 0, 0});
    EXPECT_TRUE(ThemeRoom::isUnlocked(3, 2));
}

}  // namespace
