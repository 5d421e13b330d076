/*
 * Draws nodes into an off-screen RenderTarget between begin() and end() and checks the resulting
 * picture, either against one painted by hand or at single points. The tests share build_room(),
 * whose layer is squeezed, so a node drawn with its ancestors' transform lands elsewhere than the
 * same node drawn alone. Design coordinates run upwards while bitmap rows run downwards;
 * fill_rect() and at() convert.
 */
#include "engine/graphics/render_target.h"

#include <fstream>

#include "render_fixture.h"

namespace {

using eng::Bitmap;
using eng::Color4;

using CaptureTest = RenderFixture;

// Paints the design rectangle [x0, x1) x [y0, y1) (y up) of an upright picture.
void fill_rect(Bitmap& b, int x0, int y0, int x1, int y1, Color4 c) {
    // Flips y: in a 64 high picture, design rows 16 to 47 become bitmap rows 47 down to 16.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) b.set_pixel(x, b.height() - 1 - y, c);
}

// Counts the pixels that differ by more than the tolerance. The loops run over want, so got must
// be at least as large.
int mismatches(const Bitmap& got, const Bitmap& want, int tolerance) {
    int bad = 0;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) bad += near_color(got.pixel(x, y), want.pixel(x, y), tolerance) ? 0 : 1;
    return bad;
}

// A room layer squeezed to half height about its centre: a blue floor, a red character and a
// green button that is hidden for the capture.
struct Room {
    std::shared_ptr<eng::Layer> layer;
    std::shared_ptr<eng::Sprite> character, button;
};

Room build_room(RenderFixture& f) {
    f.write_image("char.png", 10, 10, kRed);
    f.write_image("button.png", 6, 6, kGreen);
    f.write_image("floor.png", 64, 64, kBlue);
    Room r;
    r.layer = eng::Layer::create();
    r.layer->set_content_size({64, 64});
    r.layer->set_scale(1, 0.5f);  // y' = 32 + (y - 32) / 2
    f.scene->add_child(r.layer);
    f.add_sprite(r.layer.get(), "floor.png", {32, 32});       // y 16..48
    // Before the squeeze it spans y 44..54; halving the distance to 32 gives 38..43.
    r.character = f.add_sprite(r.layer.get(), "char.png", {32, 49});  // x 27..37, y 38..43
    r.button = f.add_sprite(r.layer.get(), "button.png", {10, 30});
    return r;
}

TEST_F(CaptureTest, TreeWithWorldTransformThenNodeAloneMatchesExpectedPicture) {
    Room room = build_room(*this);
    auto target = eng::RenderTarget::create(64, 64);
    EXPECT_EQ(target->position(), eng::Vec2(32, 32));
    EXPECT_EQ(target->parent(), nullptr);

    // Left visible, the button would add green pixels that the expected picture does not have.
    room.button->set_visible(false);
    target->begin();
    target->draw_tree(room.layer.get());
    // Ignores the layer's scale, so the character appears a second time at its full height, above
    // the squeezed one.
    target->draw_alone(room.character.get());  // unsquashed: x 27..37, y 44..54
    target->end();
    room.button->set_visible(true);

    Bitmap want(64, 64);  // transparent where nothing was drawn
    fill_rect(want, 0, 16, 64, 48, kBlue);
    fill_rect(want, 27, 38, 37, 43, kRed);
    fill_rect(want, 27, 44, 37, 54, kRed);
    EXPECT_EQ(mismatches(target->image(), want, 4), 0);
}

TEST_F(CaptureTest, PngHasNoAlphaAndReadsBackUpright) {
    Room room = build_room(*this);
    auto target = eng::RenderTarget::create(64, 64);
    target->begin();
    target->draw_alone(room.character.get());
    target->end();
    const auto path = dir / "writable" / "Image_Save1.png";
    ASSERT_TRUE(target->save_png(path));

    std::ifstream in(path, std::ios::binary);
    // 26 bytes reach just past the two fields read below: 8 of signature, 4 of length, 4 of chunk
    // type, then width and height at 4 each put the bit depth at 24 and the colour type at 25.
    unsigned char header[26] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[24], 8) << "bit depth";
    EXPECT_EQ(header[25], 2) << "colour type 2: RGB without alpha";

    const std::optional<Bitmap> back = eng::decode_image(path);
    ASSERT_TRUE(back.has_value());
    // The character drawn alone covers y 44..54. In an upside-down file it would be at 10..20 and
    // this point would be black.
    EXPECT_TRUE(near_color(at(*back, 30, 50), kRed));
    EXPECT_TRUE(near_color(at(*back, 30, 30), kBlack)) << "transparent becomes black";
    EXPECT_TRUE(near_color(at(*back, 30, 56), kBlack));
}

TEST_F(CaptureTest, HiddenAncestorLeavesTheTreeOutAndDrawsOutsideBeginAreIgnored) {
    Room room = build_room(*this);
    auto target = eng::RenderTarget::create(64, 64);
    target->draw_tree(room.layer.get());  // before begin(): nothing happens
    EXPECT_TRUE(near_color(target->image().pixel(32, 32), {0, 0, 0, 0}));
    room.layer->set_visible(false);
    target->begin();
    // The character itself is visible; its hidden parent layer alone keeps it out. Otherwise (30,
    // 40) would be red.
    target->draw_tree(room.character.get());
    target->end();
    EXPECT_TRUE(near_color(at(target->image(), 30, 40), {0, 0, 0, 0}));
}

}  // namespace
