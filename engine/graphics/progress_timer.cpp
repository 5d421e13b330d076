/*
 * Shows part of a sprite's texture, clipped to a rectangle computed from a percentage, and
 * supplies actions that animate that percentage. The sprite serves as a source of texture, colour,
 * opacity and flips; the timer paints with its own content size. The actions go through
 * set_percentage(), so its clamping holds for them too.
 */
#include "engine/graphics/progress_timer.h"

#include <cairo.h>

#include <algorithm>
#include <optional>

#include "engine/graphics/draw_context.h"

namespace eng {

std::shared_ptr<ProgressTimer> ProgressTimer::create(std::shared_ptr<Sprite> sprite) {
    auto t = make<ProgressTimer>();
    if (t) t->set_sprite(std::move(sprite));
    return t;
}

void ProgressTimer::set_sprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    mark_changed();
    // The size is taken once, here; a null sprite leaves the timer empty.
    set_content_size(sprite_ ? sprite_->content_size() : Size{});
}

void ProgressTimer::set_percentage(float p) { change(percentage_, std::clamp(p, 0.0f, 100.0f)); }

Rect ProgressTimer::shown_rect() const {
    const float p = percentage_ / 100.0f;
    const Size size = content_size();
    // A rate of 0 shows the full axis at any percentage, and a rate of 1 follows it fully. The
    // midpoint divides the hidden part between both ends: 25% at rate 1, mid 0.5 and length 200
    // gives extent 50 from 75.
    auto span = [p](float mid, float rate, float length, float& start, float& extent) {
        rate = std::clamp(rate, 0.0f, 1.0f);
        const float f = p * rate + (1.0f - rate);
        start = std::clamp(mid, 0.0f, 1.0f) * (1.0f - f) * length;
        extent = f * length;
    };
    Rect r;
    span(midpoint_.x, rate_.x, size.width, r.origin.x, r.size.width);
    span(midpoint_.y, rate_.y, size.height, r.origin.y, r.size.height);
    return r;
}

void ProgressTimer::draw(DrawContext& ctx) const {
    if (!sprite_ || !sprite_->texture()) return;
    const Rect shown = shown_rect();
    if (shown.empty()) return;
    DrawContext inner = ctx;
    inner.opacity = ctx.shape ? 1.0f : ctx.opacity * static_cast<float>(sprite_->opacity()) / 255.0f;
    const Color3 a = ctx.color, b = sprite_->color();
    // Adding 127 rounds to nearest, and 255 leaves the other factor unchanged.
    auto mul = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
    inner.color = Color3{mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b)};
    // The clip would otherwise stay on the shared context and cut whatever is drawn next.
    cairo_save(ctx.cr);
    cairo_rectangle(ctx.cr, shown.min_x(), shown.min_y(), shown.size.width, shown.size.height);
    cairo_clip(ctx.cr);
    Sprite::paint_texture(inner, *sprite_->texture(), content_size(), sprite_->flipped_x(), sprite_->flipped_y());
    cairo_restore(ctx.cr);
}

namespace act {
namespace {

class ProgressTo final : public IntervalAction {
public:
    ProgressTo(double seconds, std::optional<float> from, float to) : IntervalAction(seconds), from_(from), to_(to) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        // On a target of another type this is null and the action changes nothing.
        timer_ = dynamic_cast<ProgressTimer*>(target);
        // Without a given start, the percentage is read when the action starts, not when it is
        // made.
        if (timer_) start_ = from_.value_or(timer_->percentage());
    }
    void update(double t) override {
        // The end uses to_ itself, so rounding in the interpolation cannot leave the timer just
        // short of it.
        if (timer_) timer_->set_percentage(t >= 1.0 ? to_ : static_cast<float>(start_ + (to_ - start_) * t));
    }

private:
    std::optional<float> from_;
    float to_;
    float start_ = 0;
    ProgressTimer* timer_ = nullptr;
};

}  // namespace

IntervalPtr progress_to(double seconds, float percent) { return std::make_unique<ProgressTo>(seconds, std::nullopt, percent); }
IntervalPtr progress_from_to(double seconds, float from, float to) { return std::make_unique<ProgressTo>(seconds, from, to); }

}  // namespace act
}  // namespace eng
