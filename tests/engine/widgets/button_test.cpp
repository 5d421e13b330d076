/*
 * Drives buttons with simulated touches and checks the phases they report, the size they take from
 * their images and the pixels they draw. A touch enters through the engine, the button turns it
 * into phases, and the callback installed by add_button appends tag and phase to the shared events
 * list. Tests that run a table of cases reuse one button, so they clear that list before each row
 * and must leave no touch down or block in place for the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "widget_fixture.h"

using namespace eng;
using Phase = TouchPhase;

// The two images differ in width and height, so a content size alone tells which of them the
// button took it from.
struct ButtonTest : WidgetFixture {
    ButtonTest() {
        write_image("thumb.png", 100, 80);
        write_image("wide.png", 140, 60);
    }
};

TEST_F(ButtonTest, ContentSizeFollowsTheNormalImageFromFileOrFrame) {
    auto b = add_button(scene.get(), "thumb.png", {320, 568}, 1);
    EXPECT_EQ(b->content_size(), (Size{100, 80}));
    b->load_images("wide.png", "thumb.png");
    EXPECT_EQ(b->content_size(), (Size{140, 60})) << "the pressed image does not decide the size";
    EXPECT_EQ(b->disabled_file(), "thumb.png") << "normal+pressed reload keeps the disabled image";

    // No such file: a cached frame of that name is the fallback.
    engine.module<SpriteFrameCache>().add("Avtar_Frame", std::make_shared<Texture>("Avtar_Frame", Bitmap(50, 40)));
    b->load_images("Avtar_Frame", "Avtar_Frame", "Avtar_Frame");
    EXPECT_EQ(b->content_size(), (Size{50, 40}));

    // Neither: an empty 0 x 0 button that no tap reaches.
    b->load_images("missing.png", "missing.png", "missing.png");
    EXPECT_EQ(b->content_size(), (Size{0, 0}));
    engine.tap({320, 568});
    EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, PhasesOfATouchEndCancelledWhenLiftedOutside) {
    auto b = add_button(scene.get(), "thumb.png", {320, 568}, 7);  // covers x 270..370, y 528..608
    // The outside point lies 130 units right of the button's edge at x 370, in the same row.
    const Vec2 in{320, 568}, out{500, 568};
    struct Case {
        const char* name;
        std::function<void()> touch;
        std::vector<Phase> phases;
    };
    // A touch that began on the button stays with it outside its box, so the move to x 500 still
    // reports moved; only the lift position decides between ended and cancelled. A touch that
    // begins outside reports nothing, even when it slides in and lifts on the button.
    const std::vector<Case> cases = {
        {"tap", [&] { engine.tap(in); }, {Phase::began, Phase::ended}},
        {"lift outside", [&] { drag({in, out}); engine.touch_up(0, out); }, {Phase::began, Phase::moved, Phase::cancelled}},
        {"out and back", [&] { drag({in, out, in}); engine.touch_up(0, in); },
         {Phase::began, Phase::moved, Phase::moved, Phase::ended}},
        {"system cancel", [&] { engine.touch_down(0, in); engine.touch_cancel(0, in); }, {Phase::began, Phase::cancelled}},
        {"begins outside", [&] { drag({out, in}); engine.touch_up(0, in); }, {}},
    };
    for (const auto& c : cases) {
        events.clear();
        c.touch();
        std::vector<Phase> got;
        for (auto& [tag, phase] : events) {
            EXPECT_EQ(tag, 7);
            got.push_back(phase);
        }
        EXPECT_EQ(got, c.phases) << c.name;
        // Every row has to release the button, or the next row would start with the old touch
        // still held.
        EXPECT_FALSE(b->tracking()) << c.name;
    }
}

TEST_F(ButtonTest, APressWhoseEndWentUnheardWhilePausedDoesNotLockTheButton) {
    auto b = add_button(scene.get(), "thumb.png", {320, 568}, 7);
    engine.touch_down(0, {320, 568});
    b->pause();  // a dialog freezes the screen mid-press: the lift never reaches the button
    engine.touch_up(0, {320, 568});
    b->resume();
    engine.tap({320, 568});
    // The lost lift shows up as a cancelled between the two presses, so a listener that pairs each
    // began with an end stays balanced. The second tap then runs its full course.
    EXPECT_EQ(events, (std::vector<std::pair<int, Phase>>{
                          {7, Phase::began}, {7, Phase::cancelled}, {7, Phase::began}, {7, Phase::ended}}));
}

TEST_F(ButtonTest, HitNeedsEveryAncestorVisibleTheButtonEnabledAndAnArea) {
    auto layer = Layer::create();
    scene->add_child(layer);
    auto panel = Sprite::create("wide.png");
    panel->set_position({320, 568});
    layer->add_child(panel);
    // The position is in the panel's space: the 140 x 60 panel centred at (320, 568) has its
    // lower-left corner at (250, 538), and adding (70, 30) gives the world centre.
    auto b = add_button(panel.get(), "thumb.png", {70, 30}, 1);  // world centre (320, 568)

    struct Case {
        const char* name;
        std::function<void(bool)> set;  // true: block, false: undo
    };
    const std::vector<Case> cases = {
        {"hidden layer", [&](bool on) { layer->set_visible(!on); }},
        {"hidden panel", [&](bool on) { panel->set_visible(!on); }},
        {"hidden button", [&](bool on) { b->set_visible(!on); }},
        {"disabled", [&](bool on) { b->set_enabled(!on); }},
        {"panel at scale 0", [&](bool on) { panel->set_scale(on ? 0.0f : 1.0f); }},
    };
    // Each row blocks one condition, taps, undoes it and taps again. The second tap must give
    // began and ended, which proves that the block alone silenced the button and that nothing
    // leaks into the next row.
    for (const auto& c : cases) {
        events.clear();
        c.set(true);
        engine.tap({320, 568});
        EXPECT_TRUE(events.empty()) << c.name;
        c.set(false);
        engine.tap({320, 568});
        EXPECT_EQ(events.size(), 2u) << c.name << " undone";
    }
}

TEST_F(ButtonTest, SwallowsItsTouchesSoTheScreenBehindHearsOnlyTheOthers) {
    auto screen = Layer::create();
    scene->add_child(screen);
    int screen_touches = 0;
    TouchListener l;
    l.on_began = [&](const Touch&) { return ++screen_touches, true; };
    screen->add_touch_listener(std::move(l));
    // The button is a child of the layer that listens, so both lie under the first tap; the
    // second, at (100, 100), misses the button and reaches the layer.
    add_button(screen.get(), "thumb.png", {320, 568}, 3);
    engine.tap({320, 568});
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(screen_touches, 0);
    engine.tap({100, 100});
    EXPECT_EQ(screen_touches, 1);
}

TEST_F(ButtonTest, DrawsTheImageOfItsStateOverNegativeZChildrenAndUnderTheRest) {
    write_image("normal.png", 40, 40, {255, 0, 0, 255});
    write_image("pressed.png", 40, 40, {0, 0, 255, 255});
    write_image("off.png", 40, 40, {128, 128, 128, 255});
    write_image("frame.png", 60, 60, {0, 255, 0, 255});
    write_image("tick.png", 10, 10, {255, 255, 255, 255});
    auto b = Button::create("normal.png", "pressed.png", "off.png");
    b->set_position({320, 568});
    scene->add_child(b);
    // The child position (20, 20) is the middle of the 40 x 40 button, so all three squares share
    // one centre and differ only in reach: tick 5, button 20, frame 30 units each way.
    for (auto [file, z] : {std::pair{"frame.png", -1}, std::pair{"tick.png", 1}}) {
        auto child = Sprite::create(file);
        child->set_position({20, 20});
        b->add_child(child, z);
    }
    // Pixel rows run top-down: design y 568 is row 1136 - 568.
    auto at = [&](int dx) { return render_scene(engine, 640, 1136).pixel(320 + dx, 568); };
    // The offsets pick one square each: 0 is inside all three, 15 is beyond the tick but on the
    // button, 25 is beyond the button but on the frame. Each call renders the scene afresh, so a
    // state change shows in the next sample.
    EXPECT_EQ(at(0), (Color4{255, 255, 255, 255})) << "child over the button";
    EXPECT_EQ(at(25), (Color4{0, 255, 0, 255})) << "z -1 child around the button";
    EXPECT_EQ(at(15), (Color4{255, 0, 0, 255})) << "button over its z -1 child";
    engine.touch_down(0, {320, 568});
    EXPECT_EQ(at(15), (Color4{0, 0, 255, 255})) << "pressed";
    // Lifted before disabling, so the last sample cannot show a press still held.
    engine.touch_up(0, {320, 568});
    b->set_enabled(false);
    EXPECT_EQ(at(15), (Color4{128, 128, 128, 255})) << "disabled";
}
