/*
 * Builds small scenes, renders them to a bitmap and compares chosen pixels with the colours they
 * should have. The fixture makes the design space 64 x 64 and renders it at that size, so a design
 * point is one pixel and at() only has to turn y up into rows down. Several cases also read the
 * texture cache, because which pictures stay decoded depends on what earlier frames drew. frame()
 * only draws; time, actions and scene changes move on through the engine's own frame and step
 * calls, so these must come before the render that checks them.
 */
#include "engine/graphics/renderer.h"

#include "engine/core/actions.h"
#include "render_fixture.h"

namespace {

using eng::Bitmap;
using eng::Color4;

using RenderTest = RenderFixture;

// Quadrants: top-left red, top-right green, bottom-left blue, bottom-right white (as seen).
Bitmap quadrants(int side) {
    Bitmap b(side, side);
    // Row 0 is the top of the picture. With side 8, rows 0 to 3 hold red and green and rows 4 to 7
    // blue and white.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) b.set_pixel(x, y, y < side / 2 ? (x < side / 2 ? kRed : kGreen) : (x < side / 2 ? kBlue : kWhite));
    return b;
}

TEST_F(RenderTest, SpriteIsUprightAndFlips) {
    write_bitmap("quad.png", quadrants(8));
    struct Case {
        bool fx, fy;
        Color4 top_left, bottom_right;
    };
    // One flip swaps the halves along its axis, so a flip in x brings green to the top left and
    // blue to the bottom right. Both flips together exchange the diagonal corners, which a flip
    // applied twice to one axis would not do.
    for (const Case c : {Case{false, false, kRed, kWhite}, Case{true, false, kGreen, kBlue},
                         Case{false, true, kBlue, kGreen}, Case{true, true, kWhite, kRed}}) {
        scene->remove_all_children();
        auto s = add_sprite(nullptr, "quad.png", {20, 20});  // covers 16..24 both ways
        s->set_flipped_x(c.fx);
        s->set_flipped_y(c.fy);
        const Bitmap b = frame();
        // With y up, 23 is the sprite's top row: 64 - 1 - 23 gives bitmap row 40, the first one it
        // covers.
        EXPECT_TRUE(near_color(at(b, 17, 23), c.top_left)) << c.fx << c.fy;
        EXPECT_TRUE(near_color(at(b, 23, 16), c.bottom_right)) << c.fx << c.fy;
        // 15 and 24 are the first columns outside, so the sprite fills exactly 16 to 23 and does
        // not bleed over its edge.
        EXPECT_TRUE(near_color(at(b, 15, 20), kBlack));
        EXPECT_TRUE(near_color(at(b, 24, 20), kBlack));
    }
}

TEST_F(RenderTest, TintMultipliesAndOpacityBlends) {
    write_image("grey.png", 10, 10, {200, 200, 200, 255});
    struct Case {
        eng::Color3 tint;
        std::uint8_t opacity;
        Color4 want;
    };
    // Both effects scale by n / 255. Tint 128 turns 200 into 200 * 128 / 255, about 100, and
    // opacity 128 gives the same 100 because the background is black. Opacity 0 leaves that
    // background as it was.
    for (const Case c : {Case{{255, 255, 255}, 255, {200, 200, 200, 255}}, Case{{255, 0, 128}, 255, {200, 0, 100, 255}},
                         Case{{255, 255, 255}, 128, {100, 100, 100, 255}}, Case{{255, 255, 255}, 0, kBlack}}) {
        scene->remove_all_children();
        auto s = add_sprite(nullptr, "grey.png", {32, 32});
        s->set_color(c.tint);
        s->set_opacity(c.opacity);
        EXPECT_TRUE(near_color(at(frame(), 32, 32), c.want)) << int(c.opacity);
    }
}

TEST_F(RenderTest, ScaledRotatedAndStretchedToTheFrame) {
    write_image("bar.png", 8, 2, kRed);
    auto s = add_sprite(nullptr, "bar.png", {32, 32});
    s->set_rotation(90);  // clockwise: now 2 wide, 8 tall
    s->set_scale(2);      // 4 wide, 16 tall: x 30..34, y 24..40
    Bitmap b = frame();
    EXPECT_TRUE(near_color(at(b, 31, 38), kRed));
    // Without the rotation the bar would cover x 24..40 and y 30..34, and this point would be red.
    EXPECT_TRUE(near_color(at(b, 38, 31), kBlack));
    // A frame twice as wide as the design stretches x only, drawn either way.
    for (const auto stretch : {eng::Stretch::via_design_size, eng::Stretch::direct}) {
        // Only x doubles: the bar's 30..34 becomes 60..68, so column 64 is inside and 56 outside.
        // In y it still ends at 40, so design row 45 stays black.
        b = eng::render_scene(engine, 128, 64, stretch);
        EXPECT_TRUE(near_color(b.pixel(64, 64 - 1 - 38), kRed));
        EXPECT_TRUE(near_color(b.pixel(56, 64 - 1 - 38), kBlack));
        EXPECT_TRUE(near_color(b.pixel(64, 64 - 1 - 45), kBlack));
    }
}

TEST_F(RenderTest, WalkOrderLocalZAndGlobalZ) {
    write_image("red.png", 20, 20, kRed);
    write_image("blue.png", 10, 10, kBlue);
    write_image("green.png", 10, 10, kGreen);
    // Covers 22..42 both ways. Child positions count from the parent's lower left corner, so the
    // child at x 5 lands on 22..32 and the one at x 15 on 32..42.
    auto parent = add_sprite(nullptr, "red.png", {32, 32});
    auto behind = add_sprite(parent.get(), "blue.png", {5, 10}, -1);  // x 0..10 of the parent
    auto over = add_sprite(parent.get(), "blue.png", {15, 10}, 1);    // x 10..20
    Bitmap b = frame();
    EXPECT_TRUE(near_color(at(b, 25, 32), kRed)) << "negative z draws behind its parent";
    EXPECT_TRUE(near_color(at(b, 39, 32), kBlue));
    // Global z 1 draws after everything of pass 0, even when added first.
    auto popup = add_sprite(nullptr, "green.png", {10, 10});
    popup->set_global_z(1);
    // Covers 0..20 around the same centre and is added later at the same local z, so it would hide
    // the green picture if global z did not come first.
    add_sprite(nullptr, "red.png", {10, 10});
    EXPECT_TRUE(near_color(at(frame(), 10, 10), kGreen));
}

TEST_F(RenderTest, TransparentMarginsTranslucentAndOpaqueArt) {
    Bitmap canvas(40, 40);  // a 10 x 6 picture at (20, 4) of a transparent canvas (y down)
    for (int y = 4; y < 10; ++y)
        for (int x = 20; x < 30; ++x) canvas.set_pixel(x, y, kGreen);
    write_bitmap("layer.png", canvas);
    write_image("photo.jpg", 8, 8, kBlue);
    write_image("glow.png", 8, 8, {255, 255, 255, 128});
    add_sprite(nullptr, "glow.png", {10, 56});
    auto layer = add_sprite(nullptr, "layer.png", {20, 20});  // canvas covers 0..40
    auto photo = add_sprite(nullptr, "photo.jpg", {50, 50});
    EXPECT_EQ(layer->content_size(), eng::Size(40, 40));
    const Bitmap b = frame();
    // The canvas spans y 0..40, so its rows 4 to 9 land on y 30..36, where 33 lies. The next point
    // is in the transparent margin.
    EXPECT_TRUE(near_color(at(b, 25, 33), kGreen));
    EXPECT_TRUE(near_color(at(b, 25, 20), kBlack));
    // JPEG is lossy, hence the wider tolerance.
    EXPECT_TRUE(near_color(at(b, 50, 50), kBlue, 6));
    EXPECT_TRUE(near_color(at(b, 10, 56), {128, 128, 128, 255}));
    EXPECT_FALSE(layer->texture()->opaque());
    // Visible bounds count in picture pixels with y down, and leave the content size at the full
    // canvas.
    EXPECT_EQ(layer->texture()->visible_bounds().origin, eng::Vec2(20, 4));
    EXPECT_EQ(layer->texture()->visible_bounds().size, eng::Size(10, 6));
    EXPECT_TRUE(photo->texture()->opaque());
}

TEST_F(RenderTest, TextureBudgetDropsLeastRecentlyUsedPixelsAndRedecodes) {
    for (const char* name : {"a.png", "b.png", "c.png"}) write_image(name, 20, 20, kGreen);
    auto& cache = engine.module<eng::TextureCache>();
    // A decoded pixel takes 4 bytes, so a picture takes 1600 and the budget is 3200. The third
    // picture would bring the total to 4800 and forces one out.
    cache.set_budget(2 * 20 * 20 * 4);  // room for two
    auto a = add_sprite(nullptr, "a.png", {10, 10});
    auto b = add_sprite(nullptr, "b.png", {30, 10});
    (void)frame();
    EXPECT_LE(cache.decoded_bytes(), cache.budget());
    auto c = add_sprite(nullptr, "c.png", {50, 10});
    // The next frame then uses b and c but not a, which makes a the least recently used.
    a->set_visible(false);
    (void)frame();  // a, b and c decoded, a used longest ago
    EXPECT_FALSE(a->texture()->decoded());
    EXPECT_TRUE(c->texture()->decoded());
    EXPECT_LE(cache.decoded_bytes(), cache.budget());
    a->set_visible(true);
    EXPECT_TRUE(near_color(at(frame(), 10, 10), kGreen)) << "decoded again when drawn";
    // Dropping pixels must not touch the size, or layouts would shift when the budget is tight.
    EXPECT_EQ(a->content_size(), eng::Size(20, 20));
}

TEST_F(RenderTest, ANewScenesFirstFrameLetsTheOldScenesPicturesGoPastHalfTheBudget) {
    for (const char* name : {"old1.png", "old2.png", "new1.png", "new2.png"}) write_image(name, 20, 20, kGreen);
    auto& cache = engine.module<eng::TextureCache>();
    constexpr std::size_t kOne = 20 * 20 * 4;
    struct Case {
        std::size_t budget;
        bool old_kept;
    };
    // Four pictures fit a budget of four, so only the scene change lets the old two go.
    for (const Case c : {Case{8 * kOne, true}, Case{4 * kOne, false}}) {
        // The limit in the frame after a scene change is half the budget. Half of eight is four,
        // so all four pictures stay; half of four is two, which leaves room for the new scene's
        // pair alone.
        SCOPED_TRACE(c.budget / kOne);
        cache.set_budget(c.budget);
        // The cache outlives a case, so pixels decoded in the previous round would spoil this one.
        for (const char* name : {"old1.png", "old2.png", "new1.png", "new2.png"}) cache.get(name)->release_pixels();
        auto old_scene = eng::Scene::create();
        engine.replace_scene(old_scene);
        engine.frame();
        for (const char* name : {"old1.png", "old2.png"}) old_scene->add_child(eng::Sprite::create(name));
        (void)frame();
        auto next = eng::Scene::create();
        for (const char* name : {"new1.png", "new2.png"}) next->add_child(eng::Sprite::create(name));
        engine.replace_scene(next);
        engine.frame();
        (void)frame();
        EXPECT_TRUE(cache.get("new1.png")->decoded() && cache.get("new2.png")->decoded()) << "the new scene's own";
        EXPECT_EQ(cache.get("old1.png")->decoded(), c.old_kept);
        EXPECT_EQ(cache.get("old2.png")->decoded(), c.old_kept);
    }
}

// A picture that cannot put a pixel on the target is not drawn, so neither decoded nor kept
// (a long map or strip holds many pictures of which a few are in view).
TEST_F(RenderTest, PicturesOffTheTargetAreNotDecoded) {
    struct Case {
        const char* where;
        eng::Vec2 pos;
        float scale;
        bool decoded;
    };
    // The picture is 20 wide, so it reaches 10 times the scale from its centre. At x 70 it starts
    // at 60, inside the 64 wide target. At x 80 it would start at 70, but scale 2 moves that to 60
    // and into view.
    const Case cases[] = {
        {"inside", {32, 32}, 1, true},
        {"partly in on the right", {70, 32}, 1, true},
        {"off to the right", {200, 32}, 1, false},
        {"off below", {32, -40}, 1, false},
        {"off to the left, scaled", {-60, 32}, 1.5f, false},
        {"scaled into view from outside", {80, 32}, 2.0f, true},
    };
    auto& cache = engine.module<eng::TextureCache>();
    write_image("far.png", 20, 20, kGreen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        scene->remove_all_children();
        cache.get("far.png")->release_pixels();
        auto s = add_sprite(nullptr, "far.png", c.pos);
        s->set_scale(c.scale);
        // Three frames are enough for a still, scaled sprite to get its kept copy, so the check
        // below would notice one made off the target.
        for (int i = 0; i < 3; ++i) (void)frame();
        EXPECT_EQ(s->texture()->decoded(), c.decoded);
        if (!c.decoded) {
            EXPECT_FALSE(s->keeps_scaled_copy());
        }
    }
}

class Probe : public eng::Node {
public:
    // Mutable because draw() is const, yet has to count its calls.
    mutable int draws = 0;
    void draw(eng::DrawContext&) const override { ++draws; }
};

TEST_F(RenderTest, InvisibleNodesAndTheirSubtreesAreNotVisited) {
    auto hidden = eng::Node::make<Probe>();
    auto under_hidden = eng::Node::make<Probe>();
    auto shown = eng::Node::make<Probe>();
    auto flat = eng::Node::make<Probe>();  // scale 0: nothing to draw
    scene->add_child(hidden);
    hidden->add_child(under_hidden);
    scene->add_child(shown);
    scene->add_child(flat);
    hidden->set_visible(false);
    flat->set_scale(0);
    (void)frame();
    EXPECT_EQ(hidden->draws, 0);
    EXPECT_EQ(under_hidden->draws, 0);
    EXPECT_EQ(shown->draws, 1);
    EXPECT_EQ(flat->draws, 0);
    // Showing the parent again is enough for the child to be visited; its own visibility was not
    // changed.
    hidden->set_visible(true);
    (void)frame();
    EXPECT_EQ(under_hidden->draws, 1);
}

TEST_F(RenderTest, SceneFadeShowsOutgoingThenIncomingUnderBlack) {
    add_fill(nullptr, kWhite);
    auto next = eng::Scene::create();
    next->set_content_size({kSide, kSide});
    next->add_child(eng::ColorLayer::create(kGreen));
    engine.replace_scene(next, 0.2);
    // A failed ASSERT leaves only this lambda, so the test goes on with its next step.
    auto expect_faded = [&](Color4 base) {
        const eng::Transition* t = engine.transition();
        ASSERT_NE(t, nullptr);
        // The expected colour follows the black the transition reports, not a fixed number. At
        // black 0.5, green {30, 200, 60} should show as {15, 100, 30}.
        const float keep = 1.0f - t->black();
        EXPECT_GT(t->black(), 0.0f);
        const Color4 want{static_cast<std::uint8_t>(base.r * keep), static_cast<std::uint8_t>(base.g * keep),
                          static_cast<std::uint8_t>(base.b * keep), 255};
        EXPECT_TRUE(near_color(at(frame(), 5, 5), want));
    };
    // The checks fall at 0.05, 0.15 and 0.25 s of a 0.2 s fade: the old scene, the new one, and
    // after the end.
    engine.step_seconds(0.05);
    expect_faded(kWhite);
    engine.step_seconds(0.1);
    expect_faded(kGreen);
    engine.step_seconds(0.1);
    EXPECT_EQ(engine.transition(), nullptr);
    EXPECT_TRUE(near_color(at(frame(), 5, 5), kGreen));
}

TEST_F(RenderTest, ColorLayerOpacityAnimates) {
    add_fill(nullptr, kWhite);
    auto dim = add_fill(nullptr, {0, 0, 0, 0});
    EXPECT_EQ(dim->content_size(), eng::Size(kSide, kSide));
    EXPECT_TRUE(near_color(at(frame(), 40, 40), kWhite));
    dim->run_action(eng::act::fade_to(0.1, 200));
    engine.step_seconds(0.1);
    EXPECT_EQ(dim->opacity(), 200);
    // Black at opacity 200 leaves 255 * (255 - 200) / 255 = 55 of the white.
    EXPECT_TRUE(near_color(at(frame(), 40, 40), {55, 55, 55, 255}));
}

}  // namespace
