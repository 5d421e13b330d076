// The hosts' frame picture is kept between frames and shots: the same pixels are drawn over,
// and nothing of an earlier frame (an overlay, a bigger size) shows through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/host/in_process_host.h"
#include "engine/host/java_names.h"
#include "game/shell/game_app.h"
#include "hosts/common/frame.h"
#include "hosts/common/session.h"
#include "tests/hosts/test_dir.h"

namespace {
namespace fs = std::filesystem;
using hosts::testing::read_file;

class Frame : public testing::Test {
protected:
    // Seed and clock are fixed, so two shots can differ only by what a test changes between them.
    // The data folder is created before the session opens on it, and the 2.5 s wait lets the game
    // get past its start before a picture is taken.
    Frame() : dir_(hosts::testing::fresh_test_dir("host_frame")) {
        hosts::SessionOptions o;
        o.device = {320, 568};
        o.data_dir = dir_ / "data";
        o.assets.push_back(TEST_BINARY_DIR "/assets");
        o.seed = 1;
        o.time = eng::LocalTime{2026, 1, 15, 12, 0, 0};
        o.say = [](const std::string&) {};
        fs::create_directories(o.data_dir);
        session_ = std::make_unique<hosts::Session>(o, [](const eng::Services& s) { return std::make_unique<GameApp>(s); });
        session_->start();
        session_->wait(2.5);
    }
    ~Frame() override {
        // The session has to end before its data folder is deleted. Left to member destruction it
        // would end after this body, when the folder is already gone.
        session_.reset();
        fs::remove_all(dir_);
    }
    void banner(const char* method) { session_->bridge().call_static(eng::java_class_path("AdActivity"), method, "()V"); }
    bool shot(const std::string& name, eng::Bitmap& picture) {
        return hosts::write_screen_png(*session_->engine(), session_->host(), dir_ / name, picture);
    }

    fs::path dir_;
    std::unique_ptr<hosts::Session> session_;
};

TEST_F(Frame, AKeptPictureIsDrawnOverInPlaceAndShowsNothingOld) {
    eng::Bitmap kept(1080, 2340);  // another size first: the shot takes the device's
    banner("ShowBanner");
    ASSERT_TRUE(shot("banner.png", kept));
    // The address is taken after the first shot, because that shot has to change the size from
    // 1080 x 2340 to 320 x 568 and may reallocate. From here on the storage must stay where it is.
    const std::uint32_t* pixels = kept.data();
    banner("HideBanner");
    ASSERT_TRUE(shot("kept.png", kept));
    EXPECT_EQ(kept.data(), pixels) << "the second shot reallocated the picture";
    eng::Bitmap fresh;
    ASSERT_TRUE(shot("fresh.png", fresh));
    EXPECT_EQ(kept.width(), 320);
    EXPECT_EQ(kept.height(), 568);
    // Guards the comparison below: if the banner left no mark on its shot, kept and fresh would
    // match even with stale pixels.
    EXPECT_NE(read_file(dir_ / "banner.png"), read_file(dir_ / "fresh.png"));
    EXPECT_EQ(read_file(dir_ / "kept.png"), read_file(dir_ / "fresh.png")) << "the banner of the earlier shot is still there";
}

}  // namespace
