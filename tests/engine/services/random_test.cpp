#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>

#include "engine/services/random.h"

namespace eng {
namespace {

// The mapping is ours, so these figures are the same on every standard library. A change
// of them changes every seeded game outcome: it must be deliberate.
TEST(UniformInt, SeededDrawsAreFixedNumbers) {
    std::mt19937 twister(42);
    std::array<std::int64_t, 8> draws{};
    for (auto& d : draws) d = uniform_int(twister, 1, 6);
    // std::mt19937(42) gives 1608637542, 3421126067, 4083286876, 787846414, 3143890026,
    // 3348747335, 2571218620, 2563451924: each word % 6 + 1.
    EXPECT_EQ(draws, (std::array<std::int64_t, 8>{1, 6, 5, 5, 1, 6, 5, 3}));
}

TEST(UniformInt, StaysInRangeAndCoversIt) {
    struct Case {
        std::int64_t lo, hi;
    };
    for (Case c : {Case{0, 0}, Case{1, 5}, Case{-3, 3}, Case{0, 0xffffffffLL}, Case{5, 2}}) {
        std::mt19937 twister(7);
        std::int64_t low = c.hi, high = c.lo;
        for (int i = 0; i < 2000; ++i) {
            const std::int64_t v = uniform_int(twister, c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, std::max(c.lo, c.hi));
            low = std::min(low, v);
            high = std::max(high, v);
        }
        if (c.hi - c.lo < 10 && c.hi >= c.lo) {
            EXPECT_EQ(low, c.lo);
            EXPECT_EQ(high, c.hi);
        }
    }
}

TEST(Shuffle, IsAFixedPermutationForASeed) {
    std::vector<int> items(10);
    std::iota(items.begin(), items.end(), 0);
    std::mt19937 twister(42);
    shuffle(items, twister);
    std::vector<int> again(10);
    std::iota(again.begin(), again.end(), 0);
    std::mt19937 same(42);
    shuffle(again.begin(), again.end(), same);
    EXPECT_EQ(items, again);
    EXPECT_TRUE(std::is_permutation(items.begin(), items.end(), again.begin()));
    EXPECT_NE(items, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(CRandom, GivesThirtyOneBitValuesWithUsableLowBits) {
    CRandom source(1);
    int odd = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::int32_t r = source.next();
        ASSERT_GE(r, 0);
        odd += r & 1;
    }
    EXPECT_NEAR(odd, 5000, 300);
    CRandom a(99), b(99);
    EXPECT_EQ(a.next(), b.next());
}

TEST(RandomSources, TheThreeSourcesAreDistinctAndReplaceable) {
    RandomSources sources(5);
    RandomSources same(5);
    EXPECT_EQ(sources.twister()(), same.twister()());
    EXPECT_EQ(sources.crand().next(), same.crand().next());
    EXPECT_EQ(sources.entropy()(), same.entropy()());

    sources.set_entropy(std::make_unique<SeededEntropy>(123));
    SeededEntropy expected(123);
    EXPECT_EQ(uniform_int(sources.entropy(), 1, 100), uniform_int(expected, 1, 100));
    sources.seed_twister(42);
    EXPECT_EQ(sources.twister()(), 1608637542u);
}

}  // namespace
}  // namespace eng
