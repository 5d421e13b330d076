/*
 * Turns touches and set_percent() calls into an integer value, and that value into a knob position
 * and a cut-off fill. Touches run through on_touch(), where set_from() converts the point and ends
 * in set_percent(), press() switches the knob's look and report() calls the callback. Track and
 * fill are pictures outside the tree, painted by draw(); the knob is a child node that has to be
 * placed again whenever the value, the maximum or the track changes.
 */
#include "engine/widgets/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/sprite.h"
#include "engine/widgets/image_draw.h"

namespace eng {

std::shared_ptr<Slider> Slider::create(std::string track, std::string knob, std::string fill) {
    return make<Slider>(std::move(track), std::move(knob), std::move(fill));
}

Slider::Slider(std::string track, std::string knob, std::string fill)
    : track_file_(std::move(track)), fill_file_(std::move(fill)), knob_files_{std::move(knob), {}, {}} {}

bool Slider::init() {
    load_track(track_file_);
    load_fill(fill_file_);
    load_knob(knob_files_[0]);

    TouchListener listener;
    listener.swallow = true;
    listener.on_began = [this](const Touch& t) {
        // The same finger down again: its last touch ended unheard (the slider was paused).
        if (pressed_ && t.id == touch_id_) on_touch(Touch{t.id, t.location, t.location, t.location, TouchPhase::cancelled});
        // A second finger is not claimed while the first holds the knob.
        if (pressed_ || !hit_test(t.location)) return false;
        // Set before on_touch(), which drops touches with any other id.
        touch_id_ = t.id;
        on_touch(t);
        return true;
    };
    listener.on_moved = listener.on_ended = listener.on_cancelled = [this](const Touch& t) { on_touch(t); };
    add_touch_listener(std::move(listener));
    return true;
}

void Slider::load_track(std::string file) {
    track_ = load_image(file);
    track_file_ = std::move(file);
    mark_changed();
    set_content_size(track_->content_size());
    // The knob's place depends on the new track size. During init() there is no knob yet and this
    // does nothing.
    place_knob();
}

void Slider::load_fill(std::string file) {
    fill_ = load_image(file);
    fill_file_ = std::move(file);
    mark_changed();
}

void Slider::load_knob(std::string normal, std::string pressed, std::string disabled) {
    knob_files_[0] = std::move(normal);
    // Copies the normal name, so that entry has to be assigned first.
    knob_files_[1] = pressed.empty() ? knob_files_[0] : std::move(pressed);
    knob_files_[2] = disabled.empty() ? knob_files_[0] : std::move(disabled);
    if (knob_) knob_->remove_from_parent();
    knob_ = load_image(knob_files_[0]);
    knob_shown_ = knob_files_[0];
    add_child(knob_, 1);
    // The new sprite starts with the normal image; this swaps it at once if the slider is disabled
    // or pressed.
    show_knob_image();
    place_knob();
}

void Slider::set_maximum(int maximum) {
    // The minimum of 1 keeps the divisions by the maximum in place_knob() and draw() valid.
    change(maximum_, std::max(1, maximum));
    // Clamps the value again and moves the knob: 80 becomes 50 under a maximum of 50, while 50
    // stays under a maximum of 200 but moves from half to a quarter of the track.
    set_percent(percent_);
}

void Slider::set_percent(int percent) {
    change(percent_, std::clamp(percent, 0, maximum_));
    place_knob();
}

void Slider::set_enabled(bool on) {
    Widget::set_enabled(on);
    show_knob_image();
}

void Slider::place_knob() {
    if (!knob_) return;
    const Size s = content_size();
    knob_->set_position({s.width * static_cast<float>(percent_) / static_cast<float>(maximum_), s.height * 0.5f});
}

void Slider::show_knob_image() {
    if (!knob_) return;
    // Disabled wins over pressed for the image, whereas the scale below follows the press alone.
    const std::string& file = !enabled() ? knob_files_[2] : pressed_ ? knob_files_[1] : knob_files_[0];
    if (file != knob_shown_) {
        knob_->set_texture(file);
        knob_shown_ = file;
    }
    knob_->set_scale(pressed_ ? kPressedKnobScale : 1.0f);
}

void Slider::set_from(Vec2 world) {
    const float width = content_size().width;
    const float x = to_node_space(world).x;
    // A track without width yields 0 instead of a division by zero. At x = 50 on a width of 200
    // the share is 0.25; with a maximum of 10 that is 2.5, which lround takes to 3.
    const float share = width > 0.0f ? std::clamp(x / width, 0.0f, 1.0f) : 0.0f;
    set_percent(static_cast<int>(std::lround(share * static_cast<float>(maximum_))));
}

void Slider::press(bool down) {
    pressed_ = down;
    show_knob_image();
}

void Slider::on_touch(const Touch& t) {
    if (t.id != touch_id_ || (!pressed_ && t.phase != TouchPhase::began)) return;
    auto keep = shared();  // the callback may remove the slider
    switch (t.phase) {
        case TouchPhase::began:
            set_from(t.location);
            press(true);
            report(SliderEvent::knob_down);
            break;
        case TouchPhase::moved:
            set_from(t.location);
            report(SliderEvent::percent_changed);
            break;
        case TouchPhase::ended:
            set_from(t.location);
            report(SliderEvent::percent_changed);
            // Released between the two reports, so percent_changed goes out with the knob still
            // pressed and knob_up with it released.
            press(false);
            report(SliderEvent::knob_up);
            break;
        case TouchPhase::cancelled:
            press(false);
            report(SliderEvent::cancel);
            break;
    }
}

void Slider::report(SliderEvent event) {
    if (on_event_) {
        auto fn = on_event_;  // the callback may replace itself
        fn(this, event);
    }
}

// The knob is left out because it is a child node, not part of this widget's own drawing.
Rect Slider::ink_bounds() const { return centred_ink(content_size(), {track_.get(), fill_.get()}); }

std::uint64_t Slider::drawn_stamp() const {
    // The shift keeps the two versions apart: 2 and 3 give a different stamp from 3 and 2.
    return (std::uint64_t{track_ ? track_->version() : 0u} << 32) ^ (fill_ ? fill_->version() : 0u);
}

void Slider::draw(DrawContext& ctx) const {
    const Size box = content_size();
    draw_image_at(ctx, track_.get(), centred_in(box, track_->content_size()));
    const Vec2 at = centred_in(box, fill_->content_size());
    const float cut = box.width * static_cast<float>(percent_) / static_cast<float>(maximum_);
    // The cut is measured from the content's left edge, the clip from the fill's. With a box of
    // 200 and a fill of 180, the fill starts at 10, so at half value the cut at 100 leaves 90
    // visible. At value 0 the difference is -10 and is raised to 0.
    const Rect clip{at.x, at.y, std::max(0.0f, cut - at.x), fill_->content_size().height};
    draw_image_at(ctx, fill_.get(), at, &clip);
}

}  // namespace eng
