/*
 * Steps the C-style generator and sets up the three sources.
 */
#include "engine/services/random.h"

namespace eng {

std::int32_t CRandom::next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<std::int32_t>(z >> 33);
}

RandomSources::RandomSources() : entropy_(std::make_unique<DeviceEntropy>()) {}

// The XOR keeps the entropy words from repeating the twister's, as both use std::mt19937.
RandomSources::RandomSources(std::uint32_t seed)
    : twister_(seed), crand_(seed), entropy_(std::make_unique<SeededEntropy>(seed ^ 0x5eedu)) {}

void RandomSources::set_entropy(std::unique_ptr<EntropySource> source) {
    // Null is ignored, because entropy() dereferences the pointer.
    if (source) entropy_ = std::move(source);
}

}  // namespace eng
