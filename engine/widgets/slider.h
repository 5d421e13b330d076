#pragma once
// A horizontal slider: a track image, a fill image showing the progress from the left, and a
// knob (normal, pressed and disabled images) at the current value.
//
// Value: an integer percent from 0 to the maximum (100 unless set). The knob's centre sits at
// percent / maximum of the track's width, at half its height. A touch sets the value from its
// x along the track: round(x / width × maximum), clamped to 0..maximum.
//
// Drawing: the track is drawn centred in the content, then the fill, centred as well and cut
// off at the knob's x; the knob is a child sprite (`knob()`), so it draws over both.
//
// Touches: the slider has its own swallowing listener; being deeper in the tree than the
// screen or dialog that holds it, it is served first. The hit area is the whole track (the
// content rectangle, under Widget::hit_test); the part of the knob beyond the track does not
// count. A slider keeps its touches to itself (it hands nothing to an enclosing scroll view).
// The events of one touch:
//   began                  -> the value jumps to the touch, the knob is pressed: knob_down
//   each move              -> the value follows: percent_changed
//   ended                  -> the value follows the lift point: percent_changed, then knob_up
//   cancelled              -> the knob is released, the value stays: cancel
// percent_changed is reported for every move and at the end even when the value is the same.
// A touch whose end went unheard (the slider was paused) is reported as cancel when the same
// finger comes down again.
// While pressed the knob shows its pressed image at kPressedKnobScale (it grows by 0.2 of its
// size), at once and without animation. `set_percent` reports nothing. Knob state images
// after the first are set on the knob sprite as files (no frame-cache fallback).
#include <functional>
#include <memory>
#include <string>

#include "engine/widgets/widget.h"

namespace eng {

enum class SliderEvent { knob_down, percent_changed, knob_up, cancel };

class Slider : public Widget {
public:
    static constexpr float kPressedKnobScale = 1.2f;
    static constexpr int kDefaultMaximum = 100;

    using EventFn = std::function<void(Slider* sender, SliderEvent event)>;

    // Knob pressed and disabled images default to the normal knob image.
    [[nodiscard]] static std::shared_ptr<Slider> create(std::string track, std::string knob, std::string fill);
    Slider(std::string track, std::string knob, std::string fill);
    bool init() override;

    void load_track(std::string file);
    void load_fill(std::string file);
    // Empty pressed or disabled names show the normal knob image in that state.
    void load_knob(std::string normal, std::string pressed = {}, std::string disabled = {});

    void set_maximum(int maximum);  // at least 1
    [[nodiscard]] int maximum() const { return maximum_; }
    void set_percent(int percent);  // clamped to 0..maximum
    [[nodiscard]] int percent() const { return percent_; }

    void set_enabled(bool on) override;

    void set_event_callback(EventFn fn) { on_event_ = std::move(fn); }
    [[nodiscard]] Sprite* knob() const { return knob_.get(); }
    [[nodiscard]] bool knob_pressed() const { return pressed_; }

    void draw(DrawContext& ctx) const override;
    [[nodiscard]] Rect ink_bounds() const override;
    [[nodiscard]] std::uint64_t drawn_stamp() const override;
    [[nodiscard]] const char* kind() const override { return "Slider"; }
    [[nodiscard]] std::string describe() const override { return track_file_; }

private:
    void on_touch(const Touch& t);
    void set_from(Vec2 world);
    void press(bool down);
    void place_knob();
    void show_knob_image();
    void report(SliderEvent event);

    std::string track_file_, fill_file_;
    std::string knob_files_[3];
    std::shared_ptr<Sprite> track_, fill_, knob_;
    std::string knob_shown_;  // the knob image file on show
    int maximum_ = kDefaultMaximum;
    int percent_ = 0;
    bool pressed_ = false;
    int touch_id_ = 0;
    EventFn on_event_;
};

}  // namespace eng
