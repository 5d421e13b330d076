// The host programs as a user runs them: scripts through the headless runner, and the desktop
// window under a virtual X server compared with the headless frame.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/graphics/image_io.h"
#include "tests/hosts/test_dir.h"

namespace {
namespace fs = std::filesystem;
using hosts::testing::read_file;
using hosts::testing::kBin;

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class HostRun : public testing::Test {
protected:
    void SetUp() override {
        dir_ = hosts::testing::fresh_test_dir("host_run");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs a shell command line in the test folder; the exit status (-1 when it did not exit).
    int shell(const std::string& line) {
        const int status = std::system(("cd '" + dir_.string() + "' && " + line + " >out.txt 2>err.txt").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int headless(const std::string& script, const std::string& args = "") {
        std::ofstream(dir_ / "walk.script") << script;
        return shell((kBin / "dressup-headless").string() + " --data data --shots shots --script walk.script " + args);
    }
    std::string file(const std::string& name) { return read_file(dir_ / name); }
    std::string output(const std::string& name) { return read_file(dir_ / "shots" / name); }

    fs::path dir_;
};

struct Broken {
    const char* script;
    const char* message;
};

TEST_F(HostRun, BadScriptsStopWithTheLineAndStatusTwo) {
    for (const Broken& b : {Broken{"frames 1\n# fine\njump 3\n", "line 3: unknown command 'jump'"},
                            Broken{"frames 1\ntap 10\n", "line 2: expected 2 arguments (tap X Y), got 1"},
                            Broken{"frames 10\ntap-image nothing-shows-this.png\n",
                                   "line 2: no visible node shows 'nothing-shows-this.png'"},
                            Broken{"frames 10\ntap-text \"Nothing Reads This\"\n",
                                   "line 2: no visible label reads 'Nothing Reads This'"}}) {
        EXPECT_EQ(headless(b.script), 2) << b.script;
        EXPECT_EQ(file("err.txt").find(b.message) != std::string::npos, true) << file("err.txt");
    }
}

TEST_F(HostRun, AParseErrorRunsNothing) {
    EXPECT_EQ(headless("frames 5\nstore store.txt\nwait forever\n"), 2);
    EXPECT_FALSE(fs::exists(dir_ / "shots" / "store.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "data" / "store.db"));
}

TEST_F(HostRun, TitleScreenWalkSeenThroughTreeCallsAndStore) {
    ASSERT_EQ(headless("wait 2.5\n"
                       "tree tree.txt\n"
                       "shot title.png\n"
                       "back                 # the quit dialog\n"
                       "frames 1\n"
                       "host alert alert-1 -2  # Keep Playing\n"
                       "frames 1\n"
                       "calls calls.txt\n"
                       "store store.txt\n"),
              0)
        << file("err.txt");
    const std::string tree = output("tree.txt");
    EXPECT_EQ(tree.rfind("Scene ", 0), 0u) << tree;
    EXPECT_NE(tree.find("\n  MainScreen "), std::string::npos) << tree;
    EXPECT_NE(tree.find("image=\"MS_play.png\""), std::string::npos) << tree;

    const std::string calls = output("calls.txt");
    EXPECT_GT(count(calls, "org/example/dressup/AdActivity.HideBanner ()V []\n"), 100u) << "every frame of the title";
    EXPECT_EQ(count(calls, "AppActivity.inAppUpdate ()V"), 1u);
    const auto alert = calls.find("/NativeAlertDialog.showNativeAlert ");
    ASSERT_NE(alert, std::string::npos) << calls;
    EXPECT_NE(calls.find("AdActivity.ShowBanner ()V", alert), std::string::npos) << "the banner returns after the answer";
    EXPECT_NE(file("out.txt").find("host: alert alert-1 "), std::string::npos);

    const std::string store = output("store.txt");
    EXPECT_NE(store.find("IsInstallFirst\tbool\ttrue\n"), std::string::npos) << store;
    EXPECT_NE(store.find("UDDiamond\tint\t2000\n"), std::string::npos) << store;
    EXPECT_TRUE(eng::read_image_info(dir_ / "shots" / "title.png").has_value());
}

// A shot or dump that cannot be written (a full device, a missing folder) fails its line;
// relative names make their folders under --shots only, absolute paths make none.
TEST_F(HostRun, FilesAScriptWritesFailTheirLineWhenTheyCannotBeWritten) {
    const std::string outside = (dir_ / "outside").string();
    for (const Broken& b : {Broken{"frames 1\nstore /dev/full\n", "line 2: cannot write '/dev/full'"},
                            Broken{"frames 1\ncalls /dev/full\n", "line 2: cannot write '/dev/full'"},
                            Broken{"frames 1\ntree /dev/full\n", "line 2: cannot write '/dev/full'"},
                            Broken{"frames 1\nshot /dev/full\n", "line 2: cannot write '/dev/full'"},
                            Broken{"frames 1\nshot ../outside/a.png\n", "line 2: cannot write 'shots/../outside/a.png'"},
                            Broken{"frames 1\nstore ../outside/s.txt\n", "line 2: cannot write"}}) {
        EXPECT_EQ(headless(b.script), 2) << b.script;
        EXPECT_NE(file("err.txt").find(b.message), std::string::npos) << file("err.txt");
    }
    EXPECT_EQ(headless("frames 1\nshot " + outside + "/deeper/a.png\n"), 2);
    EXPECT_NE(file("err.txt").find("no folder '" + outside + "/deeper'"), std::string::npos) << file("err.txt");
    EXPECT_FALSE(fs::exists(dir_ / "outside"));

    const std::string bin = (kBin / "dressup-headless").string();
    std::ofstream(dir_ / "dump.script") << "frames 1\nstore -\n";
    const int status = std::system(("cd '" + dir_.string() + "' && " + bin +
                                    " --data data --script dump.script >/dev/full 2>err.txt").c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    EXPECT_NE(file("err.txt").find("line 2: cannot write to standard output"), std::string::npos) << file("err.txt");

    ASSERT_EQ(headless("frames 1\nshot new/deeper/a.png\nstore new/s.txt\nshot " + dir_.string() + "/here.png\n"), 0)
        << file("err.txt");
    EXPECT_TRUE(fs::exists(dir_ / "shots" / "new" / "deeper" / "a.png"));
    EXPECT_TRUE(fs::exists(dir_ / "shots" / "new" / "s.txt"));
    EXPECT_TRUE(fs::exists(dir_ / "here.png"));
}

// A theme room reached from a script: its class as the node kind, its layers as sprites with
// their pictures, and a screenshot.
TEST_F(HostRun, RoomCommandEntersTheThemeRoom) {
    ASSERT_EQ(headless("wait 2.5\nroom 5\nwait 9\ntree tree.txt\nshot room.png\n"), 0) << file("err.txt");
    const std::string tree = output("tree.txt");
    EXPECT_NE(tree.find("\n  WesternView "), std::string::npos) << tree;
    EXPECT_NE(tree.find("image=\"W_Body_"), std::string::npos) << tree;
    EXPECT_NE(tree.find("name=\"Hair\""), std::string::npos) << tree;
    EXPECT_NE(tree.find("image=\"W_M_Hair_0.png\""), std::string::npos) << tree;
    EXPECT_TRUE(eng::read_image_info(dir_ / "shots" / "room.png").has_value());
}

// Each host callback a script fires reaches the game through its host-facing surface and
// lands in the store on the next frame.
TEST_F(HostRun, HostCallbacksReachTheGameOnTheNextFrame) {
    ASSERT_EQ(headless("frames 2\n"
                       "reward OneDayVideo\n"
                       "reward NotARewardKey\n"
                       "host rect 1\n"
                       "host internet 0\n"
                       "host photo /tmp/picked.png\n"
                       "store before.txt\n"
                       "frames 1\n"
                       "store after.txt\n"),
              0)
        << file("err.txt");
    const std::string before = output("before.txt"), after = output("after.txt");
    for (const char* line : {"OneDayVideo\tbool\ttrue\n", "IsRectLoaded\tbool\ttrue\n",
                             "IsInterNetConnection\tbool\tfalse\n", "FatchedPhotoName\ttext\t/tmp/picked.png\n",
                             "IsPhotoFatched\tbool\ttrue\n"}) {
        EXPECT_EQ(before.find(line), std::string::npos) << line;
        EXPECT_NE(after.find(line), std::string::npos) << line << after;
    }
    EXPECT_EQ(after.find("NotARewardKey"), std::string::npos);
}

// `open NAME` adds the layer to the running scene's root at z 100, as its opener would.
TEST_F(HostRun, OpenAddsTheNamedLayerToTheRunningScenesRoot) {
    ASSERT_EQ(headless("wait 3\nopen SettingPopup\nframes 1\ntree tree.txt\n"), 0) << file("err.txt");
    const std::string tree = output("tree.txt");
    const auto at = tree.find("\n    SettingPopup ");  // a child of the scene's root layer
    ASSERT_NE(at, std::string::npos) << tree;
    const std::string line = tree.substr(at + 1, tree.find('\n', at + 1) - at - 1);
    EXPECT_NE(line.find(" z=100 "), std::string::npos) << line;
}

// A rewarded video covers the game: the host pays while the app is in the background, where no
// frame runs, and the run ends there. The next run on the same data has the flag.
TEST_F(HostRun, ARewardPaidInTheBackgroundOutlivesARunThatEndsThere) {
    ASSERT_EQ(headless("frames 2\n"
                       "background\n"
                       "reward OneDayVideo\n"
                       "wait 0.5\n"),
              0)
        << file("err.txt");
    ASSERT_EQ(headless("store store.txt\n"), 0) << file("err.txt");
    EXPECT_NE(output("store.txt").find("OneDayVideo\tbool\ttrue\n"), std::string::npos) << output("store.txt");
}

// The country map as a script drives it: the tree shows the map's scroll position (the
// container named "map"), a drag past the left end snaps back, a building tap opens its popup.
TEST_F(HostRun, TheCountryMapScrollsClampsAndOpensABuilding) {
    ASSERT_EQ(headless("wait 3\ntap-image MS_play.png\nwait 3\nopen LevelScreen\nwait 1.2\n"
                       "drag 500 600 100 600 0.5\nwait 0.2\ntree dragged.txt\n"
                       "drag 100 600 600 600 0.5\nwait 0.2\ntree snapped.txt\n"
                       "drag 600 600 100 600 0.5\nwait 0.2\n"
                       "tap-image Lvl_Building_2.png\nwait 0.5\ntree popup.txt\n"),
              0)
        << file("err.txt");
    // 400 design points to the left from -110 (this device's hub is not squeezed sideways).
    EXPECT_NE(output("dragged.txt").find("Node name=\"map\" tag=-1 z=0 pos=(-510,0)"), std::string::npos)
        << output("dragged.txt");
    EXPECT_NE(output("snapped.txt").find("Node name=\"map\" tag=-1 z=0 pos=(-110,0)"), std::string::npos)
        << output("snapped.txt");
    const std::string popup = output("popup.txt");
    EXPECT_NE(popup.find("LevelUnlockItemInfo "), std::string::npos) << popup;
    EXPECT_NE(popup.find("text=\"Indonesia\""), std::string::npos) << popup;
}

// A win result opened by a script pays its boxes after COLLECT and raises the level, before
// any contest can reach it. The hub filled the level-wise table for country 1 on entry, so the
// win to level 2 also pays that level's 100-diamond row at once.
TEST_F(HostRun, AScriptedWinPaysAfterCollect) {
    const std::string walk =
        "wait 3\ntap-image MS_play.png\nwait 3\nopen LevelComplete\nwait 8.2\nstore before.txt\n"
        "tap-image LC_VideoBtn.png\nwait 1.5\nstore after.txt\n";
    ASSERT_EQ(headless(walk), 0) << file("err.txt");
    const std::string before = output("before.txt"), after = output("after.txt");
    EXPECT_NE(before.find("UDUnlockLevel\tint\t2\n"), std::string::npos) << before;
    EXPECT_NE(before.find("UDDiamond\tint\t2100\n"), std::string::npos) << before;
    EXPECT_NE(after.find("UDDiamond\tint\t2200\n"), std::string::npos) << after;
    EXPECT_NE(after.find("UDKey\tint\t1\n"), std::string::npos) << after;
}

// A name typed on the profile and returned is there again in the next run on the same data.
TEST_F(HostRun, ATypedNameSurvivesARestart) {
    const std::string to_profile = "wait 3\ntap-image MS_play.png\nwait 3\nopen ProfileScreen\nwait 2\n";
    ASSERT_EQ(headless(to_profile + "tap-image Profile_NameEditIcon.png\ntype \"sara jones\"\nkey return\nframes 1\n"), 0)
        << file("err.txt");
    ASSERT_EQ(headless(to_profile + "tree tree.txt\nstore store.txt\n"), 0) << file("err.txt");
    EXPECT_NE(output("store.txt").find("UDPlayerName\ttext\tSara Jones\n"), std::string::npos) << output("store.txt");
    EXPECT_NE(output("tree.txt").find("EditBox "), std::string::npos);
    EXPECT_NE(output("tree.txt").find("text=\"Sara Jones\""), std::string::npos) << output("tree.txt");
}

// Twelve scripted wins on the hub take the player to level 13 and on to country 3. The next
// hub entry opens the country reward, which pays once (one reward per arrival flag), and shows
// the Spin button, which opens the wheel; a later entry pays nothing more.
TEST_F(HostRun, ANewCountryIsPaidOnceOnArrivalAndLevel13ShowsTheSpinButton) {
    std::string walk = "wait 3\ntap-image MS_play.png\nwait 2.5\ntap-image Popup_Close.png\nwait 1\n";
    for (int win = 0; win < 12; ++win) walk += "open LevelComplete\nwait 0.1\n";
    walk +=
        "wait 1\nback\nwait 3\nstore before.txt\n"
        "tap-image MS_play.png\nwait 1.5\ntree popup.txt\nwait 2\nstore paid.txt\n"
        "tap-image CountryPopupDone.png\nwait 1\ntap-image SS_Spin.png\nwait 0.5\ntree spin.txt\n"
        "back\nwait 3\ntap-image MS_play.png\nwait 3\nstore again.txt\n";
    ASSERT_EQ(headless(walk), 0) << file("err.txt");
    const auto diamonds = [](const std::string& store) {
        const std::string key = "UDDiamond\tint\t";
        const auto at = store.find(key);
        return at == std::string::npos ? -1 : std::stoi(store.substr(at + key.size()));
    };
    const std::string before = output("before.txt"), paid = output("paid.txt"), again = output("again.txt");
    EXPECT_NE(before.find("RunningCountry\tint\t3\n"), std::string::npos) << before;
    EXPECT_NE(before.find("NewCountryUnlock\tbool\ttrue\n"), std::string::npos) << before;
    EXPECT_NE(output("popup.txt").find("CountryUnlockPopup "), std::string::npos) << output("popup.txt");
    EXPECT_EQ(diamonds(paid), diamonds(before) + 1000) << paid;
    EXPECT_NE(paid.find("NewCountryUnlock\tbool\tfalse\n"), std::string::npos) << paid;
    EXPECT_NE(output("spin.txt").find("SpinPopup "), std::string::npos) << output("spin.txt");
    EXPECT_EQ(diamonds(again), diamonds(paid)) << again;
}

TEST_F(HostRun, SameSeedAndTimeGiveTheSameRun) {
    const std::string walk = "wait 3\ntap 320 300\nwait 1\ntree -\nstore -\n";
    ASSERT_EQ(headless(walk, "--seed 7 --time '2026-03-01 09:30:00'"), 0);
    const std::string first = file("out.txt");
    fs::remove_all(dir_ / "data");
    ASSERT_EQ(headless(walk, "--seed 7 --time '2026-03-01 09:30:00'"), 0);
    EXPECT_EQ(file("out.txt"), first);
}

TEST_F(HostRun, TheMonkeyReplaysItsSeed) {
    const std::string soak = (kBin / "dressup-headless").string() + " --monkey 5 --events 300 --verbose";
    ASSERT_EQ(shell(soak), 0) << file("out.txt");
    const std::string first = file("out.txt");
    EXPECT_NE(first.find("monkey: seed 5: 300 events, every invariant held"), std::string::npos) << first;
    ASSERT_EQ(shell(soak), 0);
    EXPECT_EQ(file("out.txt"), first);
}

// The desktop window shows the very frame the headless runner renders, at 1:1 and zoomed
// (a 640 x 1136 device at half size fits the design exactly as a 320 x 568 one). Needs xvfb-run.
TEST_F(HostRun, DesktopWindowShowsTheHeadlessFrame) {
    const fs::path desktop = kBin / "dressup-desktop";
    if (!fs::exists(desktop)) GTEST_SKIP() << "the desktop host is not built";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string same = " --seed 1 --time '2026-01-15 12:00:00'";
    ASSERT_EQ(headless("frames 90\nshot headless.png\n", same + " --device 320x568"), 0) << file("err.txt");
    const auto expected = eng::decode_image(dir_ / "shots" / "headless.png");
    ASSERT_TRUE(expected);
    for (const char* window : {"--device 320x568 --zoom 1", "--device 640x1136 --zoom 0.5"}) {
        fs::remove_all(dir_ / "desk-data");
        // SDL, X and D-Bus keep allocations of their own to the end; the leak check is for our
        // code, which the headless run above covers.
        ASSERT_EQ(shell("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 800x800x24' " +
                        desktop.string() + same + " " + window + " --data desk-data --frames 90 --shot desktop.png"),
                  0)
            << window << ": " << file("err.txt");
        const auto shown = eng::decode_image(dir_ / "desktop.png");
        ASSERT_TRUE(shown) << window;
        ASSERT_EQ(shown->width(), expected->width()) << window;
        ASSERT_EQ(shown->height(), expected->height()) << window;
        int differ = 0;
        for (int y = 0; y < shown->height(); ++y)
            for (int x = 0; x < shown->width(); ++x) {
                const eng::Color4 p = expected->pixel(x, y), q = shown->pixel(x, y);
                if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2) ++differ;
            }
        EXPECT_EQ(differ, 0) << window;
    }
}

// The window plays a script as the headless runner does, showing every frame: its shots are
// what the window shows (here 1:1, so the headless frame), and its store dump is the game's.
// A bad line stops it with the line and status 2. Needs xvfb-run.
TEST_F(HostRun, DesktopWindowPlaysAScript) {
    const fs::path desktop = kBin / "dressup-desktop";
    if (!fs::exists(desktop)) GTEST_SKIP() << "the desktop host is not built";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string walk = "wait 3\ntap-image MS_play.png\nwait 2.5\nshot hub.png\nstore store.txt\n";
    const std::string same = " --seed 1 --time '2026-01-15 12:00:00' --device 320x568";
    ASSERT_EQ(headless(walk, same), 0) << file("err.txt");
    const auto expected = eng::decode_image(dir_ / "shots" / "hub.png");
    ASSERT_TRUE(expected);
    std::ofstream(dir_ / "walk.script") << walk;
    const std::string run = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 800x800x24' " +
                            desktop.string() + same + " --zoom 1 --mute --data desk-data --shots desk";
    ASSERT_EQ(shell(run + " --script walk.script"), 0) << file("err.txt");
    const auto shown = eng::decode_image(dir_ / "desk" / "hub.png");
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->width(), expected->width());
    ASSERT_EQ(shown->height(), expected->height());
    int differ = 0;
    for (int y = 0; y < shown->height(); ++y)
        for (int x = 0; x < shown->width(); ++x) {
            const eng::Color4 p = expected->pixel(x, y), q = shown->pixel(x, y);
            if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2) ++differ;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(read_file(dir_ / "desk" / "store.txt"), output("store.txt"));

    std::ofstream(dir_ / "bad.script") << "frames 1\njump 3\n";
    EXPECT_EQ(shell(run + " --script bad.script"), 2);
    EXPECT_NE(file("err.txt").find("line 2: unknown command 'jump'"), std::string::npos) << file("err.txt");
}

// In a room: the top panel shows the stored balance; the diamond offer's video pays once; a
// look without its main garment is refused on the card; the quit-match dialog's Yes leaves for
// the hub.
// A thumb beyond the strip's box is found but cannot be touched: the run says so on its line.
// Scrolled into view, the same tap puts the item on.
TEST_F(HostRun, TappingAThumbScrolledOutOfItsStripWarns) {
    const std::string into_room = "wait 3\ntap-image MS_play.png\nwait 2.5\ntap-image Popup_Close.png\nwait 1\n"
                                  "room 1\nwait 9\n";
    ASSERT_EQ(headless(into_room + "tap-image I_D_T_Choli_9.png\nwait 1\ndrag 560 60 60 60 0.5\nwait 0.5\n"
                                   "tap-image I_D_T_Choli_9.png\nwait 1\ntree room.txt\n"),
              0)
        << file("err.txt");
    EXPECT_NE(file("err.txt").find("line 8: warning: 'I_D_T_Choli_9.png' shows, but its centre lies outside the "
                                   "ScrollView that clips it"),
              std::string::npos)
        << file("err.txt");
    EXPECT_EQ(count(file("err.txt"), "warning: 'I_D_T_Choli_9.png'"), 1u) << "not once it is in view";
    EXPECT_NE(output("room.txt").find("image=\"I_D_Choli_9.png\""), std::string::npos);
}

TEST_F(HostRun, TopPanelWalkInARoom) {
    ASSERT_EQ(headless("wait 3\n"
                       "room 2\n"
                       "wait 9                      # through the loading scene, then the entrance\n"
                       "tree tree-room.txt\n"
                       "host reward-mode never\n"
                       "tap-image PATP_ShopDiamondPanel.png\n"
                       "wait 1\n"
                       "tap-image NED_Btn.png\n"
                       "wait 1\n"
                       "reward DiamonsShop\n"
                       "wait 2\n"
                       "store store-paid.txt\n"
                       "reward DiamonsShop          # a second reward, after the offer has gone\n"
                       "wait 1\n"
                       "store store-again.txt\n"
                       "tap-image Preview.png\n"
                       "wait 2\n"
                       "tap-image PATP_SubmitLook.png\n"
                       "wait 1.2\n"
                       "tree tree-notice.txt\n"
                       "tap-image NFD_Done.png\n"
                       "wait 1\n"
                       "tap-image PATP_Back.png\n"
                       "wait 1.5\n"
                       "tap-image PATP_Level.png\n"
                       "wait 1.5\n"
                       "tap-image Exit_PopupYes.png\n"
                       "wait 6\n"
                       "tree tree-hub.txt\n"),
              0)
        << file("err.txt");
    const std::string room = output("tree-room.txt");
    EXPECT_NE(room.find("CasualView "), std::string::npos) << room;
    EXPECT_NE(room.find("TopPanel name=\"TopPanel\""), std::string::npos) << room;
    EXPECT_NE(room.find("text=\"2000\""), std::string::npos) << "the counter shows the stored balance";
    EXPECT_NE(output("store-paid.txt").find("UDDiamond\tint\t2400\n"), std::string::npos) << output("store-paid.txt");
    EXPECT_NE(output("store-paid.txt").find("DiamonsShop\tbool\tfalse\n"), std::string::npos);
    EXPECT_NE(output("store-again.txt").find("UDDiamond\tint\t2400\n"), std::string::npos) << "paid once";
    EXPECT_NE(output("tree-notice.txt").find("NotFullyDressed name=\"NotFullyDressed\""), std::string::npos)
        << output("tree-notice.txt");
    EXPECT_NE(output("tree-hub.txt").find("StartScreen "), std::string::npos) << output("tree-hub.txt");
}

}  // namespace
