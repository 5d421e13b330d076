// The simulated phone host, driven as the game drives it (calls through the bridge) and read
// back through the callbacks it makes on the host-facing surface.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/host/host_app.h"
#include "engine/host/in_process_host.h"
#include "engine/host/java_names.h"
#include "hosts/common/sim_host.h"
#include "tests/engine/host/recording_host_app.h"
#include "tests/hosts/test_dir.h"

namespace {
namespace fs = std::filesystem;

// Drives the simulated host through the bridge and checks what comes back. The fixture installs a
// fresh host on an in-process bridge for each test, with a recording app on its far side. A test
// makes static calls by class, method and signature, moves host time forward, then compares the
// app's transcript, the lines the host said, or the host's own state. Time has to be advanced
// before the transcript is read, because a call by itself leaves it unchanged.
constexpr const char* kVoid = "()V";
constexpr const char* kString = "(Ljava/lang/String;)V";
// Five strings go in, in the order title, message, other, confirm, cancel, and the alert's id
// comes back.
constexpr const char* kAlert =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

class SimHost : public testing::Test {
protected:
    // The data folder is made here, but the gallery folder is not, so a save has to work without
    // one already there.
    void SetUp() override {
        root_ = hosts::testing::fresh_test_dir("sim_host");
        fs::create_directories(root_ / "data");
        host_ = std::make_unique<hosts::SimulatedHost>(app_, root_ / "data", root_ / "gallery",
                                                       [this](const std::string& line) { said_.push_back(line); });
        host_->install(bridge_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void call(const char* cls, const char* method, const char* sig, std::vector<std::string> args = {}) {
        bridge_.call_static(eng::java_class_path(cls), method, sig, args);
    }
    std::optional<std::string> alert(std::vector<std::string> args) {
        return bridge_.call_static_string(eng::java_class_path(eng::java_alert_class), "showNativeAlert", kAlert, args);
    }
    // Host time in frame-sized steps, as the hosts move it.
    void run_for(double seconds) {
        // The small margin keeps rounding in the summed steps from adding an extra frame; a time
        // between frames is rounded up, so 1.9 seconds takes 114 steps.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) host_->advance(1.0 / 60);
    }

    fs::path root_;
    eng::testing::RecordingHostApp app_;
    eng::InProcessHost bridge_;
    std::vector<std::string> said_;
    // Declared last so that it is destroyed first, while the app and the list its callback appends
    // to still exist.
    std::unique_ptr<hosts::SimulatedHost> host_;
};

TEST_F(SimHost, EveryMethodTheGameCallsIsAnswered) {
    call("AdActivity", "ShowBanner", kVoid);
    call("AdActivity", "HideBanner", kVoid);
    call("AdActivity", "LoadBannerAndInterstitialInit", kVoid);
    call("AppActivity", "ShareDialog1", kString, {"look.png"});
    call("AppActivity", "RateGame", kVoid);
    call("AppActivity", "showInappRating", kVoid);
    call("AppActivity", "inAppUpdate", kVoid);
    EXPECT_TRUE(alert({"t", "m", "", "Exit", "Keep Playing"}).has_value());
    for (const auto& c : bridge_.calls()) EXPECT_TRUE(c.found) << c.class_path << "." << c.method;
    // Eight calls leave six lines, since showing and hiding the banner say nothing.
    EXPECT_EQ(said_.size(), 6u);  // share, rate, rating, update, ad load, the alert
}

TEST_F(SimHost, BannerStateFollowsShowAndHide) {
    EXPECT_FALSE(host_->banner_shown());
    call("AdActivity", "ShowBanner", kVoid);
    EXPECT_TRUE(host_->banner_shown());
    call("AdActivity", "HideBanner", kVoid);
    EXPECT_FALSE(host_->banner_shown());
}

TEST_F(SimHost, InterstitialPausesThenResumesAfterTwoSeconds) {
    call("AdActivity", "ShowFullScreenAd", kVoid);
    EXPECT_EQ(app_.transcript(), "") << "nothing comes back from inside the call";
    run_for(1.0 / 60);
    EXPECT_EQ(app_.transcript(), "pause\n");
    // With the frame before it this makes about 1.92 seconds, just short of the end; the next 0.2
    // goes past two.
    run_for(1.9);
    EXPECT_EQ(app_.transcript(), "pause\n");
    run_for(0.2);
    EXPECT_EQ(app_.transcript(), "pause\nresume\n");
    EXPECT_FALSE(host_->card());
}

TEST_F(SimHost, RewardedVideoPaysItsKeyUnlessNeverOrClosed) {
    call("AdActivity", "ShowRewardAd", kString, {"OneDayVideo"});
    run_for(1.9);
    EXPECT_EQ(app_.transcript(), "");
    run_for(0.2);
    EXPECT_EQ(app_.transcript(), "reward OneDayVideo\n");

    host_->set_pay_rewards(false);
    call("AdActivity", "ShowRewardAd", kString, {"ChestAgain"});
    run_for(3);
    // Payment is turned back on only after the unpaid video has run out, so closing the card is
    // the one reason left for the next video to pay nothing.
    host_->set_pay_rewards(true);
    call("AdActivity", "ShowRewardAd", kString, {"DiamonsShop"});
    run_for(1);
    host_->close_card();
    // Runs well past the two-second mark, to show that a video closed after one second does not
    // pay late.
    run_for(3);
    EXPECT_EQ(app_.transcript(), "reward OneDayVideo\n");
}

TEST_F(SimHost, AlertsGetIdsAndAreAnsweredByIdInAnyOrder) {
    EXPECT_EQ(alert({"A", "first", "", "Exit", "Keep Playing"}), "alert-1");
    EXPECT_EQ(alert({"B", "second", "Later", "Yes", "No"}), "alert-2");
    ASSERT_EQ(host_->pending_alerts().size(), 2u);
    EXPECT_EQ(host_->pending_alerts()[1].other, "Later");
    EXPECT_EQ(host_->pending_alerts()[1].confirm, "Yes");
    EXPECT_EQ(host_->pending_alerts()[1].cancel, "No");
    // Answered in reverse, so the transcript shows that delivery follows the order of the answers,
    // not of the alerts, and that one frame delivers all three.
    host_->answer_alert("alert-2", -2);
    host_->answer_alert("alert-1", -1);
    host_->answer_alert("alert-9", -3);  // a stale id still reaches the game, which ignores it
    run_for(1.0 / 60);
    EXPECT_EQ(app_.transcript(), "alert alert-2 -2\nalert alert-1 -1\nalert alert-9 -3\n");
    EXPECT_TRUE(host_->pending_alerts().empty());
}

TEST_F(SimHost, GallerySaveCopiesOnlyPicturesOfTheDataFolder) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // save reads them.
    std::ofstream(root_ / "data" / "look.png") << "picture";
    std::ofstream(root_ / "secret.txt") << "not yours";
    call("AppActivity", "SaveToGallery", kString, {"look.png"});
    call("AppActivity", "SaveToGallery", kString, {(root_ / "data" / "look.png").string()});
    // The next two name the same outside file, once by climbing out of the data folder and once by
    // its full path; the last name is inside but has no file.
    call("AppActivity", "SaveToGallery", kString, {"../secret.txt"});
    call("AppActivity", "SaveToGallery", kString, {(root_ / "secret.txt").string()});
    call("AppActivity", "SaveToGallery", kString, {"never-written.png"});
    // The relative and the full path name one picture, so two saves leave a single entry.
    ASSERT_EQ(host_->gallery(), (std::vector<fs::path>{root_ / "gallery" / "look.png"}));
    std::ifstream in(root_ / "gallery" / "look.png");
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "picture");
}

}  // namespace
