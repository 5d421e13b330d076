#include <gtest/gtest.h>

#include <functional>

#include "engine/graphics/renderer.h"
#include "engine/widgets/scroll_view.h"
#include "widget_fixture.h"

using namespace eng;
using Phase = TouchPhase;

// A horizontal strip like the item strips: a 300 x 130 view with its lower-left corner at
// (20, 100), eight 100 x 100 thumbs stepping by 130 from x 65, content 1040 wide: offsets run
// from 0 (left end) to -740 (right end). The strip's row y 100..115 holds no thumb.
struct ScrollViewTest : WidgetFixture {
    std::shared_ptr<ScrollView> strip = ScrollView::create({300, 130}, ScrollDirection::horizontal);

    ScrollViewTest() {
        write_image("thumb.png", 100, 100);
        strip->set_position({20, 100});
        strip->set_inner_size({1040, 130});
        scene->add_child(strip);
        for (int i = 0; i < 8; ++i) add_button(strip->content(), "thumb.png", {65.0f + 130.0f * i, 65}, 100 + i);
    }
    [[nodiscard]] float x() const { return strip->content_offset().x; }
    // The world x of thumb i's centre at the current offset.
    [[nodiscard]] float thumb_x(int i) const { return 20 + 65.0f + 130.0f * i + x(); }
};

TEST_F(ScrollViewTest, ThumbsOfAScrolledStripAreHitAtTheirNewPlacesAndOnlyInsideTheView) {
    engine.tap({thumb_x(0), 165});
    engine.tap({thumb_x(3), 165});  // x 475: outside the view's box, clipped away
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], (std::pair{100, Phase::ended}));
    const Bitmap shown = render_scene(engine, 640, 1136);  // rows top-down: design y 165 is row 971
    EXPECT_EQ(shown.pixel(85, 971), (Color4{200, 40, 40, 255})) << "thumb 0 drawn";
    EXPECT_EQ(shown.pixel(475, 971), (Color4{0, 0, 0, 255})) << "thumb 3 clipped from the picture too";

    strip->scroll_to_percent_horizontal(50, 0, false);
    engine.frame();
    EXPECT_FLOAT_EQ(x(), -370);
    events.clear();
    engine.tap({85, 165});  // where thumb 0 was: thumb 3 is there now
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], (std::pair{103, Phase::ended}));
    EXPECT_EQ(strip->touch_began_world(), (Vec2{85, 165})) << "recorded for a touch on a child button";

    engine.tap({thumb_x(2) + 40, 165});  // x 15: on thumb 2, but left of the view's edge at 20
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ScrollViewTest, ADragThatBecomesAScrollEndsTheThumbsTouchAsCancelled) {
    const float start = thumb_x(1);
    drag({{start, 165}, {start - 5, 165}});  // within the threshold: still the thumb's
    EXPECT_FALSE(strip->dragging());
    engine.touch_move(0, {start - 35, 165});
    EXPECT_TRUE(strip->dragging());
    EXPECT_FLOAT_EQ(x(), -35) << "the content follows the finger from where the touch began";
    engine.touch_move(0, {start - 65, 165});
    engine.step_seconds(0.2);  // the finger rests: no fling on lift
    engine.touch_up(0, {start - 65, 165});
    engine.step_frames(5);
    EXPECT_FLOAT_EQ(x(), -65);
    EXPECT_EQ(events, (std::vector<std::pair<int, Phase>>{{101, Phase::began}, {101, Phase::moved}, {101, Phase::cancelled}}));
    EXPECT_EQ(strip->touch_began_world(), (Vec2{start, 165}));

    // Across the scroll axis the same distance is no drag: the press still ends normally.
    events.clear();
    const float now = thumb_x(1);
    drag({{now, 150}, {now, 185}});
    engine.touch_up(0, {now, 185});
    EXPECT_EQ(events.back(), (std::pair{101, Phase::ended}));
    EXPECT_FLOAT_EQ(x(), -65);
}

TEST_F(ScrollViewTest, ANewRequestReplacesAPendingOrRunningOne) {
    strip->set_content_offset({-370, 0});
    // Two requests before any frame: only the second runs, from where the content is.
    strip->scroll_to_right(0, true);
    strip->scroll_to_left(0.2f, true);
    float last = x();
    for (int f = 1; f < 12; ++f) {
        engine.frame();
        EXPECT_GT(x(), last) << "frame " << f << " glides towards the left end";
        EXPECT_LT(x(), 0) << "frame " << f;
        last = x();
    }
    engine.frame();  // 12 frames = 0.2 s
    EXPECT_FLOAT_EQ(x(), 0);

    // A running request is dropped by the next one.
    strip->scroll_to_right(1.0f, false);
    engine.step_frames(7);  // the first frame picks it up and takes its first step
    EXPECT_NEAR(x(), -740.0f * 7 / 60, 0.5f);
    strip->scroll_to_left(0, false);
    engine.frame();
    engine.step_frames(60);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_FALSE(strip->moving());
}

TEST_F(ScrollViewTest, TargetsByDirection) {
    auto column = ScrollView::create({200, 300});
    scene->add_child(column);
    column->set_inner_size({100, 1000});  // raised to the view's width
    EXPECT_EQ(column->inner_size(), (Size{200, 1000}));
    EXPECT_EQ(column->content_offset(), (Vec2{0, -700})) << "a new inner size starts at the top";
    struct Case {
        const char* name;
        ScrollView* view;
        std::function<void(ScrollView&)> ask;
        Vec2 offset;
    };
    const std::vector<Case> cases = {
        {"bottom", column.get(), [](ScrollView& v) { v.scroll_to_bottom(0, false); }, {0, 0}},
        {"top", column.get(), [](ScrollView& v) { v.scroll_to_top(0, false); }, {0, -700}},
        {"vertical 25%", column.get(), [](ScrollView& v) { v.scroll_to_percent_vertical(25, 0, false); }, {0, -525}},
        {"percent clamped", column.get(), [](ScrollView& v) { v.scroll_to_percent_vertical(180, 0, false); }, {0, 0}},
        {"right", strip.get(), [](ScrollView& v) { v.scroll_to_right(0, false); }, {-740, 0}},
        {"left", strip.get(), [](ScrollView& v) { v.scroll_to_left(0, false); }, {0, 0}},
        {"top of a strip", strip.get(), [](ScrollView& v) { v.scroll_to_top(0, false); }, {0, 0}},
    };
    for (const auto& c : cases) {
        c.ask(*c.view);
        engine.frame();
        EXPECT_EQ(c.view->content_offset(), c.offset) << c.name;
    }
}

TEST_F(ScrollViewTest, DragPastAnEdgeBouncesBackOnlyWithBounce) {
    for (bool bounce : {true, false}) {
        strip->set_bounce_enabled(bounce);
        strip->set_content_offset({0, 0});
        drag({{150, 105}, {250, 105}});  // 100 points to the right, past the left end
        EXPECT_FLOAT_EQ(x(), bounce ? 100 * ScrollView::kOvershootFactor : 0) << bounce;
        engine.step_seconds(0.2);
        engine.touch_up(0, {250, 105});
        engine.step_seconds(ScrollView::kBounceSeconds);
        EXPECT_FLOAT_EQ(x(), 0) << bounce;
        EXPECT_FALSE(strip->moving()) << bounce;
    }
    EXPECT_TRUE(events.empty()) << "the row between the thumbs is the view's own";
    EXPECT_EQ(strip->touch_began_world(), (Vec2{150, 105}));
}

TEST_F(ScrollViewTest, AFlickFlingsOnAndStopsAtTheEdge) {
    strip->set_content_offset({-300, 0});
    drag({{300, 105}, {200, 105}});  // 100 points at once: far faster than the speed cap
    engine.touch_up(0, {200, 105});
    engine.frame();
    const float speed = ScrollView::kMaxFlingSpeed;
    EXPECT_FLOAT_EQ(x(), -400 - speed * static_cast<float>(engine.frame_interval()));
    engine.step_seconds(2);
    EXPECT_FLOAT_EQ(x(), -740) << "stopped at the right end";
    EXPECT_FALSE(strip->moving());
}

TEST_F(ScrollViewTest, APausedViewStandsStillAndGoesOnWhenResumed) {
    struct Case {
        const char* name;
        std::function<void()> start;
    };
    const std::vector<Case> cases = {
        {"request", [&] { strip->scroll_to_right(1.0f, false); }},
        {"fling", [&] { drag({{300, 105}, {200, 105}}); engine.touch_up(0, {200, 105}); }},
    };
    for (const auto& c : cases) {
        strip->set_content_offset({0, 0});
        c.start();
        engine.step_frames(10);
        const float held = x();
        EXPECT_LT(held, 0) << c.name;
        strip->pause();
        engine.step_frames(30);
        EXPECT_EQ(x(), held) << c.name;
        strip->resume();
        engine.step_frames(3);
        EXPECT_LT(x(), held) << c.name;
        engine.step_seconds(2);
    }
}
