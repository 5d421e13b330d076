/*
 * Both accessors look up the current engine on each call and return its service when the slot is
 * filled. Otherwise they return a function-local static and set a WarnedOnce flag, so the log says
 * it once. Nothing is cached, so an engine that becomes current later is used from the next call.
 */
#include "game/shell/game_services.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/null_audio.h"
#include "engine/services/random.h"
#include "engine/services/standard_services.h"
#include "game/shell/globals.h"

eng::AudioPlayer& GameAudio() {
    eng::Engine* engine = eng::Engine::current();
    if (engine && engine->services().audio) return *engine->services().audio;
    static eng::NullAudio fallback;
    if (!WarnedOnce.no_audio) ENG_WARN("Services", "no audio player installed: nothing plays");
    WarnedOnce.no_audio = true;
    return fallback;
}

eng::RandomSources& GameRandom() {
    eng::Engine* engine = eng::Engine::current();
    if (engine && engine->services().random) return *engine->services().random;
    // Built at the first miss and then kept: ResetGlobalsForTest clears the warning flag, not
    // these sources.
    static const std::shared_ptr<eng::RandomSources> fallback = eng::entropy_seeded_random();
    if (!WarnedOnce.no_random) ENG_WARN("Services", "no random sources installed: drawing from the device's entropy");
    WarnedOnce.no_random = true;
    return *fallback;
}
