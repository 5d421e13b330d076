#pragma once
// The game's random sources and the one mapping from raw numbers to ranges that all game code
// uses. The standard distributions and std::shuffle are not used anywhere: their algorithms
// differ between library vendors, and a seeded test must give the same result everywhere.
#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <utility>

namespace eng {

// A generator in the style of the C library's rand(): next() gives 0..2147483647.
// Deterministic and identical everywhere: a splitmix64 state step, the top 31 bits of the
// mixed output. Every bit is usable, the lowest one included (callers use r % n and r & 1).
class CRandom {
public:
    static constexpr std::int32_t max_value = 2147483647;
    explicit CRandom(std::uint64_t seed = 1) : state_(seed) {}
    void seed(std::uint64_t seed) { state_ = seed; }
    [[nodiscard]] std::int32_t next();

private:
    std::uint64_t state_;
};

// Stands in for a random device. Usable as a uniform random bit generator of 32 bits.
class EntropySource {
public:
    using result_type = std::uint32_t;
    virtual ~EntropySource() = default;
    [[nodiscard]] virtual std::uint32_t next() = 0;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xffffffffu; }
    result_type operator()() { return next(); }
};

// The operating system's entropy (std::random_device).
class DeviceEntropy final : public EntropySource {
public:
    [[nodiscard]] std::uint32_t next() override { return device_(); }

private:
    std::random_device device_;
};

// A repeatable stand-in for tests and the headless runner.
class SeededEntropy final : public EntropySource {
public:
    explicit SeededEntropy(std::uint32_t seed) : twister_(seed) {}
    [[nodiscard]] std::uint32_t next() override { return static_cast<std::uint32_t>(twister_()); }

private:
    std::mt19937 twister_;
};

// The three sources the game draws from. Each can be reseeded or replaced.
class RandomSources {
public:
    // The twister starts from std::mt19937's default seed, the C-style source from 1, the
    // entropy source is the device one.
    RandomSources();
    // Everything seeded from one number (tests, the headless runner).
    explicit RandomSources(std::uint32_t seed);

    [[nodiscard]] std::mt19937& twister() { return twister_; }
    [[nodiscard]] CRandom& crand() { return crand_; }
    [[nodiscard]] EntropySource& entropy() { return *entropy_; }

    void seed_twister(std::uint32_t seed) { twister_.seed(seed); }
    void seed_crand(std::uint64_t seed) { crand_.seed(seed); }
    void set_entropy(std::unique_ptr<EntropySource> source);

private:
    std::mt19937 twister_;
    CRandom crand_;
    std::unique_ptr<EntropySource> entropy_;
};

// A uniform integer in [lo, hi] (both included; lo > hi gives lo) from a generator of full
// 32-bit words (std::mt19937, EntropySource). The mapping, fixed so results match on every
// standard library: n = hi - lo + 1; words at or above the largest multiple of n below 2^32
// are drawn again; the result is lo + word % n. n == 2^32 takes the word as it is.
template <class Engine>
[[nodiscard]] std::int64_t uniform_int(Engine& engine, std::int64_t lo, std::int64_t hi) {
    static_assert(Engine::min() == 0 && Engine::max() == 0xffffffffu, "needs a generator of 32-bit words");
    if (hi <= lo) return lo;
    // Unsigned arithmetic: hi - lo may not fit a signed 64-bit value.
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
    constexpr std::uint64_t words = std::uint64_t{1} << 32;
    if (span == 0 || span >= words)
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + static_cast<std::uint32_t>(engine()));
    const std::uint64_t limit = words - words % span;
    std::uint64_t word;
    do {
        word = static_cast<std::uint32_t>(engine());
    } while (word >= limit);
    return lo + static_cast<std::int64_t>(word % span);
}

// Fisher-Yates from the back: for i = n-1 down to 1, swap element i with element
// uniform_int(engine, 0, i).
template <class RandomIt, class Engine>
void shuffle(RandomIt first, RandomIt last, Engine& engine) {
    const auto n = static_cast<std::int64_t>(std::distance(first, last));
    for (std::int64_t i = n - 1; i > 0; --i) {
        using std::swap;
        swap(first[i], first[uniform_int(engine, 0, i)]);
    }
}

template <class Range, class Engine>
void shuffle(Range& range, Engine& engine) {
    eng::shuffle(std::begin(range), std::end(range), engine);
}

}  // namespace eng
