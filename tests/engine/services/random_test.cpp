#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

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

// Hands out fixed words, to pin the redraw rule at the top of the word range.
struct ScriptedWords {
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xffffffffu; }
    std::vector<std::uint32_t> words;
    std::size_t next = 0;
    result_type operator()() { return words.at(next++); }
};

TEST(UniformInt, WordsAtOrAboveTheLastWholeMultipleAreDrawnAgain) {
    struct Case {
        std::int64_t lo, hi;
        std::vector<std::uint32_t> words;
        std::int64_t result;
        std::size_t used;
    };
    // For n = 6 the last whole multiple below 2^32 is 4294967292.
    const Case cases[] = {
        {1, 6, {4294967291u}, 6, 1},
        {1, 6, {4294967292u, 4294967295u, 7u}, 2, 3},
        {0, 9, {4294967290u, 4294967289u}, 9, 2},
        {-3, 3, {10u}, 0, 1},
    };
    for (const Case& c : cases) {
        ScriptedWords engine{c.words};
        EXPECT_EQ(uniform_int(engine, c.lo, c.hi), c.result) << c.lo << ".." << c.hi;
        EXPECT_EQ(engine.next, c.used);
    }
}

TEST(UniformInt, StaysInRangeAndCoversIt) {
    struct Case {
        std::int64_t lo, hi;
    };
    for (Case c : {Case{0, 0}, Case{1, 5}, Case{-3, 3}, Case{0, 0xffffffffLL}, Case{5, 2},
                   Case{INT64_MIN, INT64_MAX}, Case{-1, INT64_MAX}}) {
        std::mt19937 twister(7);
        std::int64_t low = c.hi, high = c.lo;
        for (int i = 0; i < 2000; ++i) {
            const std::int64_t v = uniform_int(twister, c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, std::max(c.lo, c.hi));
            low = std::min(low, v);
            high = std::max(high, v);
        }
        if (c.hi >= c.lo && static_cast<std::uint64_t>(c.hi) - static_cast<std::uint64_t>(c.lo) < 10) {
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
    // Our Fisher-Yates over std::mt19937(42): the same order on every standard library
    // (libstdc++'s std::shuffle gives 1 6 7 0 5 9 8 2 3 4 for the same seed).
    EXPECT_EQ(items, (std::vector<int>{1, 3, 9, 7, 6, 0, 8, 4, 5, 2}));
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
    // splitmix64 from state 1 first gives 0x910a2dec89025cc1; its top 31 bits lead.
    CRandom pinned(1);
    const std::array<std::int32_t, 4> first = {pinned.next(), pinned.next(), pinned.next(), pinned.next()};
    EXPECT_EQ(first, (std::array<std::int32_t, 4>{1216681718, 1601554128, 2085212535, 954254152}));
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
