/*
 * Renders small scenes in which a stencil node or a rectangle limits where children show, then
 * checks single pixels on either side of the edge. Most tests use clip_with_red(), which puts red
 * over the whole design space: red at a point means the clip lets content through there, and black
 * or the colour beneath means it was cut. Coordinates given to at() run upwards, and a stencil
 * outside the scene tree is placed relative to the clipping node.
 */
#include "engine/graphics/clipping_node.h"

#include <cairo.h>

#include "engine/graphics/render_target.h"
#include "render_fixture.h"

namespace {

using ClippingTest = RenderFixture;

// A clipping node at (32, 32) holding a red layer over the whole design space.
std::shared_ptr<eng::ClippingNode> clip_with_red(RenderFixture& f, std::shared_ptr<eng::Node> stencil) {
    auto clip = eng::ClippingNode::create(std::move(stencil));
    clip->set_position(32, 32);
    f.scene->add_child(clip);
    auto fill = eng::ColorLayer::create(kRed);
    // Children are placed relative to the clipping node at (32, 32), so this moves the layer's
    // corner back to the world origin.
    fill->set_position(-32, -32);
    clip->add_child(fill);
    return clip;
}

TEST_F(ClippingTest, ContentShowsInsideTheStencilOrOutsideWhenInverted) {
    write_image("hole.png", 10, 10, kWhite);  // covers 27..37 around the clipping node
    for (const bool inverted : {false, true}) {
        // Drops the clip of the previous pass, whose red would otherwise still be drawn in this
        // one.
        scene->remove_all_children();
        auto clip = clip_with_red(*this, eng::Sprite::create("hole.png"));
        clip->set_inverted(inverted);
        EXPECT_EQ(clip->content_size(), eng::Size(0, 0));
        const eng::Bitmap b = frame();
        EXPECT_TRUE(near_color(at(b, 32, 32), inverted ? kBlack : kRed)) << inverted;
        EXPECT_TRUE(near_color(at(b, 28, 36), inverted ? kBlack : kRed)) << inverted;
        EXPECT_TRUE(near_color(at(b, 5, 5), inverted ? kRed : kBlack)) << inverted;
        // One point beyond the stencil's edge at 37, while (28, 36) above is just inside a corner.
        EXPECT_TRUE(near_color(at(b, 38, 32), inverted ? kRed : kBlack)) << inverted;
    }
}

TEST_F(ClippingTest, AlphaThresholdCutsFaintStencilPixels) {
    eng::Bitmap stencil(10, 10);
    // Alpha 20 of 255 is about 0.08: below the threshold of 0.1, so the left half is cut, but
    // above 0, so it passes later.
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
    // Full red, not a faint mix: the stencil's alpha only decides whether a pixel passes, not how
    // strongly the content shows.
    EXPECT_TRUE(near_color(at(b, 29, 32), kRed));
}

TEST_F(ClippingTest, StencilInTheTreeElsewhereUsesItsOwnWorldTransform) {
    write_image("focus.png", 10, 10, kWhite);
    auto focus = eng::Node::create();
    focus->set_position(10, 50);
    focus->set_scale(2);
    scene->add_child(focus);
    auto picture = add_sprite(focus.get(), "focus.png", {0, 0});  // world 0..20 x 40..60
    // The picture has two roles: it is drawn as a normal child of focus and also serves as the
    // stencil, so its place comes from focus and not from the clip at (32, 32).
    auto clip = clip_with_red(*this, picture);
    clip->set_inverted(true);
    // Keeps the red cover above the focus picture, so white can show only through the hole.
    clip->set_local_z(5);
    eng::Bitmap b = frame();
    EXPECT_TRUE(near_color(at(b, 10, 50), kWhite)) << "the hole shows the picture under the clip";
    // Inside only because the parent's scale of 2 counts: unscaled, the picture would cover x
    // 5..15 and y 45..55.
    EXPECT_TRUE(near_color(at(b, 18, 42), kWhite));
    EXPECT_TRUE(near_color(at(b, 40, 20), kRed));
    // Only the parent moves; neither the clip nor the stencil is touched, so the next frame must
    // work out the transform afresh.
    focus->set_position(50, 10);
    b = frame();
    EXPECT_TRUE(near_color(at(b, 10, 50), kRed));
    EXPECT_TRUE(near_color(at(b, 50, 10), kWhite)) << "the hole follows the focus node";
}

// A node that clips its children to its lower-left 20 x 20 points, as scroll views do.
class Window : public eng::Node, public eng::ClipsChildren {
public:
    // The rectangle is in the node's own space and applies to its children, not to what the node
    // itself draws.
    std::optional<eng::Rect> children_clip_rect() const override { return eng::Rect{0, 0, 20, 20}; }
};

TEST_F(ClippingTest, SpritesInsideClipsAndRectangleClips) {
    eng::Bitmap art(30, 30);  // opaque with a translucent left column (y down)
    art.fill(kGreen);
    for (int y = 0; y < 30; ++y) art.set_pixel(0, y, {30, 200, 60, 128});
    write_bitmap("art.png", art);
    write_image("hole.png", 10, 10, kWhite);
    auto clip = eng::ClippingNode::create(eng::Sprite::create("hole.png"));  // passes 27..37
    clip->set_position(32, 32);
    scene->add_child(clip);
    add_sprite(clip.get(), "art.png", {0, 0});  // 17..47, drawn only inside the hole
    auto window = eng::Node::make<Window>();
    window->set_position(0, 0);
    // With the anchor in the corner, the node's position is the corner of its clip rectangle, so
    // the rectangle covers world 0..20.
    window->set_anchor({0, 0});
    scene->add_child(window);
    add_sprite(window.get(), "art.png", {15, 5});  // x 0..30, y -10..20; shown only up to x 20

    const eng::Bitmap b = frame();
    EXPECT_TRUE(near_color(at(b, 30, 30), kGreen));
    // The art spans 17..47, so it does reach x 20; only the stencil, which starts at 27, keeps it
    // out.
    EXPECT_TRUE(near_color(at(b, 20, 30), kBlack)) << "art outside the stencil is cut";
    EXPECT_TRUE(near_color(at(b, 10, 10), kGreen));
    // Half covered over black: 128 / 255 of (30, 200, 60) is about (15, 100, 30). A column treated
    // as opaque would show the full colour.
    EXPECT_TRUE(near_color(at(b, 0, 10), {15, 100, 30, 255}, 4)) << "the translucent column is blended";
    EXPECT_TRUE(near_color(at(b, 25, 10), kBlack)) << "art outside the rectangle is cut";
}

// Draws blue on the left half of its clip rectangle; children behind it show elsewhere.
class Panel : public Window {
public:
    void draw(eng::DrawContext& ctx) const override {
        // Fills only x 0..10 of the 20 wide rectangle, so a child behind the panel stays visible
        // in the other half.
        cairo_rectangle(ctx.cr, 0, 0, 10, 20);
        // Cairo takes colour channels from 0 to 1, hence the division by 255.
        cairo_set_source_rgb(ctx.cr, kBlue.r / 255.0, kBlue.g / 255.0, kBlue.b / 255.0);
        cairo_fill(ctx.cr);
    }
};

TEST_F(ClippingTest, RectangleClipKeepsChildrenBehindTheNodeBehindIt) {
    write_image("wide.png", 40, 10, kRed);
    auto panel = eng::Node::make<Panel>();
    panel->set_anchor({0, 0});
    scene->add_child(panel);
    // The negative z has the child drawn before the panel's own draw(), so the clip must already
    // apply then and still leave the panel on top.
    add_sprite(panel.get(), "wide.png", {20, 10}, -1);  // x 0..40 behind the panel's own drawing
    const eng::Bitmap b = frame();
    EXPECT_TRUE(near_color(at(b, 5, 10), kBlue));
    // Right of the blue and left of the clip edge at 20, so the red child shows here.
    EXPECT_TRUE(near_color(at(b, 15, 10), kRed));
    EXPECT_TRUE(near_color(at(b, 25, 10), kBlack)) << "clipped";
}

TEST_F(ClippingTest, StencilWithChildrenPassesWhereAnyOfItDraws) {
    write_image("hole.png", 10, 10, kWhite);
    // A plain node with no picture of its own: what passes comes from its two children alone. It
    // is built once and handed to a new clip in each pass.
    auto stencil = eng::Node::create();
    stencil->add_child(eng::Sprite::create("hole.png"));           // at the clip's origin
    auto far = eng::Sprite::create("hole.png");
    far->set_position(-20, -20);                                      // world 12, 12
    stencil->add_child(far);
    for (const bool inverted : {false, true}) {
        scene->remove_all_children();
        auto clip = clip_with_red(*this, stencil);
        clip->set_inverted(inverted);
        const eng::Bitmap b = frame();
        EXPECT_TRUE(near_color(at(b, 32, 32), inverted ? kBlack : kRed)) << inverted;
        EXPECT_TRUE(near_color(at(b, 12, 12), inverted ? kBlack : kRed)) << inverted;
        // Covered by neither hole: they span 27..37 and 7..17 in both directions.
        EXPECT_TRUE(near_color(at(b, 50, 12), inverted ? kRed : kBlack)) << inverted;
    }
}

TEST_F(ClippingTest, StencilCutsByItsPictureWhateverItsOpacity) {
    // A focus: a dark cover with a hole where a see-through stencil (and its child) sits.
    write_image("hole.png", 10, 10, kWhite);
    add_fill(nullptr, kGreen);
    auto stencil = eng::Sprite::create("hole.png");
    auto child = eng::Sprite::create("hole.png");
    // The content space starts at the stencil's lower left corner, world (27, 27), so the child's
    // centre is at (12, 32).
    child->set_position(-15, 5);  // in the stencil's content space: world 7..17 x 27..37
    stencil->add_child(child);
    auto clip = clip_with_red(*this, stencil);
    clip->set_inverted(true);
    auto capture = eng::RenderTarget::create(kSide, kSide);
    for (const std::uint8_t opacity : {255, 128, 0}) {
        // The cast prints a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(static_cast<int>(opacity));
        stencil->set_opacity(opacity);
        child->set_opacity(opacity);
        capture->begin();
        capture->draw_tree(scene.get());
        capture->end();
        // The same scene is checked on both routes, the normal frame and the render target, since
        // both must cut alike.
        for (const eng::Bitmap& b : {frame(), capture->image()}) {
            EXPECT_TRUE(near_color(at(b, 32, 32), kGreen)) << "the hole shows what is under the cover";
            EXPECT_TRUE(near_color(at(b, 12, 32), kGreen)) << "the child cuts too";
            EXPECT_TRUE(near_color(at(b, 50, 10), kRed));
        }
    }
    // Hidden differs from opacity 0: the transparent stencil above still cut its hole, while the
    // invisible one leaves the inverted cover whole.
    stencil->set_visible(false);
    EXPECT_TRUE(near_color(at(frame(), 32, 32), kRed)) << "a hidden stencil cuts nothing";
}

TEST_F(ClippingTest, WithoutStencilNothingPassesUnlessInverted) {
    auto clip = clip_with_red(*this, nullptr);
    // A null stencil counts as an empty one: no area passes, and inverting turns that into the
    // whole area.
    EXPECT_TRUE(near_color(at(frame(), 32, 32), kBlack));
    clip->set_inverted(true);
    EXPECT_TRUE(near_color(at(frame(), 32, 32), kRed));
}

}  // namespace
