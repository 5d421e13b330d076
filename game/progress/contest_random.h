#pragma once
#include <cstdint>

namespace contest {

// The uniform 32-bit source of the contest's draws (the opponent's outfit, the score
// multipliers, the bend of a score flight): the running engine's entropy source, which tests
// and the headless runner seed, so a seeded script replays the same contest. Without an engine
// the device's entropy.
[[nodiscard]] std::uint32_t ContestRandom();

}  // namespace contest
