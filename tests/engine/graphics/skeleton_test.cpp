// Skeletal animation: the pack's flags, tracks and their clock, the pose, unusable files; and
// the JSON reader underneath.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/graphics/color_layer.h"
#include "engine/graphics/json.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/skeleton.h"
#include "pack_fixture.h"

namespace {

using eng::SkeletonAnimation;

// Each skeleton is built from a JSON and an atlas file sharing one base name and goes into the
// scene at z -1, so whatever a test adds at z 0 or above draws over it. Tests that pair files with
// different names call create themselves.
struct SkeletonTest : PackFixture {
    std::shared_ptr<SkeletonAnimation> add(const std::string& name) {
        auto s = SkeletonAnimation::create(name + ".json", name + ".atlas", 1.0f);
        scene->add_child(s, -1);
        return s;
    }
};

TEST_F(SkeletonTest, EveryCountryFlagLoadsWithItsWaveAnimation) {
    for (const char* country : {"India", "Indonesia", "Usa", "Paris", "Australia", "Dubai", "London", "Rome", "Egypt",
                                "Russia", "Mexico"}) {
        SCOPED_TRACE(country);
        auto s = add(country);
        EXPECT_TRUE(s->loaded());
        EXPECT_TRUE(s->has_animation("animation"));
        EXPECT_GT(s->animation_duration("animation"), 0);
        // A loaded skeleton still reports an empty content size, so its extent cannot be read from
        // the node.
        EXPECT_EQ(s->content_size(), (eng::Size{}));
        EXPECT_EQ(s->json_file(), std::string(country) + ".json");
    }
}

TEST_F(SkeletonTest, TrackKeepsNameLoopAndTimeWhichStopsWhilePaused) {
    auto s = add("India");
    s->set_position(25, 134);
    s->set_scale(-0.25f, 0.25f);
    // Before the first set_animation there is no track, which reads as -1 and so cannot be
    // mistaken for track 0.
    EXPECT_EQ(s->track(), -1);
    s->set_animation(1, "animation", true);
    EXPECT_EQ(s->track(), 1);
    EXPECT_EQ(s->animation_name(), "animation");
    EXPECT_TRUE(s->loop());
    EXPECT_EQ(s->time(), 0.0f);
    // One stepped frame is 1/60 s, so 30 frames bring the clock to 0.5. The second 30, stepped
    // while paused, would make it 1.0 if the pause did not hold.
    engine.step_frames(30);
    EXPECT_NEAR(s->time(), 0.5, 1e-3);
    s->pause();
    engine.step_frames(30);
    EXPECT_NEAR(s->time(), 0.5, 1e-3);
    s->resume();
    // Setting the same animation on the same track again is a restart: the time returns to 0 and
    // the new loop flag replaces the old one.
    s->set_animation(1, "animation", false);
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_FALSE(s->loop());
}

TEST_F(SkeletonTest, PoseWavesAndRepeatsWhenLooping) {
    auto looping = add("Paris");
    auto once = add("Paris");
    looping->set_animation(1, "animation", true);
    once->set_animation(1, "animation", false);
    // Read before any frame is stepped, this is the pose at time 0. It serves as the reference for
    // both skeletons, which are made from the same files and never moved.
    const eng::Vec2 rest = looping->bone_origin("cloth4");
    engine.step_frames(15);  // 0.25 s
    const eng::Vec2 quarter = looping->bone_origin("cloth4");
    // The bone must really have moved by now. Without this check, a skeleton that never animates
    // would pass the comparisons below.
    EXPECT_GT(std::abs(quarter.y - rest.y) + std::abs(quarter.x - rest.x), 1.0f);
    // Both clocks now stand at 75 / 60 = 1.25 s. The looping track wraps to 0.25 s and matches the
    // quarter pose, while the other is past its end.
    engine.step_frames(60);  // one animation length later
    EXPECT_NEAR(looping->bone_origin("cloth4").x, quarter.x, 0.05);
    EXPECT_NEAR(looping->bone_origin("cloth4").y, quarter.y, 0.05);
    // Played once, it holds its last pose, which is the first one again for this wave.
    EXPECT_NEAR(once->bone_origin("cloth4").x, rest.x, 0.05);
    EXPECT_NEAR(once->bone_origin("cloth4").y, rest.y, 0.05);
}

TEST_F(SkeletonTest, DrawsItsPageImageWhereTheClothHangs) {
    engine.set_design_resolution({200, 200}, eng::ResolutionPolicy::exact_fit);
    auto s = add("India");  // cloth 400 x 240 hanging from the origin to the right
    // With the origin at y 180 and a height of 60, the cloth covers x 0 to 100 and y 180 down to
    // 120. Bitmap rows count from the top, hence 200 - y: y 172 lies just under the top edge, y
    // 150 is the middle of the cloth, and (150, 50) is outside it both ways.
    s->set_position(0, 180);
    s->set_scale(0.25f);  // 100 x 60
    const eng::Bitmap frame = eng::render_scene(engine, 200, 200);
    // India_flag.png's top stripe is #ff9933 in the manifest, its middle one white.
    EXPECT_TRUE(near_color(frame.pixel(50, 200 - 172), {0xff, 0x99, 0x33, 255}, 40));
    EXPECT_TRUE(near_color(frame.pixel(50, 200 - 150), {0xff, 0xff, 0xff, 255}, 40));
    EXPECT_TRUE(near_color(frame.pixel(150, 200 - 50), {0, 0, 0, 255}));  // the black behind the scene
}

// A bone scaled to 0 (by the file or by an animation) and an attachment without a size draw
// nothing, and what is drawn after the skeleton still shows: a full-screen layer above it.
TEST_F(SkeletonTest, ZeroScaleBonesAndSizelessAttachmentsLeaveTheFrameDrawable) {
    engine.set_design_resolution({200, 200}, eng::ResolutionPolicy::exact_fit);
    write_image("page.png", 8, 8);
    write_text("odd.atlas", "page page.png 8 8\nregion r 0 0 8 8\n");
    // In order: a child bone scaled to 0 by the file, an attachment with neither width nor height,
    // and a root bone whose animation sets only its x scale to 0.
    const char* skeletons[] = {
        R"({"bones": [{"name": "root"}, {"name": "flat", "parent": "root", "scaleX": 0, "scaleY": 0}],
            "slots": [{"bone": "flat", "attachment": "a"}], "attachments": {"a": {"region": "r", "width": 20, "height": 20}}})",
        R"({"bones": [{"name": "root"}], "slots": [{"bone": "root", "attachment": "a"}], "attachments": {"a": {"region": "r"}}})",
        R"({"bones": [{"name": "root"}], "slots": [{"bone": "root", "attachment": "a"}],
            "attachments": {"a": {"region": "r", "width": 20, "height": 20}},
            "animations": {"squash": {"bones": {"root": {"scale": [{"time": 0, "x": 0, "y": 1}]}}}}})",
    };
    for (const char* json : skeletons) {
        SCOPED_TRACE(json);
        write_text("odd.json", json);
        auto s = add("odd");
        // Only the third file has this animation. The other two are asked for a name they lack,
        // and must still count as loaded and leave the frame drawable.
        s->set_animation(0, "squash", true);
        s->set_position(100, 100);
        ASSERT_TRUE(s->loaded());
        auto cover = eng::ColorLayer::create({0, 200, 0, 255});
        scene->add_child(cover, 5);
        const eng::Bitmap frame = eng::render_scene(engine, 200, 200);
        // One point is where the skeleton stands and the other far from it, so the layer has to
        // show across the frame and not just beside the skeleton.
        EXPECT_TRUE(near_color(frame.pixel(100, 100), {0, 200, 0, 255}));
        EXPECT_TRUE(near_color(frame.pixel(10, 10), {0, 200, 0, 255}));
        // The cover has to go before the next pass, or it would colour the next frame by itself
        // and hide a failure there.
        cover->remove_from_parent();
        s->remove_from_parent();
    }
}

// Numbers beyond what a pose can use are clamped (or, not finite, replaced by their default)
// with one log line each; atlas pixels outside a page make the atlas unusable.
TEST_F(SkeletonTest, OutOfRangeNumbersAreCheckedWithOneLogLineEach) {
    write_text("odd.atlas", "page page.png 8 8\nregion r 0 0 8 8\n");
    write_text("huge.atlas", "page page.png 8 8\nregion r 0 0 99999 8\n");
    // As doubles, 1e39 and 1e300 are finite, though too large for a float, while 1e999 overflows
    // to infinity. The angles 1 and 2 are in range and add no log line.
    write_text("odd.json", R"({"bones": [{"name": "root", "x": 1e39, "scaleX": 1e300, "rotation": 1e999}],
        "animations": {"spin": {"bones": {"root": {"rotate": [{"time": -5, "angle": 1}, {"time": 1e9, "angle": 2}]}}}}})");
    {
        eng::LogCapture log;
        auto s = add("odd");
        ASSERT_TRUE(s->loaded());
        EXPECT_EQ(log.lines().size(), 5u);  // x, scaleX, rotation and both key times
        // The last key, at 1e9, is clamped to 3600 s, and the duration follows the clamped key.
        EXPECT_EQ(s->animation_duration("spin"), 3600.0f);
        EXPECT_EQ(s->bone_origin("root").x, 1e5f);
    }
    eng::LogCapture log;
    // The same JSON is paired with another atlas, whose region is 99999 wide on a page of 8. The
    // skeleton may log lines of its own, so the check looks for one message and not for a count.
    auto s = SkeletonAnimation::create("odd.json", "huge.atlas", 1.0f);
    scene->add_child(s);
    EXPECT_FALSE(s->loaded());
    EXPECT_TRUE(log.contains("bad region line 2"));
}

TEST_F(SkeletonTest, UnusableFilesLeaveAnEmptySkeletonThatStillKeepsItsTrack) {
    write_text("bad.json", R"({"bones": [{"name": "a", "parent": "nobody"}]})");
    write_text("bad.atlas", "page bad.png 10 10\n");
    write_text("ok.json", R"({"bones": [{"name": "root"}]})");
    write_text("noatlas.atlas", "region x 0 0 1 1\n");
    // The cases are a pair of files this test does not write, a bone whose parent is not in the
    // file, and a region line that comes before any page line.
    const std::pair<const char*, const char*> cases[] = {
        {"Atlantis.json", "Atlantis.atlas"}, {"bad.json", "bad.atlas"}, {"ok.json", "noatlas.atlas"}};
    for (auto [json, atlas] : cases) {
        SCOPED_TRACE(json);
        eng::LogCapture log;
        auto s = SkeletonAnimation::create(json, atlas, 1.0f);
        scene->add_child(s);
        EXPECT_FALSE(s->loaded());
        // A failed load reports once, even where more than one thing is wrong, as with the first
        // pair.
        EXPECT_EQ(log.lines().size(), 1u);
        // The track works without any animation data: the name is kept and the clock runs, 6
        // frames making 0.1 s.
        s->set_animation(1, "animation", true);
        engine.step_frames(6);
        EXPECT_EQ(s->animation_name(), "animation");
        EXPECT_NEAR(s->time(), 0.1, 1e-3);
        EXPECT_NO_FATAL_FAILURE((void)eng::render_scene(engine, 16, 16));
    }
}

TEST(Json, ParsesValuesAndRefusesMalformedText) {
    const auto v = eng::parse_json(R"( {"a": [1, -2.5e1, true, null], "s": "x\n\u00e9\ud83d\ude00", "o": {}} )");
    ASSERT_TRUE(v.has_value());
    ASSERT_EQ((*v)["a"].array().size(), 4u);
    EXPECT_EQ((*v)["a"].array()[1].number(), -25);
    EXPECT_TRUE((*v)["a"].array()[3].is_null());
    EXPECT_EQ((*v)["s"].string(), "x\n\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_TRUE((*v)["o"].is_object());
    // Looking up an absent key gives a null value that can itself be indexed, so a chain of
    // lookups needs no check at each step.
    EXPECT_TRUE((*v)["missing"]["deeper"].is_null());

    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "01x", "\"open", "tru", "[1] 2", "\"\\q\"", "-"}) {
        eng::JsonError error;
        EXPECT_FALSE(eng::parse_json(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.message.empty()) << bad;
    }
    // The brackets balance, so this text is refused for its depth alone: nesting has a limit
    // somewhere below 500.
    EXPECT_FALSE(eng::parse_json(std::string(500, '[') + std::string(500, ']')).has_value());
}

}  // namespace
