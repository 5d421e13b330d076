/*
 * Looks up the running engine's clock on each call, else the system clock.
 */
#include "game/shell/local_time.h"

#include "engine/core/engine.h"

eng::LocalTime LocalNow() {
    eng::Engine* engine = eng::Engine::current();
    if (engine && engine->services().clock) return engine->services().clock->now();
    return eng::SystemClock().now();
}
