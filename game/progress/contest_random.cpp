/*
 * Hands out the next number from the game's shared entropy source on every call.
 */
#include "game/progress/contest_random.h"

#include "engine/services/random.h"
#include "game/shell/game_services.h"

namespace contest {

std::uint32_t ContestRandom() {
    return GameRandom().entropy().next();
}

}  // namespace contest
