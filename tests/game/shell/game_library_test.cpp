// The library the Java host loads, under a real JVM: a small Java host
// (java/GameHostMain.java.in) launches it, pays a reward from a second Java thread and
// answers the title screen's quit dialog; this test reads the host calls it prints, the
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

#include "engine/graphics/bitmap.h"
#include "engine/host/in_process_host.h"
#include "engine/services/file_system.h"
#include "engine/services/sqlite_store.h"
#include "engine/services/standard_services.h"
#include "game/shell/game_app.h"
#include "hosts/common/frame.h"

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
// frame without a picture (the Java host hands its buffer over after it), then one picture a frame.
eng::Bitmap headless_frame(const std::filesystem::path& data_dir) {
    auto files = std::make_shared<eng::FileSystem>(data_dir);
    files->append_search_path(ART_PACK_DIR);
    eng::Services chosen;
    chosen.files = files;
    chosen.host = std::make_shared<eng::InProcessHost>();
    GameApp app(eng::complete_services(std::move(chosen)));
    app.on_load();
    app.on_surface_created(kWidth, kHeight);
    app.on_frame();
    eng::Bitmap picture;
    for (int i = 1; i < kFrames; ++i) {
        app.on_frame();
        hosts::render_frame(app.engine(), kWidth, kHeight, picture);
    }
    return picture;
}

long count(const std::vector<std::string>& calls, const std::string& call) {
    return std::count(calls.begin(), calls.end(), call);
}

}  // namespace

TEST(GameLibrary, AHostThatNamesItsFoldersShowsTheFramesPlaysTheSoundsAndEndsOnExit) {
    const auto root = std::filesystem::temp_directory_path() / ("game_library_phone_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    const auto writable = root / "files", pixels_file = root / "frame.raw";
    std::string transcript;
    int status = -1;
    const std::vector<std::string> calls =
        run_java(root / "xdg", transcript, status,
                 " '" + writable.string() + "' '" + ART_PACK_DIR + "' '" + pixels_file.string() + "' " +
                     std::to_string(kWidth) + " " + std::to_string(kHeight) + " " + std::to_string(kFrames));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << transcript;
    ASSERT_NE(transcript.find("DONE"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("WARNING"), std::string::npos) << transcript;

    // The picture: nothing drawn without a (direct) buffer, then the frames, as in the headless runner.
    EXPECT_NE(transcript.find("UNDRAWN 0"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("\nDRAWN 0\n"), std::string::npos) << transcript;
    std::ifstream in(pixels_file, std::ios::binary);
    const std::vector<char> shown((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const eng::Bitmap expected = headless_frame(root / "headless");
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    EXPECT_EQ(std::memcmp(shown.data(), expected.data(), shown.size()), 0) << "the host's picture differs";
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

    // The sounds, found in the asset folder, with their arguments; the background parks both volumes.
    const std::string music = std::string("AppActivity.playMusic ") + ART_PACK_DIR + "/BgMusic.mp3|true";
    EXPECT_EQ(count(calls, music), 1) << transcript;
    EXPECT_GE(count(calls, "AppActivity.setMusicVolume 1.0E-8"), 1) << transcript;
    EXPECT_GE(count(calls, "AppActivity.setEffectsVolume 1.0E-8"), 1) << transcript;

    // Exit: the host hears it once; later frames draw nothing and the back key opens no dialog.
    EXPECT_EQ(count(calls, "AppActivity.gameDidExit"), 1) << transcript;
    EXPECT_EQ(calls.back(), "AppActivity.gameDidExit") << transcript;
    EXPECT_EQ(count(calls, "Alert.showNativeAlert Exit||Exit|Keep Playing"), 1) << transcript;
    EXPECT_NE(transcript.find("AFTER EXIT 0"), std::string::npos) << transcript;
    std::filesystem::remove_all(root);
}
