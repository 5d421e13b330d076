/*
 * Supplies raw 32-bit numbers from the current engine's entropy source, or from a lasting local
 * one without that service.
 */
#include "game/contest/contest_random.h"

#include "engine/core/engine.h"
#include "engine/services/random.h"

namespace contest {

std::uint32_t ContestRandom() {
    eng::Engine* engine = eng::Engine::current();
    if (engine && engine->services().random) return engine->services().random->entropy().next();
    static eng::DeviceEntropy fallback;
    return fallback.next();
}

}  // namespace contest
