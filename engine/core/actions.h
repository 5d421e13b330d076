#pragma once
// The action vocabulary. Each factory returns a fresh action; composites take ownership of
// their children.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/types.h"

namespace eng::act {

IntervalPtr delay(double seconds);
IntervalPtr move_to(double seconds, Vec2 to);
IntervalPtr move_by(double seconds, Vec2 delta);
IntervalPtr scale_to(double seconds, float s);
IntervalPtr scale_to(double seconds, float sx, float sy);
IntervalPtr scale_by(double seconds, float sx, float sy);
IntervalPtr rotate_to(double seconds, float degrees);
IntervalPtr rotate_by(double seconds, float degrees);
IntervalPtr fade_in(double seconds);   // from the current opacity to 255
IntervalPtr fade_out(double seconds);  // from the current opacity to 0
IntervalPtr fade_to(double seconds, std::uint8_t opacity);
// Cubic Bezier from the current position through the two control points to the end point.
IntervalPtr bezier_to(double seconds, Vec2 control1, Vec2 control2, Vec2 end);
IntervalPtr bezier_by(double seconds, Vec2 control1, Vec2 control2, Vec2 end);
IntervalPtr jump_to(double seconds, Vec2 to, float height, int jumps);
IntervalPtr jump_by(double seconds, Vec2 delta, float height, int jumps);

// Instant actions (duration 0).
IntervalPtr place(Vec2 position);
IntervalPtr show();
IntervalPtr hide();
IntervalPtr call(std::function<void()> fn);
IntervalPtr remove_self();

IntervalPtr sequence(std::vector<IntervalPtr> actions);
IntervalPtr spawn(std::vector<IntervalPtr> actions);  // duration = the longest
// `times` runs; durations are computed in double, so 4294967295 twelve-second delays are fine.
IntervalPtr repeat(IntervalPtr action, std::uint32_t times);
ActionPtr repeat_forever(IntervalPtr action);

template <class... A>
IntervalPtr seq(A&&... actions) {
    std::vector<IntervalPtr> v;
    v.reserve(sizeof...(A));
    (v.push_back(std::forward<A>(actions)), ...);
    return sequence(std::move(v));
}
template <class... A>
IntervalPtr together(A&&... actions) {
    std::vector<IntervalPtr> v;
    v.reserve(sizeof...(A));
    (v.push_back(std::forward<A>(actions)), ...);
    return spawn(std::move(v));
}

// Easings: wrap any interval action, a whole sequence included.
IntervalPtr ease_back_out(IntervalPtr action);
IntervalPtr ease_back_in(IntervalPtr action);
IntervalPtr ease_elastic_in(IntervalPtr action, double period = 0.3);
IntervalPtr ease_elastic_out(IntervalPtr action, double period = 0.3);
IntervalPtr ease_quintic_in(IntervalPtr action);
IntervalPtr ease_quintic_out(IntervalPtr action);
IntervalPtr ease_sine_in_out(IntervalPtr action);

// The easing curves themselves (t in [0, 1], f(0) = 0, f(1) = 1).
double back_out(double t);
double back_in(double t);
double elastic_in(double t, double period);
double elastic_out(double t, double period);

}  // namespace eng::act
