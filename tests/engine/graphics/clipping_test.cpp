#include "engine/graphics/clipping_node.h"

#include "render_fixture.h"

namespace {

using ClippingTest = RenderFixture;

// A clipping node at (32, 32) holding a red layer over the whole design space.
std::shared_ptr<eng::ClippingNode> clip_with_red(RenderFixture& f, std::shared_ptr<eng::Node> stencil) {
    auto clip = eng::ClippingNode::create(std::move(stencil));
    clip->set_position(32, 32);
    f.scene->add_child(clip);
    auto fill = eng::ColorLayer::create(kRed);
    fill->set_position(-32, -32);
    clip->add_child(fill);
    return clip;
}

TEST_F(ClippingTest, ContentShowsInsideTheStencilOrOutsideWhenInverted) {
    write_image("hole.png", 10, 10, kWhite);  // covers 27..37 around the clipping node
    for (const bool inverted : {false, true}) {
        scene->remove_all_children();
        auto clip = clip_with_red(*this, eng::Sprite::create("hole.png"));
        clip->set_inverted(inverted);
        EXPECT_EQ(clip->content_size(), eng::Size(0, 0));
        const eng::Bitmap b = frame();
        EXPECT_TRUE(near_color(at(b, 32, 32), inverted ? kBlack : kRed)) << inverted;
        EXPECT_TRUE(near_color(at(b, 28, 36), inverted ? kBlack : kRed)) << inverted;
        EXPECT_TRUE(near_color(at(b, 5, 5), inverted ? kRed : kBlack)) << inverted;
        EXPECT_TRUE(near_color(at(b, 38, 32), inverted ? kRed : kBlack)) << inverted;
    }
}

TEST_F(ClippingTest, AlphaThresholdCutsFaintStencilPixels) {
    eng::Bitmap stencil(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) stencil.set_pixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(x < 5 ? 20 : 255)});
    write_bitmap("faint.png", stencil);
    auto clip = clip_with_red(*this, eng::Sprite::create("faint.png"));  // faint left half: x 27..32
    clip->set_alpha_threshold(0.1f);
    eng::Bitmap b = frame();
    EXPECT_TRUE(near_color(at(b, 29, 32), kBlack));
    EXPECT_TRUE(near_color(at(b, 35, 32), kRed));
    clip->set_alpha_threshold(0.0f);
    b = frame();
    EXPECT_TRUE(near_color(at(b, 29, 32), kRed));
}

TEST_F(ClippingTest, StencilInTheTreeElsewhereUsesItsOwnWorldTransform) {
    write_image("focus.png", 10, 10, kWhite);
    auto focus = eng::Node::create();
    focus->set_position(10, 50);
    focus->set_scale(2);
    scene->add_child(focus);
    auto picture = add_sprite(focus.get(), "focus.png", {0, 0});  // world 0..20 x 40..60
    auto clip = clip_with_red(*this, picture);
    clip->set_inverted(true);
    clip->set_local_z(5);
    eng::Bitmap b = frame();
    EXPECT_TRUE(near_color(at(b, 10, 50), kWhite)) << "the hole shows the picture under the clip";
    EXPECT_TRUE(near_color(at(b, 18, 42), kWhite));
    EXPECT_TRUE(near_color(at(b, 40, 20), kRed));
    focus->set_position(50, 10);
    b = frame();
    EXPECT_TRUE(near_color(at(b, 10, 50), kRed));
    EXPECT_TRUE(near_color(at(b, 50, 10), kWhite)) << "the hole follows the focus node";
}

TEST_F(ClippingTest, WithoutStencilNothingPassesUnlessInverted) {
    auto clip = clip_with_red(*this, nullptr);
    EXPECT_TRUE(near_color(at(frame(), 32, 32), kBlack));
    clip->set_inverted(true);
    EXPECT_TRUE(near_color(at(frame(), 32, 32), kRed));
}

}  // namespace
