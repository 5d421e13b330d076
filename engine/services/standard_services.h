#pragma once
// The one place that assembles a run's services, for every host (the phone library, the
// desktop window, the headless runner) and every test. The caller fills the slots it has a
// choice for; complete_services gives every slot left empty its standard service:
//
//   files    a FileSystem writing to setup.data_dir (its default directory when empty)
//   store    the SQLite store "store.db" in the writable directory
//   audio    NullAudio: volumes kept, nothing played
//   random   every source seeded from setup.seed; without a seed from the device's entropy,
//            so each process draws its own model, roulettes and outfits
//   clock    the system clock
//   urls, host   left empty: only the host knows how to open a page or call its classes
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/services.h"

namespace eng {

class RandomSources;

struct ServiceSetup {
    std::filesystem::path data_dir = {};     // empty: FileSystem::default_writable_dir()
    std::optional<std::uint32_t> seed = {};  // every random source; none: the device's entropy
};

[[nodiscard]] Services complete_services(Services chosen, const ServiceSetup& setup = {});

// Random sources as a process without a seed gets them: the twister and the C-style source
// seeded from the device's entropy, which stays their entropy source.
[[nodiscard]] std::shared_ptr<RandomSources> entropy_seeded_random();

}  // namespace eng
