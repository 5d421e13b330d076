// Damage tracking (renderer.h: render_changes): after each kind of change the kept picture,
// drawn again only where the change reached, equals a full redraw of the same frame; a frame
// with no change draws nothing; a small change draws a small part. Each row changes one
// thing in a scene drawn once, both at the design size and stretched onto a larger picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/graphics/clipping_node.h"
#include "engine/graphics/label.h"
#include "render_fixture.h"
#include "tests/support/picture_compare.h"

namespace {

// Builds one small scene in which pictures depend on each other: b overlaps a and lies over it,
// child hangs from parent, and a clip shows its content through hole. The handles are members so
// that a row of kChanges can reach the node it alters. GoogleTest makes a new fixture for each
// test, so no change carries over into the next one.
struct DamageFixture : RenderFixture {
    std::shared_ptr<eng::Sprite> a, b, parent, child;
    std::shared_ptr<eng::ClippingNode> clip;
    std::shared_ptr<eng::Sprite> hole;

    DamageFixture() {
        files->append_search_path(std::filesystem::path(TEST_BINARY_DIR) / "assets");  // the pack's fonts
        write_image("a.png", 10, 8, kRed);
        write_image("b.png", 6, 6, kGreen);
        write_image("hole.png", 12, 12, kWhite);
        add_fill(nullptr, kBlue);
        a = add_sprite(nullptr, "a.png", {12, 12});
        b = add_sprite(nullptr, "b.png", {14, 14}, 1);  // over a
        parent = add_sprite(nullptr, "a.png", {44, 44});
        child = add_sprite(parent.get(), "b.png", {2, 2});
        // At 12 x 12 the stencil covers the 10 x 8 picture it clips, so nothing is cut off until a
        // row moves the stencil or inverts the clip.
        hole = eng::Sprite::create("hole.png");
        clip = eng::ClippingNode::create(hole);
        clip->set_position(44, 14);
        scene->add_child(clip);
        clip->add_child(eng::Sprite::create("a.png"));
    }
};

// One row of the table. The name also becomes part of the test's name, so it has to stay unique
// and hold only letters, digits and spaces.
struct Change {
    const char* name;
    std::function<void(DamageFixture&)> apply;
};

// The rows differ in what has to be drawn again: "move" leaves its old place entirely, "move under
// another" stays beneath b, which must be drawn over it again, and rows on the parent must reach
// the child too. "raise behind to front" moves nothing: z 2 merely passes b's 1.
const Change kChanges[] = {
    {"move", [](DamageFixture& f) { f.a->set_position(30, 30); }},
    {"move under another", [](DamageFixture& f) { f.a->set_position(13, 13); }},
    {"scale", [](DamageFixture& f) { f.a->set_scale(1.7f); }},
    {"rotate", [](DamageFixture& f) { f.a->set_rotation(33); }},
    {"anchor", [](DamageFixture& f) { f.a->set_anchor({0, 0}); }},
    {"opacity", [](DamageFixture& f) { f.b->set_opacity(90); }},
    {"tint", [](DamageFixture& f) { f.b->set_color({255, 0, 0}); }},
    {"hide", [](DamageFixture& f) { f.b->set_visible(false); }},
    {"hide the parent", [](DamageFixture& f) { f.parent->set_visible(false); }},
    {"scale the parent to 0", [](DamageFixture& f) { f.parent->set_scale(0); }},
    {"remove", [](DamageFixture& f) { f.b->remove_from_parent(); }},
    {"remove the parent", [](DamageFixture& f) { f.parent->remove_from_parent(); }},
    {"raise behind to front", [](DamageFixture& f) { f.a->set_local_z(2); }},
    {"global z", [](DamageFixture& f) { f.a->set_global_z(1); }},
    {"picture", [](DamageFixture& f) { f.a->set_texture("b.png"); }},
    {"flip", [](DamageFixture& f) { f.parent->set_flipped_x(true); }},
    {"move the parent", [](DamageFixture& f) { f.parent->set_position(40, 50); }},
    {"add", [](DamageFixture& f) { f.add_sprite(f.parent.get(), "b.png", {8, 0}, -1); }},
    {"stencil moves", [](DamageFixture& f) { f.hole->set_position(4, 4); }},
    {"clip inverted", [](DamageFixture& f) { f.clip->set_inverted(true); }},
    {"label", [](DamageFixture& f) {
         auto label = eng::Label::create("Hi", "arial.ttf", 12);
         label->set_position(32, 32);
         f.scene->add_child(label, 3);
     }},
};

class Damage : public DamageFixture, public testing::WithParamInterface<Change> {};

// The tracked picture after `change`, against a full redraw, at w x h.
void expect_same_after(Damage& f, const Change& change, int w, int h) {
    eng::Bitmap tracked(w, h);
    // The first call for a bitmap has no earlier picture to build on, so it draws everything. The
    // later comparisons rest on that, hence the ASSERT.
    ASSERT_EQ(eng::render_changes(f.engine, tracked).kind, eng::FrameUpdate::Kind::whole);
    for (int i = 0; i < 3; ++i) (void)eng::render_scene(f.engine, w, h);  // the kept copies are made
    EXPECT_EQ(eng::render_changes(f.engine, tracked).kind, eng::FrameUpdate::Kind::nothing) << "nothing changed yet";
    change.apply(f);
    f.engine.step_frames(1);
    const eng::FrameUpdate update = eng::render_changes(f.engine, tracked);
    EXPECT_TRUE(update.drawn()) << change.name;
    // Drawn into its own bitmap after the tracked one, so it cannot repair an area the partial
    // update missed.
    const eng::Bitmap full = eng::render_scene(f.engine, w, h);
    const auto diff = eng::testing::compare_pictures(tracked.data(), full.data(), static_cast<std::size_t>(w) * h);
    EXPECT_LE(diff.worst, eng::testing::kKeptCopyRounding) << change.name << " at " << w << " x " << h;
    // Drawing a change uses it up: a second call with no new change finds nothing to do.
    EXPECT_EQ(eng::render_changes(f.engine, tracked).kind, eng::FrameUpdate::Kind::nothing) << change.name;
}

TEST_P(Damage, TheKeptPictureIsTheFullRedrawAtTheDesignSize) { expect_same_after(*this, GetParam(), kSide, kSide); }
// The two sides stretch by different factors, so changed areas must be mapped to pixels separately
// in x and y.
TEST_P(Damage, TheKeptPictureIsTheFullRedrawStretched) { expect_same_after(*this, GetParam(), 150, 170); }

INSTANTIATE_TEST_SUITE_P(Changes, Damage, testing::ValuesIn(kChanges), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest accepts no spaces in test names: "move the parent" becomes "move_the_parent".
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

using DamageParts = DamageFixture;

TEST_F(DamageParts, ASmallChangeDrawsOnlyAroundWhereItWasAndIs) {
    eng::Bitmap tracked(kSide, kSide);
    (void)eng::render_changes(engine, tracked);
    b->set_position(16, 14);  // 2 points right: 6 x 6 becomes 8 x 6, and the padding
    const eng::FrameUpdate update = eng::render_changes(engine, tracked);
    ASSERT_EQ(update.kind, eng::FrameUpdate::Kind::part);
    int area = 0;
    for (const auto& r : update.parts()) area += r.width * r.height;
    // Padding counts on both sides, with one more pixel per axis for rounding outwards. The lower
    // bound of 48 is the bare 8 x 6 union of old and new place.
    EXPECT_LE(area, (8 + 2 * eng::kInkPadding + 1) * (6 + 2 * eng::kInkPadding + 1));
    EXPECT_GE(area, 8 * 6);
}

TEST_F(DamageParts, ANodePoppingInFromNearlyNothingLeavesTheRestOfTheFrameDrawn) {
    const eng::Bitmap before = frame();
    auto tiny = add_sprite(nullptr, "a.png", {30, 30}, -5);  // drawn first, at a pop-in's first step
    // The 10-point picture shrinks to about 0.00002 points, a transform that can barely be
    // inverted. The comparison allows no difference at all, so the sprite itself may not leave a
    // trace either.
    tiny->set_scale(2.27692e-06f);
    const eng::Bitmap after = frame();
    EXPECT_EQ(eng::testing::compare_pictures(before.data(), after.data(), kSide * kSide).worst, 0);
}

TEST_F(DamageParts, SettingTheSameValuesChangesNothing) {
    eng::Bitmap tracked(kSide, kSide);
    (void)eng::render_changes(engine, tracked);
    // Each setter gets the value the node already has, so a setter that marks a change without
    // comparing first fails here.
    a->set_position(a->position());
    a->set_opacity(a->opacity());
    a->set_texture(a->texture());
    a->set_visible(true);
    EXPECT_FALSE(engine.changed());
    EXPECT_EQ(eng::render_changes(engine, tracked).kind, eng::FrameUpdate::Kind::nothing);
}

TEST_F(DamageParts, AnotherPictureOrASceneChangeIsDrawnWhole) {
    eng::Bitmap tracked(kSide, kSide), other(kSide, kSide);
    (void)eng::render_changes(engine, tracked);
    // Nothing in the scene changed, but this bitmap has never been drawn into, so a partial update
    // would leave the rest of it empty.
    EXPECT_EQ(eng::render_changes(engine, other).kind, eng::FrameUpdate::Kind::whole);
    auto next = eng::Scene::create();
    engine.replace_scene(next);
    engine.step_frames(1);
    // The bitmap is the same as in the last call, so only the new scene can be the reason for a
    // whole redraw.
    EXPECT_EQ(eng::render_changes(engine, other).kind, eng::FrameUpdate::Kind::whole);
    EXPECT_EQ(eng::render_changes(engine, other).kind, eng::FrameUpdate::Kind::nothing);
}

}  // namespace
