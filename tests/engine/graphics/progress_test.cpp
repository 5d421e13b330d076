/*
 * Checks a bar-shaped progress timer by the pixels it leaves in a rendered frame and by the values
 * it reports. The tests share one helper that builds the bar, then either set the percentage
 * directly or let an action drive it while the engine steps.
 */
#include "engine/graphics/progress_timer.h"

#include "render_fixture.h"

namespace {

using ProgressTest = RenderFixture;


// A 40 x 10 green bar at (32, 32): x 12..52, y 27..37, growing left to right.
std::shared_ptr<eng::ProgressTimer> add_bar(RenderFixture& f) {
    f.write_image("bar.png", 40, 10, kGreen);
    auto t = eng::ProgressTimer::create(eng::Sprite::create("bar.png"));
    t->set_midpoint({0, 0.5f});
    t->set_bar_change_rate({1, 0});
    t->set_position(32, 32);
    f.scene->add_child(t);
    return t;
}

TEST_F(ProgressTest, BarShowsTheLeftPartUpToThePercentage) {
    auto t = add_bar(*this);
    EXPECT_EQ(t->content_size(), eng::Size(40, 10));
    struct Case {
        float pct;
        int last_green_x, first_black_x;
    };
    // The bar starts at x = 12 and is 40 wide, so 25% ends at 12 + 10 = 22. Columns 21 and 23 are
    // checked, and the one at the edge is left out.
    for (const Case c : {Case{25, 21, 23}, Case{50, 31, 33}, Case{100, 51, 53}}) {
        t->set_percentage(c.pct);
        const eng::Bitmap b = frame();
        EXPECT_TRUE(near_color(at(b, 13, 28), kGreen)) << c.pct;
        EXPECT_TRUE(near_color(at(b, c.last_green_x, 35), kGreen)) << c.pct;
        EXPECT_TRUE(near_color(at(b, c.first_black_x, 32), kBlack)) << c.pct;
    }
    t->set_percentage(0);
    EXPECT_TRUE(near_color(at(frame(), 13, 32), kBlack));
}

TEST_F(ProgressTest, PercentageIsClampedAndMidpointCentresTheBar) {
    auto t = add_bar(*this);
    t->set_percentage(140);
    EXPECT_EQ(t->percentage(), 100.0f);
    t->set_percentage(-3);
    EXPECT_EQ(t->percentage(), 0.0f);
    t->set_midpoint({0.5f, 0.5f});
    t->set_percentage(50);
    // Half of 40 is 20, spread evenly about the middle: 10 to 30 in the bar's own coordinates.
    const eng::Rect r = t->shown_rect();
    EXPECT_FLOAT_EQ(r.min_x(), 10);
    EXPECT_FLOAT_EQ(r.size.width, 20);
    EXPECT_FLOAT_EQ(r.size.height, 10) << "rate 0 on y keeps the full height";
}

TEST_F(ProgressTest, ProgressActionsAnimateThePercentage) {
    auto t = add_bar(*this);
    t->set_percentage(20);
    t->run_action(eng::act::progress_to(0.2, 80));
    engine.step_seconds(0.1);
    // From 20 to 80 in 0.2 s, the halfway point at 0.1 s is 50; the tolerance allows for whole
    // frames.
    EXPECT_NEAR(t->percentage(), 50, 3);
    EXPECT_TRUE(t->busy());
    engine.step_seconds(0.15);
    EXPECT_EQ(t->percentage(), 80.0f);
    EXPECT_FALSE(t->busy());

    // Names its own start, so it begins at 0 although the bar stands at 80.
    t->run_action(eng::act::progress_from_to(4, 0, 100));
    engine.step_seconds(2);
    EXPECT_NEAR(t->percentage(), 50, 1);
    engine.step_seconds(2.1);
    EXPECT_EQ(t->percentage(), 100.0f);
}

}  // namespace
