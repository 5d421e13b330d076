#pragma once
// A bar that reveals part of a sprite's picture. Only the bar kind exists.
//
// The shown part along each axis is a fraction f = p * rate + (1 - rate) of the picture, with
// p = percentage / 100 and rate the bar change rate on that axis (0: the axis is always whole,
// 1: it grows with p). The part is placed by the midpoint m: it spans [m (1 - f), m (1 - f) + f]
// of the picture, so midpoint (0, 0.5) with rate (1, 0) grows from the left edge to the right.
// Content size = the sprite's when it is set. The sprite is not a child; its picture is drawn
// with the timer's transform, opacity times the sprite's, and tint times the sprite's.
#include <memory>

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "engine/graphics/sprite.h"

namespace eng {

class ProgressTimer : public Node {
public:
    [[nodiscard]] static std::shared_ptr<ProgressTimer> create(std::shared_ptr<Sprite> sprite);

    void set_sprite(std::shared_ptr<Sprite> sprite);
    [[nodiscard]] Sprite* sprite() const { return sprite_.get(); }
    void set_midpoint(Vec2 m) { change(midpoint_, m); }
    [[nodiscard]] Vec2 midpoint() const { return midpoint_; }
    void set_bar_change_rate(Vec2 r) { change(rate_, r); }
    [[nodiscard]] Vec2 bar_change_rate() const { return rate_; }
    // Kept within 0..100.
    void set_percentage(float p);
    [[nodiscard]] float percentage() const { return percentage_; }

    // The shown part of the content rectangle.
    [[nodiscard]] Rect shown_rect() const;

    void draw(DrawContext& ctx) const override;
    [[nodiscard]] Rect ink_bounds() const override { return {0, 0, content_size().width, content_size().height}; }
    // The bar's picture is drawn with its own opacity and tint.
    [[nodiscard]] std::uint64_t drawn_stamp() const override { return sprite_ ? sprite_->version() : 0; }
    [[nodiscard]] const char* kind() const override { return "ProgressTimer"; }
    [[nodiscard]] std::string describe() const override { return sprite_ ? sprite_->file() : std::string(); }

private:
    std::shared_ptr<Sprite> sprite_;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1.0f, 1.0f};
    float percentage_ = 0.0f;
};

namespace act {
// From the timer's percentage when started to `percent`. Targets that are no ProgressTimer
// are left alone.
IntervalPtr progress_to(double seconds, float percent);
IntervalPtr progress_from_to(double seconds, float from, float to);
}  // namespace act

}  // namespace eng
