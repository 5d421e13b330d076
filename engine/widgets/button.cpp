/*
 * Turns the phases of one finger into callback reports and picks the picture that matches the
 * touch state. The listener set up in init claims a touch, on_phase follows it, and give_up closes
 * the reporting early. Two flags split the work: claimed_ lasts until the finger's touch ends,
 * while tracking_ drops as soon as a scroll view takes the touch over. Each change of picture
 * calls mark_changed, and image_for_state decides what draw and drawn_stamp see.
 */
#include "engine/widgets/button.h"

#include "engine/graphics/sprite.h"
#include "engine/widgets/image_draw.h"
#include "engine/widgets/scroll_view.h"

namespace eng {

std::shared_ptr<Button> Button::create(std::string normal, std::string pressed, std::string disabled) {
    return make<Button>(std::move(normal), std::move(pressed), std::move(disabled));
}

Button::Button(std::string normal, std::string pressed, std::string disabled)
    : files_{std::move(normal), std::move(pressed), std::move(disabled)} {}

bool Button::init() {
    load_images(files_[0], files_[1], files_[2]);
    TouchListener listener;
    listener.swallow = true;
    listener.on_began = [this](const Touch& t) {
        auto keep = shared();
        // The same finger down again: its last touch ended unheard (the button was paused).
        if (claimed_ && t.id == touch_id_) {
            // Cleared before give_up, and even when nothing is left to report, so the check below
            // can claim the new touch.
            claimed_ = false;
            give_up();
        }
        if (claimed_ || !hit_test(t.location)) return false;
        claimed_ = tracking_ = over_ = true;
        touch_id_ = t.id;
        mark_changed();  // the pressed picture shows
        // The view hears of the touch before the callback does, here and in on_phase.
        if (ScrollView* view = enclosing_scroll_view()) view->child_touch(this, t);
        report(TouchPhase::began);
        return true;
    };
    listener.on_moved = listener.on_ended = listener.on_cancelled = [this](const Touch& t) { on_phase(t); };
    add_touch_listener(std::move(listener));
    return true;
}

void Button::load_images(std::string normal, std::string pressed) {
    load(normal_slot, std::move(normal));
    load(pressed_slot, std::move(pressed));
}

void Button::load_images(std::string normal, std::string pressed, std::string disabled) {
    load_images(std::move(normal), std::move(pressed));
    load(disabled_slot, std::move(disabled));
}

void Button::load(Slot slot, std::string file) {
    images_[slot] = file.empty() ? nullptr : load_image(file);
    mark_changed();
    files_[slot] = std::move(file);
    // Only the normal picture sets the size; without one the size is Size{}.
    if (slot == normal_slot) set_content_size(images_[slot] ? images_[slot]->content_size() : Size{});
}

const Sprite* Button::image_for_state() const {
    const Sprite* shown = images_[normal_slot].get();
    if (!enabled()) {
        if (images_[disabled_slot]) shown = images_[disabled_slot].get();
    } else if (highlighted() && images_[pressed_slot]) {
        shown = images_[pressed_slot].get();
    }
    return shown;
}

void Button::on_phase(const Touch& t) {
    if (!claimed_ || t.id != touch_id_) return;
    auto keep = shared();  // the callback may remove the button
    mark_changed();  // the pressed picture may come or go
    // Any phase but moved frees the button for the next touch, even when the scroll view has taken
    // this one.
    if (t.phase != TouchPhase::moved) claimed_ = false;
    if (ScrollView* view = enclosing_scroll_view()) view->child_touch(this, t);
    // child_touch may have called touch_taken_by_scroll, which has already reported cancelled;
    // going on would report the touch twice.
    if (!tracking_) return;  // given up to the scroll view
    switch (t.phase) {
        case TouchPhase::moved:
            over_ = hit_test(t.location);
            report(TouchPhase::moved);
            break;
        case TouchPhase::ended:
            // Cleared before the report, so the callback already sees highlighted() as false.
            tracking_ = false;
            report(hit_test(t.location) ? TouchPhase::ended : TouchPhase::cancelled);
            break;
        default:
            tracking_ = false;
            report(TouchPhase::cancelled);
            break;
    }
}

void Button::touch_taken_by_scroll() { give_up(); }

void Button::give_up() {
    if (!tracking_) return;
    tracking_ = false;
    mark_changed();
    report(TouchPhase::cancelled);
}

void Button::report(TouchPhase phase) {
    if (on_touch_) {
        auto fn = on_touch_;  // the callback may replace itself
        fn(this, phase);
    }
}

// Covers the pictures of all three states, so the bounds do not depend on which one is showing.
Rect Button::ink_bounds() const {
    return centred_ink(content_size(), {images_[0].get(), images_[1].get(), images_[2].get()});
}

std::uint64_t Button::drawn_stamp() const {
    const Sprite* image = image_for_state();
    // The low 16 bits of the version land in the top 16 bits of the stamp: version 3 sets bits 48
    // and 49. A redrawn sprite thus changes the stamp although its address stays the same.
    return image ? reinterpret_cast<std::uintptr_t>(image) ^ (std::uint64_t{image->version()} << 48) : 0;
}

void Button::draw(DrawContext& ctx) const {
    const Sprite* image = image_for_state();
    if (image) draw_image_at(ctx, image, centred_in(content_size(), image->content_size()));
}

}  // namespace eng
