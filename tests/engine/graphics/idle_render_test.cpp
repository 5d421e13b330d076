// Drawing a scene that stays the same allocates nothing on our side: the draw lists are kept
// from frame to frame, popups of another global z are drawn in their pass without a sort
// buffer, still scaled sprites draw their kept copies, and labels (shaped text in several fonts,
// letter nodes, kept pictures of effects) draw from what their layout made. (Counted by replacing the global
// allocation functions in this test program; the 2D library's own buffers are not ours.)
#include <gtest/gtest.h>

#include "engine/graphics/clipping_node.h"
#include "engine/graphics/label.h"
#include "pack_fixture.h"
#include "render_fixture.h"
#include "tests/support/counted_allocations.h"


namespace {

using IdleRenderTest = RenderFixture;

TEST_F(IdleRenderTest, AStillSceneDrawsWithoutAllocating) {
    write_image("tile.png", 12, 10, kGreen);
    write_image("hole.png", 20, 20, kWhite);
    add_fill(nullptr, kBlue);
    for (int i = 0; i < 6; ++i) {
        auto s = add_sprite(nullptr, "tile.png", {10.0f + 9.0f * static_cast<float>(i), 20});
        s->set_scale(1.0f + 0.1f * static_cast<float>(i));  // scaled: drawn from kept copies
    }
    auto popup = add_sprite(nullptr, "tile.png", {40, 40});
    popup->set_global_z(1);  // a second pass over the first
    auto clip = eng::ClippingNode::create(eng::Sprite::create("hole.png"));
    clip->set_position(32, 50);
    scene->add_child(clip);
    clip->add_child(eng::Sprite::create("tile.png"));
    auto moving = add_sprite(nullptr, "tile.png", {5, 5});
    moving->set_rotation(10);
    files->append_search_path(kArtPack);
    auto name = eng::Label::create("Anna प्रिया محمد \xF0\x9F\x92\x96", "Alfredo_Heavy.ttf", 8);
    name->set_position(32, 58);
    scene->add_child(name);
    name->letter(1)->set_scale(1.2f);
    auto styled = eng::Label::create("Collect", "arial.ttf", 10);
    styled->set_position(32, 30);
    styled->enable_outline({0, 0, 0, 255}, 1);
    scene->add_child(styled);

    for (int i = 0; i < 3; ++i) (void)frame();  // pictures decoded, copies kept, lists grown
    eng::Bitmap target(kSide, kSide);
    eng::render_scene(engine, target);
    eng::testing::AllocationCount count;
    for (int i = 0; i < 10; ++i) {
        moving->set_rotation(10.0f + static_cast<float>(i));  // drawn directly every frame
        eng::render_scene(engine, target);
    }
    EXPECT_EQ(count.stop(), 0);
    EXPECT_TRUE(near_color(at(target, 40, 40), kGreen)) << "the popup is drawn";
}

TEST_F(IdleRenderTest, TrackedFramesDrawNothingOrTheirChangeWithoutAllocating) {
    write_image("tile.png", 12, 10, kGreen);
    add_fill(nullptr, kBlue);
    for (int i = 0; i < 6; ++i) add_sprite(nullptr, "tile.png", {10.0f + 9.0f * static_cast<float>(i), 20})->set_scale(1.3f);
    auto moving = add_sprite(nullptr, "tile.png", {5, 50});
    eng::Bitmap target(kSide, kSide);
    for (int i = 0; i < 3; ++i) {
        moving->set_rotation(static_cast<float>(i));
        (void)eng::render_changes(engine, target);
    }
    eng::testing::AllocationCount count;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(eng::render_changes(engine, target).kind, eng::FrameUpdate::Kind::nothing);
    for (int i = 0; i < 10; ++i) {
        moving->set_rotation(10.0f + static_cast<float>(i));
        EXPECT_EQ(eng::render_changes(engine, target).kind, eng::FrameUpdate::Kind::part);
    }
    EXPECT_EQ(count.stop(), 0);
}

}  // namespace
