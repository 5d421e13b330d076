/*
 * Touches a slider that sits on a dialog layer with its own listener, and checks the events and
 * percents it reports and which of the two gets each touch. The slider turns a touch's x into a
 * percent and moves its knob before its callback records the event, so every entry holds the value
 * already in force. The dialog's counter rises only for touches that the slider did not swallow.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/graphics/sprite.h"
#include "engine/widgets/slider.h"
#include "widget_fixture.h"

using namespace eng;

// A 200 x 20 track centred at (320, 500): x 220..420 maps to 0..100, y 490..510. Its knob is
// 30 x 30, so it stands out 5 points above and below the track.
struct SliderTest : WidgetFixture {
    std::shared_ptr<Layer> dialog = Layer::create();
    std::shared_ptr<Slider> slider;
    std::vector<std::pair<SliderEvent, int>> got;  // event and the percent it reported
    int dialog_touches = 0;

    SliderTest() {
        write_image("track.png", 200, 20);
        write_image("knob.png", 30, 30);
        write_image("fill.png", 200, 20);
        scene->add_child(dialog);
        TouchListener l;
        l.on_began = [this](const Touch&) { return ++dialog_touches, true; };
        dialog->add_touch_listener(std::move(l));
        // Created here and not at its declaration, because the three images have to be written
        // first.
        slider = Slider::create("track.png", "knob.png", "fill.png");
        slider->set_position({320, 500});
        slider->set_event_callback([this](Slider* s, SliderEvent e) { got.emplace_back(e, s->percent()); });
        dialog->add_child(slider, 1);
    }
};

TEST_F(SliderTest, ADragReportsKnobDownEachMoveTheLiftAndKnobUp) {
    using E = SliderEvent;
    // x 270 is 50 units into the 200-unit track, so the knob jumps to 25 percent at once;
    // knob_down carries that value with no separate percent_changed.
    engine.touch_down(0, {270, 500});
    EXPECT_TRUE(slider->knob_pressed());
    EXPECT_FLOAT_EQ(slider->knob()->scale(), 1.2f) << "grows by 0.2 of its size";
    engine.touch_move(0, {320, 500});
    engine.touch_move(0, {320, 500});  // unchanged value: still reported
    engine.touch_move(0, {600, 450});  // beyond the end, off the track: clamped
    engine.touch_move(0, {100, 500});
    // The lift also sets the value: x 370 gives 75, reported as percent_changed and then as
    // knob_up.
    engine.touch_up(0, {370, 500});
    const std::vector<std::pair<E, int>> expected = {
        {E::knob_down, 25}, {E::percent_changed, 50}, {E::percent_changed, 50}, {E::percent_changed, 100},
        {E::percent_changed, 0}, {E::percent_changed, 75}, {E::knob_up, 75}};
    EXPECT_EQ(got, expected);
    EXPECT_FLOAT_EQ(slider->knob()->scale(), 1.0f);
    // In the slider's own space: 75 percent of 200 across, half of 20 up.
    EXPECT_EQ(slider->knob()->position(), (Vec2{150, 10}));
    EXPECT_EQ(dialog_touches, 0) << "the slider, deeper in the tree, is served first and swallows";

    got.clear();
    engine.touch_down(0, {230, 500});
    engine.touch_cancel(0, {230, 500});
    // A cancel keeps the value the press had set, (230 - 220) / 200 = 5 percent, and replaces
    // knob_up.
    EXPECT_EQ(got, (std::vector<std::pair<E, int>>{{E::knob_down, 5}, {E::cancel, 5}}));
    EXPECT_FALSE(slider->knob_pressed());
}

TEST_F(SliderTest, TheHitAreaIsTheWholeTrackAndSetPercentIsSilent) {
    EXPECT_EQ(slider->content_size(), (Size{200, 20}));
    slider->set_percent(150);
    EXPECT_EQ(slider->percent(), 100);
    slider->set_percent(-3);
    EXPECT_EQ(slider->percent(), 0);
    EXPECT_EQ(slider->knob()->position(), (Vec2{0, 10}));
    EXPECT_TRUE(got.empty());

    struct Case {
        const char* name;
        Vec2 at;
        bool slider_takes_it;
    };
    const std::vector<Case> cases = {
        {"track end", {420, 490}, true},
        {"on the knob above the track", {220, 513}, false},
        {"left of the track", {218, 500}, false},
    };
    // Each tap must land in exactly one place: either the slider reports events and the dialog
    // counts 0, or the slider is silent and the dialog counts 1. The corner (420, 490) belongs to
    // the track.
    for (const auto& c : cases) {
        got.clear();
        dialog_touches = 0;
        engine.tap(c.at);
        EXPECT_EQ(!got.empty(), c.slider_takes_it) << c.name;
        EXPECT_EQ(dialog_touches, c.slider_takes_it ? 0 : 1) << c.name;
    }
    slider->set_enabled(false);
    engine.tap({320, 500});
    // The count still holds 1 from the last row, so 2 means that this tap went through to the
    // dialog.
    EXPECT_EQ(dialog_touches, 2) << "a disabled slider takes no touch";
}
