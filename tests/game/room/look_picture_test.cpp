// The look picture on a phone-shaped screen: the share button's capture writes the first
// picture as "Image_Save1.png" at the design size without alpha, shaped as the design (no strips
// from the screen fit), without the after-result buttons and the winner badge, and hands that
// name to the host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/graphics/image_io.h"
#include "engine/graphics/sprite.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "room_fixture.h"

namespace {

// The PNG's colour type from its header (2: RGB, 6: RGB with alpha).
int png_colour_type(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char header[26] = {};
    in.read(header, sizeof header);
    return in ? static_cast<unsigned char>(header[25]) : -1;
}

bool near(eng::Color4 a, eng::Color4 b) {
    return std::abs(a.r - b.r) <= 16 && std::abs(a.g - b.g) <= 16 && std::abs(a.b - b.b) <= 16;
}

class LookPicture : public RoomFixture {};

TEST_F(LookPicture, ShareWritesTheFirstPictureAtTheDesignSizeWithoutTheButtons) {
    launch(1080, 2340);
    enter(3);
    run(2.5);
    ThemeRoom& r = *room();
    ASSERT_NE(mrYscale, 1.0f) << "the screen fit scales the room";
    for (eng::Layer* panel : {r.BottomPanel.get(), r.makeup_BottomPanel.get()}) panel->set_position({0, -600});
    for (eng::Layer* panel : {r.SidePanelLayer.get(), r.makeup_SidePanelLayer.get()}) panel->set_position({600, 0});
    r.ViewCameraHomeShare();
    run(0.8);
    r.WinnerButton->set_visible(true);
    const float room_scale_y = r.scale_y();
    host_->clear_calls();

    tap_node(*r.ShareButton);
    run(0.6);
    const auto path = files_->writable_dir() / "Image_Save1.png";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(getUDint("ImageCounter"), 1);
    std::vector<std::string> shared;
    for (const auto& c : host_->calls())
        if (c.method == "ShareDialog1") shared.push_back(c.args.empty() ? "" : c.args.front());
    EXPECT_EQ(shared, std::vector<std::string>{"Image_Save1.png"});
    EXPECT_EQ(png_colour_type(path), 2) << "no alpha channel";
    EXPECT_FLOAT_EQ(r.scale_y(), room_scale_y) << "the room keeps its screen fit";

    const auto picture = eng::decode_image(path);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width(), 640);
    ASSERT_EQ(picture->height(), 1136);
    // The background reaches the top and bottom rows (inside its outline): no strips. The
    // picture shows the room's backdrop as it lies on the design, centred.
    const auto backdrop = eng::decode_image(std::filesystem::path(TEST_BINARY_DIR) / "assets" / r.RoomBg->describe());
    ASSERT_TRUE(backdrop);
    const int dx = (backdrop->width() - 640) / 2, dy = (backdrop->height() - 1136) / 2;
    auto backdrop_at = [&](int x, int y) { return backdrop->pixel(x + dx, y + dy); };
    const eng::Color4 background = picture->pixel(320, 568 - 500);
    EXPECT_GT(background.r + background.g + background.b, 60);
    for (int y : {8, 1127}) EXPECT_TRUE(near(picture->pixel(10, y), backdrop_at(10, y))) << "row " << y;
    // Where the middle button and the winner badge stand (in the room's own points), the
    // background shows.
    for (eng::Vec2 at : {r.MiddleButton->position() + eng::Vec2{40, 12}, r.WinnerButton->position() + eng::Vec2{110, 0}}) {
        const int x = static_cast<int>(at.x), y = 1136 - static_cast<int>(at.y);
        EXPECT_TRUE(near(picture->pixel(x, y), backdrop_at(x, y))) << x << "," << y;
    }
    EXPECT_TRUE(r.ShareButton->visible() && r.WinnerButton->visible()) << "shown again";
}

}  // namespace
