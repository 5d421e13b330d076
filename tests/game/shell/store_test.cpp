/*
 * Checks the store key formatter and the typed getters and setters that sit over the store. The
 * key tests are plain string checks, with the captured log as a second output. The wrapper tests
 * go through the process-wide current engine: one builds an engine over an in-memory store, the
 * other demands that none exists.
 */
#include "game/shell/store.h"

#include "engine/core/engine.h"
#include "engine/services/audio_player.h"
#include "engine/services/memory_store.h"
#include "engine/services/random.h"
#include "game/shell/game_services.h"
#include "game/shell/globals.h"
#include "tests/game/shell/shell_fixture.h"

TEST(StoreKey, FormatsIntegerPatterns) {
    EXPECT_EQ(StoreKey("LockPrice_%d_%d_%d", 4, 2, 7), "LockPrice_4_2_7");
    EXPECT_EQ(StoreKey("LockPrice_%d_%d_%d", 1, 2, 7), "LockPrice_1_2_7");
    EXPECT_EQ(StoreKey("Is%dMainPanel%dUnlocked", 2, 13), "Is2MainPanel13Unlocked");
    EXPECT_EQ(StoreKey("DCTask%d", -1), "DCTask-1");
    EXPECT_EQ(StoreKey("Pct%d%%", 5), "Pct5%");
    EXPECT_EQ(StoreKey("UDDiamond"), "UDDiamond");
}

TEST(StoreKey, BadPatternsComeBackUnformattedWithALogLine) {
    // It holds no placeholder, so its length is all that can make it a bad pattern; a cut result
    // would differ from the 200 characters put in.
    const std::string long_pattern(200, 'k');
    struct Case {
        std::string pattern;
        std::string got;
    } cases[] = {
        {"A_%d_%d", StoreKey("A_%d_%d", 1)},
        {"B_%d", StoreKey("B_%d", 1, 2)},
        {"C_%s", StoreKey("C_%s", 1)},
        {"D_%x", StoreKey("D_%x", 1)},
        {long_pattern, StoreKey(long_pattern.c_str())},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.pattern);
    // Capture starts after the table above has been built, so only the line for the next call can
    // satisfy the check.
    eng::LogCapture log;
    (void)StoreKey("E_%n", 1);
    EXPECT_TRUE(log.contains("bad store key pattern \"E_%n\""));
}

TEST(StoreWrappers, RoundTripAndDefaults) {
    eng::Services services;
    // The test keeps its own reference to the store, so it can look at the raw entries behind the
    // wrappers.
    services.store = std::make_shared<eng::MemoryStore>();
    eng::Engine engine(services);
    EXPECT_FALSE(getUDbool("never"));
    EXPECT_EQ(getUDint("never"), 0);
    EXPECT_EQ(getUDfloat("never"), 0.0f);
    EXPECT_EQ(getUDstring("never"), "");
    EXPECT_TRUE(services.store->entries().empty());  // getters never write

    setUDbool("b", true);
    setUDint("i", -5);
    setUDfloat("f", 0.53f);
    setUDstring("s", "Player8862");
    EXPECT_TRUE(getUDbool("b"));
    EXPECT_EQ(getUDint("i"), -5);
    EXPECT_EQ(getUDfloat("f"), 0.53f);
    EXPECT_EQ(getUDstring("s"), "Player8862");
    // Key "s" holds a string here, so the integer getter finds no integer and gives 0.
    EXPECT_EQ(getUDint("s"), 0);  // another type reads as the default
}

// Without a running engine (or with its slots empty) every accessor gives its one fallback and
// says so once; writes are dropped.
TEST(StoreWrappers, NoEngineMeansTheFallbacksSaidOncePerProcess) {
    ResetGlobalsForTest();
    ASSERT_EQ(eng::Engine::current(), nullptr);
    eng::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        setUDbool("dropped", true);
        EXPECT_FALSE(getUDbool("dropped"));
        EXPECT_EQ(GameAudio().play_effect("tap_sound.mp3"), 0u);
        (void)GameRandom().twister()();
        (void)int(WhichModel);
    }
    // Two passes still give 3 lines: the write and the read share the store's one, and reading
    // WhichModel adds no fourth.
    EXPECT_EQ(log.lines().size(), 3u) << "store, audio and random: one line each";
    ResetGlobalsForTest();
}
