// The library the Java host loads, under a real JVM: a small Java host
// (java/GameHostMain.java.in) launches it, pays a reward from a second Java thread and
// answers the title screen's quit dialog; this test reads the host calls it prints and the
// store the game left in its writable directory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/sqlite_store.h"

namespace {

std::vector<std::string> run_java(const std::filesystem::path& data_home, std::string& transcript, int& status) {
    const std::string command = "XDG_DATA_HOME='" + data_home.string() + "' '" + JAVA_EXECUTABLE +
                                "' -Xcheck:jni -cp '" + JAVA_CLASSES + "' " + JAVA_MAIN_CLASS + " '" + GAME_LIBRARY +
                                "' 2>&1";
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
