/*
 * Drives the game through its host entries and checks what reaches the store, the globals, the
 * audio and the scene. A store is prepared by an earlier launch ended with end_process(), or by
 * writing to it directly, and the next launch has to load, repair or install from it. One helper
 * cuts the recorded writes down to those of the launch; another takes the loaded globals as one
 * comparable value. Where something must happen between building the app and launching it, a test
 * calls make_app() and the host entries itself instead of launch().
 */
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <ostream>

#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/services/random.h"
#include "engine/services/sqlite_store.h"
#include "game/shell/globals.h"
#include "game/shell/loading_screen.h"
#include "game/shell/store.h"
#include "tests/game/shell/shell_fixture.h"
#include "tests/support/unprivileged.h"

namespace {

using Writes = std::vector<std::pair<std::string, eng::StoreValue>>;

// What a first launch writes: the defaults and the flag in one commit (sorted by key), then
// "SpinCTR".
const Writes kFirstLaunch = {
    {"IsInstallFirst", true},
    {"ModelCTR", 0},
    {"MusicVolume", 1.0f},
    {"PlayerAvtar", 1},
    {"RunningCountry", 1},
    {"SoundVolume", 1.0f},
    {"UDDiamond", 2000},
    {"UDPlayerAvtar", 1},
    {"UDPlayerName", std::string("Player8862")},
    {"UDUnlockLevel", 1},
    {"SpinCTR", 0},
};

// The writes of the launch, up to its last one ("SpinCTR"); what the first scene writes after
// that is the title screen's. `commits`: how many commits they took.
Writes launch_writes(const RecordingStore& store, int* commits = nullptr) {
    Writes out;
    int last = 0, n = 0;
    for (const auto& w : store.writes()) {
        out.emplace_back(w.key, w.value);
        // A commit counts when its number differs from that of the write before, starting from 0,
        // so the writes of one commit must stand together and the numbers must not begin at 0. On
        // a first launch ten writes share a number and SpinCTR has another: n goes to 1, then 2.
        if (w.commit != last) ++n;
        last = w.commit;
        // The stop comes after the append, so SpinCTR itself is in the result. Without such a
        // write the loop returns everything recorded.
        if (w.key == "SpinCTR") break;
    }
    if (commits) *commits = n;
    return out;
}

// The globals the launch loads from the store.
struct Loaded {
    int level, avtar;
    std::string name;
    int country;
    float music, sound;
    // The initializers go by position and must follow the order of the members: swapping the two
    // volumes would still compile.
    static Loaded now() { return {WhichLevel, PlayerAvtar, PlayerName, RunningCountry, MusicVolume, SoundVolume}; }
    // Floats are compared exactly, so an expected volume has to be the very float that was stored,
    // such as 0.53f.
    bool operator==(const Loaded&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Loaded; otherwise a failed comparison prints raw bytes.
void PrintTo(const Loaded& l, std::ostream* os) {
    *os << "level " << l.level << ", avtar " << l.avtar << ", name \"" << l.name << "\", country " << l.country
        << ", music " << l.music << ", sound " << l.sound;
}

}  // namespace

TEST_F(ShellTest, FirstLaunchWritesTheDefaultsWithTheFlagInOneWriteThenLoadsThem) {
    launch();
    int commits = 0;
    EXPECT_EQ(launch_writes(*store_, &commits), kFirstLaunch);
    EXPECT_EQ(commits, 2) << "the install, then SpinCTR";
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Loaded::now(), (Loaded{1, 1, "Player8862", 1, 1.0f, 1.0f}));
    EXPECT_EQ(audio_->music_volume(), 1.0f);
    EXPECT_EQ(audio_->effects_volume(), 1.0f);
}

TEST_F(ShellTest, LaterLaunchLoadsTheStoreAndResetsOnlySpinCTR) {
    launch();
    // The values set here all differ from the defaults, so a launch that installed again would be
    // noticed.
    setUDint("UDDiamond", 35);
    setUDint("UDUnlockLevel", 42);
    setUDint("UDPlayerAvtar", 7);
    setUDstring("UDPlayerName", "Ana");
    setUDint("RunningCountry", 6);
    setUDfloat("MusicVolume", 0.0f);
    setUDfloat("SoundVolume", 0.53f);
    setUDint("SpinCTR", 4);
    end_process();

    launch();
    // The whole list is compared: defaults written again would stand before SpinCTR.
    EXPECT_EQ(launch_writes(*store_), (Writes{{"SpinCTR", 0}}));
    EXPECT_EQ(getUDint("UDDiamond"), 35);
    EXPECT_EQ(Loaded::now(), (Loaded{42, 7, "Ana", 6, 0.0f, 0.53f}));
    EXPECT_EQ(audio_->music_volume(), 0.0f);
    EXPECT_EQ(audio_->effects_volume(), 0.53f);
}

TEST_F(ShellTest, FirstInstallKilledBeforeItsWriteIsDoneAgainOnTheNextLaunch) {
    make_app();
    // The budget has to be set once make_app() has built the store and before the launch writes,
    // so the host entries are called one by one here.
    store_->write_budget = 0;  // the process dies before the install's one write
    app_->on_load();
    app_->on_surface_created(1080, 2340);
    // The flag and the defaults share one commit, so losing it leaves nothing. A flag stored
    // without its defaults would make the next launch skip the install.
    EXPECT_TRUE(memory_->entries().empty());
    end_process();

    launch();
    EXPECT_EQ(launch_writes(*store_), kFirstLaunch);
    EXPECT_TRUE(getUDbool("IsInstallFirst"));
    EXPECT_EQ(PlayerName, "Player8862");
}

// Each value back to its first-install value (the country to the one that holds the level); a
// negative balance to 0.
TEST_F(ShellTest, OutOfRangeStoredValuesAreRepairedAtLaunch) {
    // One bad entry and what the launch must leave under the same key.
    struct Bad {
        const char* key;
        eng::StoreValue value;
        eng::StoreValue repaired;
    };
    const Bad cases[] = {
        {"UDUnlockLevel", 0, 1},
        {"UDPlayerAvtar", 13, 1},
        {"RunningCountry", 12, 2},
        {"RunningCountry", -3, 2},
        {"RunningCountry", std::string("two"), 2},
        {"MusicVolume", 1.5f, 1.0f},
        {"SoundVolume", -0.1f, 1.0f},
        {"SoundVolume", std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {"UDPlayerAvtar", std::string("seven"), 1},  // another type reads as 0
        {"UDDiamond", -5, 0},
        {"UDKey", -3, 0},
    };
    // Entries in memory_ outlive end_process(), so each pass writes its good values again.
    // Otherwise a repair from the case before would carry over, such as country 1 after the level
    // case.
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.key);
        end_process();
        // With the flag set the launch loads instead of installing; an install would cover the bad
        // value with defaults.
        memory_->set_bool("IsInstallFirst", true);
        for (const char* key : {"UDUnlockLevel", "UDPlayerAvtar"}) memory_->set_int(key, 5);
        memory_->set_int("RunningCountry", 2);  // level 5 is in country 2
        for (const char* key : {"MusicVolume", "SoundVolume"}) memory_->set_float(key, 0.5f);
        memory_->set_string("UDPlayerName", "Pat");
        // Set last, so that it replaces the good value under the same key.
        memory_->set(c.key, c.value);
        eng::LogCapture log;
        launch();
        EXPECT_EQ(memory_->get(c.key), c.repaired);
        int warnings = 0;
        // The comparison adds 1 for a line that names the key, so this counts lines, not
        // occurrences.
        for (const std::string& line : log.lines()) warnings += line.find(c.key) != std::string::npos;
        // A value of another type is said by the store, then repaired.
        EXPECT_EQ(warnings, std::holds_alternative<std::string>(c.value) ? 2 : 1);
        // The others keep their stored values; the country follows a repaired level.
        const std::string key = c.key;
        // Level 0 is repaired to 1, which moves the country from 2 to 1. With a bad country the
        // level stays 5 and gives 2 again, so those cases need no branch here.
        EXPECT_EQ(Loaded::now(), (Loaded{key == "UDUnlockLevel" ? 1 : 5, key == "UDPlayerAvtar" ? 1 : 5, "Pat",
                                         key == "UDUnlockLevel" ? 1 : 2, key == "MusicVolume" ? 1.0f : 0.5f,
                                         key == "SoundVolume" ? 1.0f : 0.5f}));
    }
}

// The country is the one whose level range holds the stored level, whatever was stored with it.
TEST_F(ShellTest, TheStoredCountryFollowsTheStoredLevelAtLaunch) {
    struct Pair {
        int level;
        eng::StoreValue country;
        int loaded;  // the country of the level's range
        int lines;   // log lines naming RunningCountry
    };
    // Rows sit on both sides of range edges: 3 gives country 1 and 4 gives 2, 105 gives 10 and 106
    // gives 11. Even 2147483647 belongs to 11. A country that already matches logs nothing, a
    // changed one logs one line, and text logs two: the wrong type, then the repair.
    const Pair pairs[] = {
        {50, 1, 7, 1},  {3, 1, 1, 0},    {4, 1, 2, 1},   {105, 10, 10, 0},         {106, 10, 11, 1},
        {140, 11, 11, 0}, {141, 11, 11, 0}, {2147483647, 1, 11, 1}, {10, 5, 2, 1}, {60, 0, 7, 1},
        {18, std::string("abc"), 3, 2},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.level);
        end_process();
        memory_->set_bool("IsInstallFirst", true);
        memory_->set_int("UDUnlockLevel", p.level);
        memory_->set("RunningCountry", p.country);
        eng::LogCapture log;
        launch();
        // The level is the side that is kept as stored; the country gives way.
        EXPECT_EQ(WhichLevel, p.level);
        EXPECT_EQ(RunningCountry, p.loaded);
        // The corrected country must be in the store too, not just in the global.
        EXPECT_EQ(memory_->get_int("RunningCountry"), p.loaded);
        int lines = 0;
        for (const std::string& line : log.lines()) lines += line.find("RunningCountry") != std::string::npos;
        EXPECT_EQ(lines, p.lines);
    }
}

// A data folder the game can read but not write: the player's own values are played (not a
// first install in memory), new values last for the run, and the file is left as it was.
TEST_F(ShellTest, AReadOnlyStoreIsPlayedWithThePlayersOwnValues) {
    const auto data = dir_ / "data";
    std::filesystem::create_directories(data);
    const auto file = data / "store.db";
    {
        // The inner block lets go of the store before the file is read, so the bytes kept for
        // comparison are those of the finished database.
        auto store = eng::SqliteStore::open(file);
        store->set_bool("IsInstallFirst", true);
        store->set_int("UDDiamond", 777);
        store->set_int("UDUnlockLevel", 6);
        store->set_int("RunningCountry", 2);
        store->set_string("UDPlayerName", "Mira");
    }
    std::ifstream in(file, std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), {}};
    // The body below runs unprivileged and has to reach the file through this folder, so other
    // users must be able to enter it.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    // Without write permission on the folder, SQLite cannot create a journal beside the file
    // either.
    ASSERT_EQ(chmod(data.c_str(), 0555), 0);

    // Permission bits do not bind root, so the launch has to run without privileges for the file
    // to be read-only at all.
    EXPECT_TRUE(eng::testing::run_unprivileged([&] {
        eng::LogCapture log;
        launch(1080, 2340, eng::SqliteStore::open(file));
        EXPECT_EQ(getUDint("UDDiamond"), 777);
        EXPECT_EQ(WhichLevel, 6);
        EXPECT_EQ(RunningCountry, 2);
        EXPECT_EQ(PlayerName, "Mira");
        setUDint("UDDiamond", 800);
        EXPECT_EQ(getUDint("UDDiamond"), 800);
        int said = 0;
        for (const std::string& line : log.lines()) said += line.find("cannot be written") != std::string::npos;
        // One notice covers the run, although the launch resets SpinCTR and the diamonds are set
        // as well.
        EXPECT_EQ(said, 1);
    }));
    // Deleting the file later needs write permission on its folder.
    chmod(data.c_str(), 0755);
    std::ifstream again(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
}

TEST_F(ShellTest, BackgroundStopsTheLoopAndParksTheVolumesForegroundRestoresTheGlobals) {
    launch();
    auto ticks = std::make_shared<int>(0);
    // The counter is shared with the callback, which the scene holds and which can outlive the
    // locals of this function.
    app_->engine().running_scene()->schedule([ticks](float) { ++*ticks; }, 0.0f, 0, 0.0f, "count");
    app_->on_frame();
    const int before = *ticks;

    app_->on_background();
    EXPECT_FALSE(app_->engine().loop_running());
    // The parked volume is tiny but above zero, and the check wants this exact float.
    EXPECT_EQ(audio_->effects_volume(), 9.99999994e-9f);
    EXPECT_EQ(audio_->music_volume(), 9.99999994e-9f);
    EXPECT_TRUE(audio_->current_music().has_value());  // plays on, inaudibly
    app_->on_frame();
    app_->on_frame();
    EXPECT_EQ(*ticks, before);

    // Both globals change while the app is in the background, so a foreground that put back the
    // volumes from before parking would fail below.
    SoundVolume = 0.25f;  // the settings keep the globals current
    MusicVolume = 0.0f;
    app_->on_foreground();
    EXPECT_TRUE(app_->engine().loop_running());
    EXPECT_EQ(audio_->effects_volume(), 0.25f);
    EXPECT_EQ(audio_->music_volume(), 0.0f);
    app_->on_frame();
    EXPECT_GT(*ticks, before);
}

TEST_F(ShellTest, SecondHostEntryReplacesTheDelegateAndLaunchesOnce) {
    make_app();
    {
        eng::LogCapture log;
        app_->on_load();
        app_->on_load();
        ASSERT_EQ(log.lines().size(), 2u);  // one debug line per entry, under "main"
        // rfind with position 0 can match only at the start, so this tests the prefix.
        for (const std::string& line : log.lines()) EXPECT_EQ(line.rfind("main: ", 0), 0u) << line;
    }
    app_->on_surface_created(1080, 2340);
    EXPECT_TRUE(app_->launched());
    // With the first launch's writes cleared, a second launch would show itself by writing SpinCTR
    // again.
    store_->clear_writes();
    app_->on_surface_created(1080, 2160);  // the surface made again: no second launch
    EXPECT_TRUE(store_->written_keys().empty());
    EXPECT_EQ(app_->engine().frame_size(), eng::Size(1080, 2160));
}

TEST_F(ShellTest, WhichModelIsDrawnAtTheHostEntryFromTheEnginesTwister) {
    make_app();  // random sources seeded with 7
    // A twin generator with the same seed predicts the draw, which works only while WhichModel
    // takes the first number from its source.
    std::mt19937 same(7u);
    const auto expected = static_cast<int>(eng::uniform_int(same, 1, 5));
    app_->on_load();
    EXPECT_EQ(int(WhichModel), expected);
    app_->on_load();  // a second entry keeps it
    EXPECT_EQ(int(WhichModel), expected);
    // Picks a different model that is still within 1 to 5: 3 becomes 4, 5 becomes 1. A launch that
    // drew or loaded a model would overwrite it.
    WhichModel = expected % 5 + 1;  // the model chooser
    app_->on_surface_created(1080, 2340);
    EXPECT_EQ(int(WhichModel), expected % 5 + 1);  // never loaded from the store
}

TEST_F(ShellTest, HostTouchesInViewPixelsReachTheSceneInDesignPointsAndTheBackKeyToo) {
    launch(1080, 2340);
    auto scene = eng::Scene::create();
    // An empty scene replaces the first one, so the input meets just the listeners added here.
    app_->engine().replace_scene(scene);
    app_->on_frame();
    auto layer = eng::Layer::create();
    scene->add_child(layer);
    std::vector<std::pair<char, eng::Vec2>> seen;
    eng::TouchListener touches;
    touches.on_began = [&](const eng::Touch& t) {
        seen.emplace_back('d', t.location);
        return true;
    };
    touches.on_moved = [&](const eng::Touch& t) { seen.emplace_back('m', t.location); };
    touches.on_ended = [&](const eng::Touch& t) { seen.emplace_back('u', t.location); };
    touches.on_cancelled = [&](const eng::Touch& t) { seen.emplace_back('c', t.location); };
    layer->add_touch_listener(touches);
    std::vector<int> keys;
    layer->add_key_listener({nullptr, [&](int key) { keys.push_back(key); }});
    app_->on_frame();

    app_->on_touch(eng::HostTouchPhase::down, 0, 540.0f, 1170.0f);  // the middle of the screen
    app_->on_touch(eng::HostTouchPhase::move, 0, 0.0f, 2340.0f);    // bottom left
    app_->on_touch(eng::HostTouchPhase::up, 0, 1080.0f, 0.0f);      // top right
    // The second pointer ends in a cancel, which must reach on_cancelled and not on_ended.
    app_->on_touch(eng::HostTouchPhase::down, 1, 270.0f, 585.0f);
    app_->on_touch(eng::HostTouchPhase::cancel, 1, 270.0f, 585.0f);
    app_->on_back_key();
    // The design is 640 by 1136 points with y upwards, so x is px * 640 / 1080 and y is (2340 -
    // py) * 1136 / 2340. The touch at 270, 585 gives 160 and 1755 * 1136 / 2340 = 852.
    const std::vector<std::pair<char, eng::Vec2>> expected = {
        {'d', {320, 568}}, {'m', {0, 0}}, {'u', {640, 1136}}, {'d', {160, 852}}, {'c', {160, 852}}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(keys, std::vector<int>{eng::kKeyBack});
}

TEST_F(ShellTest, ResetGlobalsForTestRestoresTheLoadTimeState) {
    // On this screen the fit moves mrYscale and mrYMaxGap away from 1 and 0, so the checks on them
    // below prove a reset.
    launch(1080, 2340);
    WhichLevel = 9;
    ViewItemApply[1][12] = true;
    OpponentNameList.pop_back();
    MUnLockIndex.clear();
    InterstitialCTR = 3;
    LoadingScreen::SceneToReplace = 25;
    LoadingScreen::RIsAsShow = false;
    WarnedOnce.no_audio = true;
    ResetGlobalsForTest();
    EXPECT_EQ(LoadingScreen::SceneToReplace, 0);
    EXPECT_TRUE(LoadingScreen::RIsAsShow);
    EXPECT_FALSE(WarnedOnce.no_audio);
    // The name is empty, not Player8862, because this is the state before a launch reads the
    // store.
    EXPECT_EQ(Loaded::now(), (Loaded{1, 1, "", 1, 1.0f, 1.0f}));
    EXPECT_EQ(mrYscale, 1.0f);
    EXPECT_EQ(mrYMaxGap, 0.0f);
    EXPECT_FALSE(ViewItemApply[1][12]);
    EXPECT_EQ(DUnLockIndex, (std::vector<int>{16, 51}));
    EXPECT_EQ(MUnLockIndex, (std::vector<int>{2, 31, 40, 4}));
    EXPECT_EQ(InterstitialCTR, 0);
    // The count shows that the popped name is back, and the assert stops the test before an empty
    // list is indexed.
    ASSERT_EQ(OpponentNameList.size(), 22u);
    EXPECT_EQ(OpponentNameList[0], "Player1992");
    // Sorting a copy leaves the global list in its order. Equal names become neighbours, so
    // adjacent_find reaching the end means that no name is listed twice.
    std::vector<std::string> names = OpponentNameList;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}
