// The daily tasks and the spin wheel played by a headless script across local midnight.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/sqlite_store.h"
#include "tests/hosts/test_dir.h"

namespace {

namespace fs = std::filesystem;
using hosts::testing::read_file;
using hosts::testing::kBin;

// Each test runs the real headless program in a directory of its own and judges it by its exit
// code and the files its script wrote.
class DailyScript : public testing::Test {
protected:
    void SetUp() override { dir_ = hosts::testing::fresh_test_dir("daily_script"); }
    void TearDown() override { fs::remove_all(dir_); }

    // Changes into the test directory first, so the relative data, shots and output paths all land
    // there. The clock is set to two minutes before midnight on the 15th. Gives the program's exit
    // code, or -1 when there was no normal exit.
    int headless(const std::string& script) {
        // The unnamed stream closes at the end of this statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(dir_ / "walk.script") << script;
        const std::string line = "cd '" + dir_.string() + "' && " + (kBin / "dressup-headless").string() +
                                 " --device 640x1136 --data data --shots shots --script walk.script"
                                 " --time '2026-01-15 23:58:00' >out.txt 2>err.txt";
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string shot(const std::string& name) { return read_file(dir_ / "shots" / name); }

    fs::path dir_;
};

TEST_F(DailyScript, AClaimPaysOnceAndMidnightBringsNewTasksWithTheMarksCleared) {
    {
        // Today's rows are drawn already (tasks 0, 2, 4), and the first is done.
        fs::create_directories(dir_ / "data");
        // The inner block ends the handle's life before the program opens the same database.
        auto store = eng::SqliteStore::open(dir_ / "data" / "store.db");
        // Matches the day in the start time, so the program keeps the rows set here instead of
        // drawing new ones.
        store->set("CurrentDay", 15);
        store->set("Task1", 0);
        store->set("Task2", 2);
        store->set("Task3", 4);
        store->set("DCTask0", 8);
    }
    // The reward box of row 0 lies at (465, 622) on a design-shaped screen.
    ASSERT_EQ(headless("wait 3\n"
                       "tap-image MS_play.png\n"
                       "wait 3\n"
                       "open DailyTask\n"
                       "frames 1\n"
                       "store before.txt\n"
                       "tap 465 622\n"
                       "wait 1\n"
                       "tap 465 622\n"
                       "wait 1\n"
                       "store claimed.txt\n"
                       "tap-image Popup_Close.png\n"
                       "wait 1\n"
                       "time \"2026-01-16 00:00:05\"\n"
                       "open DailyTask\n"
                       "frames 1\n"
                       "store next-day.txt\n"
                       "tree tree.txt\n"),
              0)
        << read_file(dir_ / "err.txt");
    // A dump line reads key, type, value, split by tabs. The value is what follows the last tab
    // before the line's end: "CurrentDay", "int", "16" gives "16". An absent key gives "missing",
    // which std::stoi would reject by throwing.
    auto value = [](const std::string& dump, const std::string& key) {
        const auto at = dump.find(key + "\t");
        if (at == std::string::npos) return std::string("missing");
        const auto end = dump.find('\n', at);
        return dump.substr(dump.rfind('\t', end) + 1, end - dump.rfind('\t', end) - 1);
    };
    const std::string before = shot("before.txt"), claimed = shot("claimed.txt"), next = shot("next-day.txt");
    // The script tapped the reward box twice, so a rise of exactly 300 shows that the second tap
    // paid nothing.
    EXPECT_EQ(std::stoi(value(claimed, "UDDiamond")), std::stoi(value(before, "UDDiamond")) + 300);
    EXPECT_EQ(value(claimed, "IsDCClaimed0"), "true");
    // The script moved the clock to five seconds past midnight before opening the tasks again;
    // that opening must store the new day and clear both the claim mark and the progress.
    EXPECT_EQ(value(next, "CurrentDay"), "16");
    EXPECT_EQ(value(next, "IsDCClaimed0"), "false");
    EXPECT_EQ(value(next, "DCTask0"), "0");
    EXPECT_NE(shot("tree.txt").find("DC_TaskPanel.png"), std::string::npos);
}

TEST_F(DailyScript, TheWheelsFreeSpinIsOncePerDay) {
    // The waits add up to 30.5 s from 23:58, so the whole run stays on the 15th and the second
    // button is met on the same day as the free spin.
    ASSERT_EQ(headless("wait 3\n"
                       "tap-image MS_play.png\n"
                       "wait 3\n"
                       "open SpinPopup\n"
                       "wait 1\n"
                       "tap-image Spin_SpinBtn.png\n"
                       "wait 12.5\n"
                       "store spun.txt\n"
                       "tap-image Spin_VideoBtn.png\n"
                       "wait 11\n"
                       "calls calls.txt\n"),
              0)
        << read_file(dir_ / "err.txt");
    // The spin stores the day of the month it was taken on, here the 15 of the start time.
    EXPECT_NE(shot("spun.txt").find("LastDate\tint\t15\n"), std::string::npos) << shot("spun.txt");
    // The day's spin is spent: the video button offers the next one.
    EXPECT_NE(shot("calls.txt").find("ShowRewardAd"), std::string::npos) << shot("calls.txt");
}

}  // namespace
