// The hosts' frame picture is kept between frames and shots: the same pixels are drawn over,
// and nothing of an earlier frame (an overlay, a bigger size) shows through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/host/in_process_host.h"
#include "engine/host/java_names.h"
#include "game/shell/game_app.h"
#include "engine/graphics/image_io.h"
#include "hosts/common/frame.h"
#include "hosts/common/session.h"
#include "hosts/headless/runner.h"
#include "tests/hosts/game_session.h"
#include "tests/hosts/test_dir.h"

namespace {
namespace fs = std::filesystem;
using hosts::testing::read_file;

// A started game on a small 320 x 568 device. The seed and the clock are fixed, so chance and the
// time of day do not change the pictures that the tests compare.
class Frame : public testing::Test {
protected:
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
        // The session ends before its data directory is removed from under it.
        session_.reset();
        fs::remove_all(dir_);
    }
    // Goes through the bridge as the game's own host calls do; "()V" is the Java signature of a
    // method that takes nothing and returns nothing.
    void banner(const char* method) { session_->bridge().call_static(eng::java_class_path("AdActivity"), method, "()V"); }
    // The caller owns the pictures, so a test chooses whether a shot draws over earlier ones or
    // starts with empty ones.
    bool shot(const std::string& name, hosts::ScreenPictures& pictures,
              hosts::BannerPlace place = hosts::BannerPlace::below) {
        return hosts::write_screen_png(*session_->engine(), session_->host(), dir_ / name, pictures, place);
    }

    fs::path dir_;
    std::unique_ptr<hosts::Session> session_;
};

TEST_F(Frame, AKeptPictureIsDrawnOverInPlaceAndShowsNothingOld) {
    hosts::ScreenPictures kept{eng::Bitmap(1080, 2340), eng::Bitmap(1080, 2340)};  // another size first
    banner("ShowBanner");
    ASSERT_TRUE(shot("banner.png", kept));
    // Taken after the first shot has brought the bitmap from 1080 x 2340 to the shot's size. The
    // second shot has that same size, so the address must not change.
    const std::uint32_t* pixels = kept.screen.data();
    banner("HideBanner");
    ASSERT_TRUE(shot("kept.png", kept));
    EXPECT_EQ(kept.screen.data(), pixels) << "the second shot reallocated the picture";
    // Empty pictures cannot carry anything over, which makes this shot the measure for the kept
    // one.
    hosts::ScreenPictures fresh;
    ASSERT_TRUE(shot("fresh.png", fresh));
    EXPECT_EQ(kept.frame.width(), 320);
    EXPECT_EQ(kept.frame.height(), 568) << "the game's frame keeps the device's size";
    // The banner is hidden by now and the picture is still 618 high: the strip below the frame is
    // part of the shot either way.
    EXPECT_EQ(kept.screen.height(), 568 + 50) << "the shot grows by the 320 x 50 strip below it";
    // Without this the equality below would prove little, since a banner that never showed up
    // could not be left behind either.
    EXPECT_NE(read_file(dir_ / "banner.png"), read_file(dir_ / "fresh.png"));
    EXPECT_EQ(read_file(dir_ / "kept.png"), read_file(dir_ / "fresh.png")) << "the banner of the earlier shot is still there";
}

// Below the frame the banner hides nothing of the game; over it (as on a phone) it covers the
// frame's bottom, and the shot keeps the device's size.
TEST_F(Frame, TheBannerGoesBelowTheFrameOrOverItsBottom) {
    hosts::ScreenPictures plain, below, over;
    ASSERT_TRUE(shot("plain.png", plain));
    banner("ShowBanner");
    ASSERT_TRUE(shot("below.png", below));
    ASSERT_TRUE(shot("over.png", over, hosts::BannerPlace::overlay));
    const int w = plain.frame.width(), h = plain.frame.height();
    int frame_differs = 0, strip_differs = 0;
    // Rows 0 to 567 are the game's frame and must match exactly; rows 568 to 617 are the strip,
    // where the banner has to make some difference.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) frame_differs += below.screen.pixel(x, y) != plain.screen.pixel(x, y);
    for (int y = h; y < h + 50; ++y)
        for (int x = 0; x < w; ++x) strip_differs += below.screen.pixel(x, y) != plain.screen.pixel(x, y);
    EXPECT_EQ(frame_differs, 0) << "the game's frame is the same with the banner below it";
    EXPECT_GT(strip_differs, 0) << "the strip shows the banner";
    const auto written = eng::decode_image(dir_ / "over.png");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->height(), 568);
    // An overlay 50 high covers rows 518 to 567 of 568, so row 566 lies inside it and row 500
    // above it.
    EXPECT_NE(written->pixel(2, 566), plain.frame.pixel(2, 566)) << "the banner covers the frame's bottom";
    EXPECT_EQ(written->pixel(2, 500), plain.frame.pixel(2, 500)) << "50 px high at 320";
}

// On the tallest and the widest screens the fit gives, the backdrops reach every edge: the
// the title screen and a theme room show no black band.
TEST(FrameEdges, BackdropsReachEveryEdgeOfTallAndWideScreens) {
    const fs::path dir = hosts::testing::fresh_test_dir("host_frame_edges");
    // The height is about 2.17 times the width on the first screen and 1.33 times on the second.
    for (const hosts::DeviceSize device : {hosts::DeviceSize{1080, 2340}, hosts::DeviceSize{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(device.width) + " x " + std::to_string(device.height));
        // Each device starts without saved data, so the second run opens the same way as the
        // first. The earlier session has ended with its loop pass by then.
        fs::remove_all(dir / "data");
        auto options = hosts::testing::game_session_options(dir);
        options.device = device;
        auto session = hosts::testing::make_game_session(options);
        session->start();
        hosts::ScriptRunner runner(*session, dir);
        eng::Bitmap picture;
        auto edges_lit = [&](const char* where) {
            hosts::render_frame(*session->engine(), picture);
            const int w = picture.width(), h = picture.height();
            // Eight points, the corners and the middle of each side, one pixel in from the border.
            // A band along any side covers three of them.
            for (const auto& [x, y] : {std::pair{1, 1}, {w / 2, 1}, {w - 2, 1}, {1, h / 2}, {w - 2, h / 2}, {1, h - 2},
                                       {w / 2, h - 2}, {w - 2, h - 2}}) {
                const eng::Color4 p = picture.pixel(x, y);
                // The limit is on the sum of the channels, so nearly black counts as black: (8, 8,
                // 8) adds up to 24 and fails, (9, 8, 8) passes.
                EXPECT_GT(p.r + p.g + p.b, 24) << where << ": black at (" << x << ", " << y << ")";
            }
        };
        // A failed ASSERT leaves just this lambda, so the test goes on to check the edges of
        // whatever is on the screen.
        auto play = [&](const char* script) {
            auto parsed = hosts::parse_script(script);
            ASSERT_TRUE(std::holds_alternative<std::vector<hosts::Command>>(parsed)) << script;
            ASSERT_FALSE(runner.run(std::get<std::vector<hosts::Command>>(parsed))) << script;
        };
        play("wait 2.5\n");
        edges_lit("title");
        // Goes on in the same session from the title screen; the wait lets the room come in before
        // its edges are read.
        play("room 1\nwait 9\n");
        edges_lit("theme room");
    }
    fs::remove_all(dir);
}

}  // namespace
