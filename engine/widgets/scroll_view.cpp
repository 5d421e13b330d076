/*
 * Moves one inner node inside a fixed box, by finger and by timed motion. Touches from the view's
 * own listener and from child widgets meet in touch(), which tracks one finger through
 * begin_touch(), drag_to() and end_touch(). A drag writes the offset at once, while release() and
 * request() only store a glide, a fling speed or a pending request for update() to play out. The
 * offset is held in the inner node's position alone, so drags, glides and clamps all work on the
 * same value.
 */
#include "engine/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace eng {

namespace {

// Without an engine the time stays 0, so samples never age and release_speed() divides by its
// one-frame minimum.
double now() {
    const Engine* e = Engine::current();
    return e ? e->time() : 0.0;
}

float frame_interval() {
    const Engine* e = Engine::current();
    return static_cast<float>(e ? e->frame_interval() : Engine::kDefaultFrameInterval);
}

}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(Size view_size, ScrollDirection direction) {
    return make<ScrollView>(view_size, direction);
}

bool ScrollView::init() {
    set_anchor({0, 0});
    // Must exist before the size is set: set_content_size() returns early without it, and the
    // inner box would not be raised to the view size.
    inner_ = Node::create();
    inner_->set_anchor({0, 0});
    add_child(inner_);
    set_content_size(initial_size_);

    TouchListener listener;
    listener.swallow = true;
    listener.on_began = [this](const Touch& t) {
        if (!touch_enabled_ || !hit_test(t.location)) return false;
        touch(nullptr, t);
        return true;
    };
    listener.on_moved = [this](const Touch& t) { touch(nullptr, t); };
    listener.on_ended = [this](const Touch& t) { touch(nullptr, t); };
    listener.on_cancelled = [this](const Touch& t) { touch(nullptr, t); };
    add_touch_listener(std::move(listener));
    schedule_update();
    return true;
}

void ScrollView::set_content_size(Size size) {
    if (!(size == content_size())) mark_subtree_changed();  // the children's clip moves
    Node::set_content_size(size);
    if (!inner_) return;
    const Size inner = inner_->content_size();
    // Only ever grows the inner box: a view enlarged from 200 to 300 raises an inner height of 200
    // to 300, and shrinking the view again leaves it at 300.
    inner_->set_content_size({std::max(inner.width, size.width), std::max(inner.height, size.height)});
    // The lower limit depends on both sizes. With inner height 500, a view growing from 200 to 300
    // moves the limit from -300 to -200, so an offset of -300 has to come up to -200.
    apply_offset(inner_->position());
}

void ScrollView::add_to_content(std::shared_ptr<Node> child, int local_z, int tag) {
    inner_->add_child(std::move(child), local_z, tag);
}

// Capping at 0 keeps the lower limit from passing the upper one, which std::clamp requires, even
// if the inner node was made smaller than the view through content().
Vec2 ScrollView::min_offset() const {
    const Size view = view_size(), inner = inner_->content_size();
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

void ScrollView::set_inner_size(Size size) {
    const Size view = view_size();
    inner_->set_content_size({std::max(size.width, view.width), std::max(size.height, view.height)});
    inner_->set_position({0, min_offset().y});  // top-left at the view's top-left
}

void ScrollView::apply_offset(Vec2 offset) {
    const Vec2 lo = min_offset();
    inner_->set_position({std::clamp(offset.x, lo.x, 0.0f), std::clamp(offset.y, lo.y, 0.0f)});
}

void ScrollView::set_content_offset(Vec2 offset) {
    stop_motion();
    apply_offset(offset);
}

// Touch tracking is left alone: a drag in progress carries on from whatever offset the content has
// now.
void ScrollView::stop_motion() {
    pending_.reset();
    glide_.reset();
    fling_ = 0.0f;
}

void ScrollView::request(std::optional<float> x_percent, std::optional<float> y_percent, float seconds,
                         bool attenuated) {
    // A glide already running goes on until the next update() replaces it. Negative times count as
    // 0.
    pending_ = Request{x_percent, y_percent, std::max(0.0f, seconds), attenuated};
}

// ---- touches ----

void ScrollView::child_touch(Widget* child, const Touch& t) { touch(child, t); }

void ScrollView::touch(Widget* child, const Touch& t) {
    switch (t.phase) {
        case TouchPhase::began:
            // The same finger down again: its last touch ended while this view was paused.
            if (tracking_ && t.id == touch_id_) end_touch(false, last_location_);
            if (paused() || !touch_enabled_) return;  // a paused view neither records nor scrolls
            // Recorded before the tracking check, so a second finger updates this point without
            // taking over the drag.
            touch_began_world_ = t.location;
            if (!tracking_) begin_touch(child, t);
            return;
        case TouchPhase::moved:
            if (tracking_ && t.id == touch_id_ && !paused()) drag_to(t);
            return;
        default:
            // Pausing does not block this path: the touch is still closed, only the final drag
            // step is left out.
            if (!tracking_ || t.id != touch_id_) return;
            if (t.phase == TouchPhase::ended && dragging_ && !paused()) drag_to(t);  // the lift point is the last move
            end_touch(t.phase == TouchPhase::ended, t.location);
            return;
    }
}

void ScrollView::end_touch(bool fling, Vec2 location) {
    if (dragging_) {
        release(location);  // only sets up the bounce or fling: motion waits for update()
        if (!fling) fling_ = 0.0f;
    }
    tracking_ = false;
    dragging_ = false;
    claimant_.reset();
    // Cleared after release(), which measures the fling speed from these samples.
    samples_.clear();
}

void ScrollView::begin_touch(Widget* child, const Touch& t) {
    tracking_ = true;
    touch_id_ = t.id;
    claimant_ = NodeRef<Widget>(child);
    dragging_ = false;
    last_location_ = t.location;
    samples_.assign(1, Sample{now(), axis(to_node_space(t.location))});
}

void ScrollView::drag_to(const Touch& t) {
    // Distances are measured in the view's own space, so the threshold and the content motion
    // follow the view's scale.
    const Vec2 here = to_node_space(t.location);
    if (!dragging_) {
        if (std::fabs(axis(here - to_node_space(t.start))) <= kDragThreshold) return;
        dragging_ = true;
        // Done only once the threshold is passed, so a mere tap does not halt a glide or fling.
        stop_motion();
        // The whole displacement since the touch began, so the content stays under the finger.
        last_location_ = t.start;
        if (Widget* c = claimant_.get()) c->touch_taken_by_scroll();
    }
    const float delta = axis(here - to_node_space(last_location_));
    // The sum is made in undamped finger distance, so the pull does not shrink again with every
    // move. Shown 5 past the edge is 10 raw; a further 4 gives 14, shown as 7.
    set_axis_offset(damp(undamp(axis(content_offset())) + delta));
    last_location_ = t.location;
    // Only the recent past matters for the release speed.
    const double horizon = now() - kVelocityWindow;
    std::erase_if(samples_, [&](const Sample& s) { return s.time < horizon; });
    samples_.push_back(Sample{now(), axis(here)});
}

void ScrollView::release(Vec2 location) {
    const float off = axis(content_offset());
    const float edge = std::clamp(off, axis_min(), 0.0f);
    // Exact comparison works because clamp returns an offset within the limits unchanged.
    if (off != edge) {
        Vec2 to = content_offset();
        (direction_ == ScrollDirection::vertical ? to.y : to.x) = edge;
        glide_ = Glide{content_offset(), to, kBounceSeconds, 0.0f, true};
        return;
    }
    fling_ = release_speed(location);
}

// Samples are in time order, so the first one inside the window is the oldest. A finger that
// travelled 60 points in 0.05 s gives 1200 points per second; 200 points in that time would give
// 4000 and is capped at 3000.
float ScrollView::release_speed(Vec2 location) const {
    const double t = now();
    const Sample* oldest = nullptr;
    for (const Sample& s : samples_)
        if (s.time >= t - kVelocityWindow) {
            oldest = &s;
            break;
        }
    if (!oldest) return 0.0f;
    const float dt = std::max(static_cast<float>(t - oldest->time), frame_interval());
    const float speed = (axis(to_node_space(location)) - oldest->axis) / dt;
    return std::clamp(speed, -kMaxFlingSpeed, kMaxFlingSpeed);
}

// With a lower limit of -300, a raw -340 is shown at -320 and a raw 20 at 10. undamp() reverses
// this.
float ScrollView::damp(float raw) const {
    const float lo = axis_min();
    if (!bounce_) return std::clamp(raw, lo, 0.0f);
    if (raw > 0.0f) return raw * kOvershootFactor;
    if (raw < lo) return lo + (raw - lo) * kOvershootFactor;
    return raw;
}

float ScrollView::undamp(float shown) const {
    const float lo = axis_min();
    if (shown > 0.0f) return shown / kOvershootFactor;
    if (shown < lo) return lo + (shown - lo) / kOvershootFactor;
    return shown;
}

// Does not clamp, since a drag may show the content past an edge; callers limit the value first.
void ScrollView::set_axis_offset(float value) {
    Vec2 p = inner_->position();
    (direction_ == ScrollDirection::vertical ? p.y : p.x) = value;
    inner_->set_position(p);
}

// ---- per frame ----

void ScrollView::update(float dt) {
    if (pending_) {
        const Request r = *pending_;
        pending_.reset();
        fling_ = 0.0f;
        const Vec2 lo = min_offset();
        Vec2 to = content_offset();
        // An axis without a percent keeps its current offset. With a limit of -400, 25 percent
        // gives x = -100.
        if (r.x_percent) to.x = lo.x * std::clamp(*r.x_percent, 0.0f, 100.0f) / 100.0f;
        // Reversed against x because the top is the lowest offset: with a limit of -300, 0 percent
        // gives -300 and 75 percent gives -75.
        if (r.y_percent) to.y = lo.y * (1.0f - std::clamp(*r.y_percent, 0.0f, 100.0f) / 100.0f);
        glide_ = Glide{content_offset(), to, r.seconds, 0.0f, r.attenuated};
    }
    if (glide_) {
        Glide& g = *glide_;
        g.elapsed += dt;
        // A glide of n frames ends on its n-th frame although the float sum of dt may fall short.
        const bool done = g.elapsed >= g.seconds - 1e-4f;
        // A glide of 0 seconds is already done here, so the division by zero is never reached.
        const float t = done ? 1.0f : g.elapsed / g.seconds;
        // Half of the time covers 0.875 of the way when attenuated.
        const float eased = g.attenuated ? 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t) : t;
        inner_->set_position(done ? g.to : g.from + (g.to - g.from) * eased);
        if (done) glide_.reset();
        return;
    }
    if (fling_ != 0.0f) {
        // Moves at the current speed first and slows afterwards: at 1000 points per second and a
        // dt of 0.02 the content moves 20 points, then the speed drops to 920.
        const float off = axis(content_offset()) + fling_ * dt;
        const float edge = std::clamp(off, axis_min(), 0.0f);
        set_axis_offset(edge);
        const float speed = std::fabs(fling_) - kDeceleration * dt;
        fling_ = (edge != off || speed <= 0.0f) ? 0.0f : std::copysign(speed, fling_);
    }
}

}  // namespace eng
