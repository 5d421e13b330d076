// The library the Java host loads, under a real JVM: a small Java host
// (java/GameHostMain.java.in) launches it, pays a reward from a second Java thread, taps
// through the settings dialog while going to the background and back, and answers the title
// screen's quit dialog; this test reads the host calls it prints (the sounds among them), the
// pictures it was handed and the store the game left in its writable directory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/sprite.h"
#include "engine/host/in_process_host.h"
#include "engine/services/file_system.h"
#include "engine/services/sqlite_store.h"
#include "engine/services/standard_services.h"
#include "game/dialogs/setting_popup.h"
#include "game/shell/game_app.h"
#include "game/shell/main_screen.h"
#include "hosts/common/frame.h"
#include "tests/support/picture_compare.h"

namespace {

std::vector<std::string> run_java(const std::filesystem::path& data_home, std::string& transcript, int& status,
                                  const std::string& more_args = "") {
    const std::string command = "XDG_DATA_HOME='" + data_home.string() + "' '" + JAVA_EXECUTABLE +
                                "' -Xcheck:jni -cp '" + JAVA_CLASSES + "' " + JAVA_MAIN_CLASS + " '" + GAME_LIBRARY +
                                "'" + more_args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) transcript.append(buffer, n);
    status = pclose(pipe);
    std::vector<std::string> calls;
    std::istringstream in(transcript);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("HOSTCALL ", 0) == 0) calls.push_back(line.substr(9));
    return calls;
}

}  // namespace

TEST(GameLibrary, TheJavaHostLaunchesTheGameAndItsCallbacksReachTheStore) {
    const auto home = std::filesystem::temp_directory_path() / ("game_library_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    std::string transcript;
    int status = -1;
    const std::vector<std::string> calls = run_java(home, transcript, status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << transcript;
    ASSERT_NE(transcript.find("DONE"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("WARNING"), std::string::npos) << transcript;

    auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    const auto alert = at("Alert.showNativeAlert Exit||Exit|Keep Playing");
    ASSERT_LT(alert, static_cast<long>(calls.size())) << transcript;
    EXPECT_EQ(calls[alert - 1], "AdActivity.HideBanner");
    EXPECT_NE(std::find(calls.begin() + alert, calls.end(), "AdActivity.ShowBanner"), calls.end()) << transcript;

    {
        auto store = eng::SqliteStore::open(home / "dressup" / "store.db");
        ASSERT_TRUE(store->persistent());
        EXPECT_TRUE(store->get_bool("IsInstallFirst"));
        EXPECT_EQ(store->get_int("UDDiamond"), 2000);
        EXPECT_TRUE(store->get_bool("OneDayVideo"));
        EXPECT_FALSE(store->get("LockPrice_Unlock_1_0_3").has_value());
    }
    std::filesystem::remove_all(home);
}

namespace {

constexpr int kWidth = 360, kHeight = 780, kFrames = 180;

// The same launch in this process, drawn as the headless runner draws its shots: the first
// frame without a picture (the Java host hands its buffer over after it), then one picture a
// frame. It then finds, as view pixels, where the Java host taps: the title screen's settings
// button, and the close button of the dialog that tap opens.
struct HeadlessLaunch {
    eng::Bitmap picture;
    eng::Vec2 settings{-1, -1}, close{-1, -1};
};

eng::Vec2 view_pixels(const eng::Engine& engine, const eng::Node* node) {
    if (!node) return {-1, -1};
    const eng::Size s = node->content_size();
    const eng::Vec2 p = node->to_world_space({s.width / 2, s.height / 2});
    const eng::Vec2 top_left = engine.view_to_design({0, 0});
    const eng::Vec2 bottom_right = engine.view_to_design({kWidth, kHeight});
    return {(p.x - top_left.x) / (bottom_right.x - top_left.x) * kWidth,
            (p.y - top_left.y) / (bottom_right.y - top_left.y) * kHeight};
}

HeadlessLaunch headless_launch(const std::filesystem::path& data_dir) {
    auto files = std::make_shared<eng::FileSystem>(data_dir);
    files->append_search_path(ART_PACK_DIR);
    eng::Services chosen;
    chosen.files = files;
    chosen.host = std::make_shared<eng::InProcessHost>();
    GameApp app(eng::complete_services(std::move(chosen)));
    app.on_load();
    app.on_surface_created(kWidth, kHeight);
    app.on_frame();
    HeadlessLaunch launch;
    for (int i = 1; i < kFrames; ++i) {
        app.on_frame();
        hosts::render_frame(app.engine(), kWidth, kHeight, launch.picture);
    }
    auto root = [&]() -> eng::Node* {
        const eng::Scene* scene = app.engine().running_scene();
        return scene && !scene->children().empty() ? scene->children().front().get() : nullptr;
    };
    const auto* title = dynamic_cast<const MainScreen*>(root());
    if (!title) return launch;
    launch.settings = view_pixels(app.engine(), title->SettingsButton());
    app.on_touch(eng::HostTouchPhase::down, 0, launch.settings.x, launch.settings.y);
    app.on_touch(eng::HostTouchPhase::up, 0, launch.settings.x, launch.settings.y);
    for (int i = 0; i < 120; ++i) app.on_frame();
    const auto* popup = dynamic_cast<const SettingPopup*>(root()->child_by_name("SettingPopup"));
    launch.close = view_pixels(app.engine(), popup ? popup->CloseButton() : nullptr);
    return launch;
}

long count(const std::vector<std::string>& calls, const std::string& call) {
    return std::count(calls.begin(), calls.end(), call);
}

std::string pixels_arg(eng::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// The first of `expected` that does not follow the ones before it in `calls`; empty when all do.
std::string first_out_of_order(const std::vector<std::string>& calls, const std::vector<std::string>& expected) {
    auto at = calls.begin();
    for (const auto& line : expected) {
        at = std::find(at, calls.end(), line);
        if (at == calls.end()) return line;
        ++at;
    }
    return {};
}

// The calls the host received between two of its own steps.
std::vector<std::string> between(const std::vector<std::string>& calls, const std::string& from, const std::string& to) {
    auto begin = std::find(calls.begin(), calls.end(), from);
    if (begin != calls.end()) ++begin;
    return {begin, std::find(begin, calls.end(), to)};
}

}  // namespace

TEST(GameLibrary, AHostThatNamesItsFoldersShowsTheFramesPlaysTheSoundsAndEndsOnExit) {
    const auto root = std::filesystem::temp_directory_path() / ("game_library_phone_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    const auto writable = root / "files", pixels_file = root / "frame.raw";
    const HeadlessLaunch headless = headless_launch(root / "headless");
    ASSERT_GE(headless.settings.x, 0) << "no title screen to tap";
    ASSERT_GE(headless.close.x, 0) << "the settings tap opened no dialog";
    std::string transcript;
    int status = -1;
    const std::vector<std::string> calls =
        run_java(root / "xdg", transcript, status,
                 " '" + writable.string() + "' '" + ART_PACK_DIR + "' '" + pixels_file.string() + "' " +
                     std::to_string(kWidth) + " " + std::to_string(kHeight) + " " + std::to_string(kFrames) + " " +
                     pixels_arg(headless.settings) + " " + pixels_arg(headless.close));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << transcript;
    ASSERT_NE(transcript.find("DONE"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("WARNING"), std::string::npos) << transcript;

    // The picture: nothing drawn without a (direct) buffer, then the frames, as in the headless runner.
    EXPECT_NE(transcript.find("UNDRAWN 0"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("\nDRAWN 0\n"), std::string::npos) << transcript;
    std::ifstream in(pixels_file, std::ios::binary);
    const std::vector<char> shown((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const eng::Bitmap& expected = headless.picture;
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    // The host's picture is kept up to date where the frames changed: the same as a full
    // redraw but for the kept scaled copies' rounding.
    const auto diff = eng::testing::compare_pictures(reinterpret_cast<const std::uint32_t*>(shown.data()), expected.data(),
                                                     static_cast<std::size_t>(kWidth) * kHeight);
    EXPECT_LE(diff.worst, eng::testing::kKeptCopyRounding) << "the host's picture differs";
    EXPECT_LT(diff.differing, static_cast<std::size_t>(kWidth) * kHeight / 100) << "more than edge pixels differ";
    EXPECT_NE(transcript.find("REFUSED 0"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("TURNED 1 ff"), std::string::npos) << "an opaque pixel first\n" << transcript;

    // The folders: the store where the host said, nothing in the fallback folder or the late one.
    {
        auto store = eng::SqliteStore::open(writable / "store.db");
        ASSERT_TRUE(store->persistent());
        EXPECT_TRUE(store->get_bool("IsInstallFirst"));
    }
    EXPECT_FALSE(std::filesystem::exists(root / "xdg" / "dressup"));
    EXPECT_FALSE(std::filesystem::exists("/too/late"));

    // The sounds, found in the asset folder, with their arguments, in the order the host drove
    // the game: the settings tap and the dialog's entrance play effects, the dialog pauses them
    // once faded in and resumes them on closing; the background only parks both volumes (the
    // music plays on inaudibly) and draws nothing, and the return restores both.
    const auto effect = [](const char* file) {
        return std::string("AppActivity.playEffect ") + ART_PACK_DIR + "/" + file + "|false|1.0|0.0|1.0";
    };
    const std::string music = std::string("AppActivity.playMusic ") + ART_PACK_DIR + "/BgMusic.mp3|true";
    EXPECT_EQ(first_out_of_order(calls, {music, "host tap settings", effect("tap_sound.mp3"), effect("pop up open.mp3"),
                                         "AppActivity.pauseAllEffects", "host nativeBackground",
                                         "host nativeForeground", "AppActivity.setEffectsVolume 1.0",
                                         "AppActivity.setMusicVolume 1.0", "host tap close", effect("tap_sound.mp3"),
                                         "AppActivity.resumeAllEffects", "AppActivity.gameDidExit"}),
              "")
        << transcript;
    EXPECT_EQ(between(calls, "host nativeBackground", "host nativeForeground"),
              (std::vector<std::string>{"AppActivity.setEffectsVolume 1.0E-8", "AppActivity.setMusicVolume 1.0E-8"}))
        << transcript;
    EXPECT_NE(transcript.find("IN BACKGROUND 0"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("BACK 0"), std::string::npos) << "the dialog's glow moves again\n" << transcript;
    EXPECT_EQ(count(calls, music), 1) << transcript;
    EXPECT_EQ(count(calls, "AppActivity.pauseAllEffects"), 1) << transcript;
    EXPECT_EQ(count(calls, "AppActivity.resumeAllEffects"), 1) << transcript;
    // Nothing in the game stops the music or the effects: after gameDidExit the host's player
    // ends with its activity.
    EXPECT_EQ(count(calls, "AppActivity.stopMusic"), 0) << transcript;
    EXPECT_EQ(count(calls, "AppActivity.stopAllEffects"), 0) << transcript;

    // Exit: the host hears it once; later frames draw nothing and the back key opens no dialog.
    EXPECT_EQ(count(calls, "AppActivity.gameDidExit"), 1) << transcript;
    EXPECT_EQ(calls.back(), "AppActivity.gameDidExit") << transcript;
    EXPECT_EQ(count(calls, "Alert.showNativeAlert Exit||Exit|Keep Playing"), 1) << transcript;
    EXPECT_NE(transcript.find("AFTER EXIT 0"), std::string::npos) << transcript;
    std::filesystem::remove_all(root);
}
