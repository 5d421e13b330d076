/*
 * Checks how complete_services fills a Services value: an empty slot gets a default built from the
 * setup's folder and optional seed, while a filled slot keeps the caller's object. Concrete types
 * are checked with dynamic_cast, since the slots expose interfaces. The seed is observed through
 * the first words the twister draws.
 */
#include <gtest/gtest.h>

#include "engine/services/file_system.h"
#include "engine/services/local_clock.h"
#include "engine/services/memory_store.h"
#include "engine/services/null_audio.h"
#include "engine/services/random.h"
#include "engine/services/sqlite_store.h"
#include "engine/services/standard_services.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

TEST(StandardServices, EmptySlotsGetTheStandardServicesAndChosenOnesStay) {
    testing::TempDir dir;
    const Services s = complete_services({}, {dir / "data", 5u});
    ASSERT_TRUE(s.files && s.store && s.audio && s.random && s.clock);
    EXPECT_EQ(s.files->writable_dir(), dir / "data");
    auto* sqlite = dynamic_cast<SqliteStore*>(s.store.get());
    ASSERT_NE(sqlite, nullptr);
    EXPECT_EQ(sqlite->file(), dir / "data" / "store.db");
    EXPECT_NE(dynamic_cast<NullAudio*>(s.audio.get()), nullptr);
    EXPECT_EQ(s.random->twister()(), RandomSources(5u).twister()()) << "seeded from the setup";
    EXPECT_FALSE(s.urls);
    EXPECT_FALSE(s.host);

    // Filled slots are compared by pointer below, so an equivalent replacement would fail too. The
    // setup names the temp folder itself while the chosen files use "mine".
    Services chosen;
    chosen.store = std::make_shared<MemoryStore>();
    chosen.files = std::make_shared<FileSystem>(dir / "mine");
    const Services kept = complete_services(chosen, {dir / "data"});
    EXPECT_EQ(kept.store, chosen.store);
    EXPECT_EQ(kept.files, chosen.files);
    EXPECT_FALSE(std::filesystem::exists(dir / "mine" / "store.db")) << "no file store opened beside a chosen one";
}

TEST(StandardServices, WithoutASeedEveryRunDrawsItsOwnNumbers) {
    testing::TempDir dir;
    // Joins two 32-bit words into one 64-bit value. Which call runs first is unspecified, which
    // does no harm while results are only tested for being unequal.
    auto two_draws = [](std::mt19937& t) { return (std::uint64_t{t()} << 32) | t(); };
    // The memory store keeps SQLite out of a test about seeds; the setup leaves the seed out.
    const Services a = complete_services({.store = std::make_shared<MemoryStore>()}, {dir / "a"});
    const Services b = complete_services({.store = std::make_shared<MemoryStore>()}, {dir / "b"});
    RandomSources fixed;  // the generator's default seed
    const std::uint64_t from_a = two_draws(a.random->twister());
    EXPECT_NE(from_a, two_draws(b.random->twister())) << "equal only by a 2^-64 chance";
    EXPECT_NE(from_a, two_draws(fixed.twister()));
}

}  // namespace
}  // namespace eng
