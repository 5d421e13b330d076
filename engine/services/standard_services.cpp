/*
 * Fills the service slots the caller left empty, in an order that lets a later default draw on an
 * earlier one.
 */
#include "engine/services/standard_services.h"

#include "engine/services/file_system.h"
#include "engine/services/local_clock.h"
#include "engine/services/null_audio.h"
#include "engine/services/random.h"
#include "engine/services/sqlite_store.h"

namespace eng {

std::shared_ptr<RandomSources> entropy_seeded_random() {
    auto random = std::make_shared<RandomSources>();
    // Each generator gets its own draw from the entropy source, so the two seeds are not one value
    // used twice.
    random->seed_twister(random->entropy().next());
    random->seed_crand(random->entropy().next());
    return random;
}

Services complete_services(Services chosen, const ServiceSetup& setup) {
    if (!chosen.files)
        chosen.files = setup.data_dir.empty() ? std::make_shared<FileSystem>() : std::make_shared<FileSystem>(setup.data_dir);
    // Needs the files slot filled first: the path comes from whichever file system is in use, the
    // caller's or the default.
    if (!chosen.store) chosen.store = SqliteStore::open(chosen.files->writable_dir() / "store.db");
    if (!chosen.audio) chosen.audio = std::make_shared<NullAudio>();
    // Only the presence of a seed is tested, so a seed of 0 still gives a seeded run.
    if (!chosen.random) chosen.random = setup.seed ? std::make_shared<RandomSources>(*setup.seed) : entropy_seeded_random();
    if (!chosen.clock) chosen.clock = std::make_shared<SystemClock>();
    return chosen;
}

}  // namespace eng
