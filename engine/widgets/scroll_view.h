#pragma once
// A scroll view: a box of a fixed view size that shows a part of a larger inner container and
// lets the player drag it along one axis.
//
// Geometry. The view's content size is its view size; its anchor is its lower-left corner
// unless set otherwise. Children belong in the inner container (`add_to_content`), whose
// lower-left corner sits at the content offset in the view's space. The inner size is never
// smaller than the view size (a smaller request is raised to it). Offsets run from
// (view - inner) to 0 on each axis: the top of a vertical view is y = view h - inner h, its
// bottom y = 0; the left end of a horizontal view is x = 0, its right end x = view w - inner w.
// Setting the inner size puts the content's top-left corner at the view's top-left corner (the
// start of either direction: the top of a column, the left end of a strip).
//
// Clipping. The content is clipped to the view box: for input, a widget in the content is only
// hit inside the box (Widget::hit_test); for drawing, `clip_rect()` is the box in the view's
// own space, and the renderer clips the view's children to it while clipping is enabled.
//
// Touches. The view claims (and swallows) touches that begin inside its box while it is touch
// enabled, visible in the tree and inside the boxes of the scroll views above it. Widgets in
// its content that claim a touch themselves pass every phase of it on (`child_touch`), so the
// view sees those touches too. For every touch it sees begin, the view records the point in
// world coordinates (`touch_began_world`). One touch at a time drives the view; others are
// only recorded. A paused view neither records nor drags (its own listener is skipped by the
// dispatcher, and it ignores what its children hand on); a touch that ended unheard while it
// was paused is closed when the same finger comes down again.
//
// Dragging. A touch becomes a drag once it has moved more than kDragThreshold points along the
// scroll axis from where it began. The widget that claimed it is then told to give it up (a
// button reports cancelled), and any running or pending scroll-to request and fling stop.
// From then on the content follows the finger along the axis, starting with the whole
// displacement since the touch began. Past an edge it follows at kOvershootFactor of the
// finger's motion when bounce is on, and stops at the edge when it is off.
//
// Release. When the drag ends past an edge, the content glides back to the edge in
// kBounceSeconds, decelerating. Otherwise it flings on with the finger's speed: the distance
// from the oldest finger position of the last kVelocityWindow seconds of virtual time (the
// touch's start included) to the lift point, over the time between them but at least one frame
// interval (0 when the finger rested longer than the window), capped at kMaxFlingSpeed. The
// fling slows by kDeceleration until it stops, and stops at the edge it reaches (a fling does
// not overshoot). A cancelled touch bounces back but does not fling.
//
// Scroll-to requests (`scroll_to_top` and the others) are carried out in the view's per-frame
// update: a request waits for the next update, then glides from wherever the content is then
// to its target in the given time (0: at once), decelerating (ease-out cubic) when attenuated,
// at a constant speed otherwise. A new request replaces a pending or running one, so of two
// requests before a frame only the second is carried out. Targets are taken when the glide
// starts, from the inner size at that moment. Percent requests map 0 to the top / left end and
// 100 to the bottom / right end.
//
// Every motion (glides, bounce, fling) advances in update(): a paused view stands still and
// continues where it stopped once resumed.
//
// The scroll bar is never drawn; its flag is kept for callers that set it.
#include <memory>
#include <optional>
#include <vector>

#include "engine/graphics/renderer.h"
#include "engine/widgets/widget.h"

namespace eng {

enum class ScrollDirection { vertical, horizontal };

class ScrollView : public Widget, public ClipsChildren {
public:
    static constexpr float kDragThreshold = 10.0f;    // points along the scroll axis
    static constexpr float kOvershootFactor = 0.5f;   // content motion per finger motion past an edge
    static constexpr float kBounceSeconds = 0.3f;     // glide back to the edge after a drag past it
    static constexpr float kVelocityWindow = 0.1f;    // seconds of finger motion a fling is measured over
    static constexpr float kMaxFlingSpeed = 3000.0f;  // points per second
    static constexpr float kDeceleration = 4000.0f;   // points per second per second

    [[nodiscard]] static std::shared_ptr<ScrollView> create(Size view_size = {},
                                                            ScrollDirection direction = ScrollDirection::vertical);
    ScrollView(Size view_size, ScrollDirection direction) : initial_size_(view_size), direction_(direction) {}
    bool init() override;

    // The view size is the content size; setting either keeps the inner size at least as big.
    void set_view_size(Size size) { set_content_size(size); }
    [[nodiscard]] Size view_size() const { return content_size(); }
    void set_content_size(Size size) override;

    void set_direction(ScrollDirection d) { direction_ = d; }
    [[nodiscard]] ScrollDirection direction() const { return direction_; }
    void set_bounce_enabled(bool on) { bounce_ = on; }
    [[nodiscard]] bool bounce_enabled() const { return bounce_; }
    void set_touch_enabled(bool on) { touch_enabled_ = on; }
    [[nodiscard]] bool touch_enabled() const { return touch_enabled_; }
    void set_scroll_bar_enabled(bool on) { scroll_bar_ = on; }
    [[nodiscard]] bool scroll_bar_enabled() const { return scroll_bar_; }
    void set_clipping_enabled(bool on) {
        if (change(clipping_, on)) mark_subtree_changed();
    }
    [[nodiscard]] bool clipping_enabled() const { return clipping_; }

    // ---- content ----
    [[nodiscard]] Node* content() const { return inner_.get(); }
    void add_to_content(std::shared_ptr<Node> child, int local_z = 0, int tag = kNoTag);
    void set_inner_size(Size size);
    [[nodiscard]] Size inner_size() const { return inner_->content_size(); }
    [[nodiscard]] Vec2 content_offset() const { return inner_->position(); }
    // Moves the content at once (clamped to the edges) and stops any motion or request.
    void set_content_offset(Vec2 offset);
    // The smallest and largest offsets on each axis.
    [[nodiscard]] Vec2 min_offset() const;
    [[nodiscard]] Vec2 max_offset() const { return {0, 0}; }

    // The view box in the view's own space (covers() tells whether a world point is inside).
    [[nodiscard]] Rect clip_rect() const { return {0, 0, view_size().width, view_size().height}; }
    [[nodiscard]] std::optional<Rect> children_clip_rect() const override {
        return clipping_ ? std::optional<Rect>(clip_rect()) : std::nullopt;
    }

    // ---- scroll-to requests (see the top of this file) ----
    void scroll_to_top(float seconds, bool attenuated) { request({}, 0.0f, seconds, attenuated); }
    void scroll_to_bottom(float seconds, bool attenuated) { request({}, 100.0f, seconds, attenuated); }
    void scroll_to_left(float seconds, bool attenuated) { request(0.0f, {}, seconds, attenuated); }
    void scroll_to_right(float seconds, bool attenuated) { request(100.0f, {}, seconds, attenuated); }
    void scroll_to_percent_vertical(float percent, float seconds, bool attenuated) {
        request({}, percent, seconds, attenuated);
    }
    void scroll_to_percent_horizontal(float percent, float seconds, bool attenuated) {
        request(percent, {}, seconds, attenuated);
    }

    // ---- state ----
    // The world point where the last touch the view saw began.
    [[nodiscard]] Vec2 touch_began_world() const { return touch_began_world_; }
    [[nodiscard]] bool dragging() const { return dragging_; }
    // A request is pending or the content is gliding, bouncing or flinging.
    [[nodiscard]] bool moving() const { return pending_.has_value() || glide_.has_value() || fling_ != 0.0f; }

    // Phases of a touch claimed by `child`, a widget in this view's content.
    void child_touch(Widget* child, const Touch& touch);

    void update(float dt) override;
    [[nodiscard]] const char* kind() const override { return "ScrollView"; }

private:
    struct Request {
        std::optional<float> x_percent, y_percent;
        float seconds;
        bool attenuated;
    };
    struct Glide {
        Vec2 from, to;
        float seconds, elapsed;
        bool attenuated;
    };
    struct Sample {
        double time;
        float axis;
    };

    void request(std::optional<float> x_percent, std::optional<float> y_percent, float seconds, bool attenuated);
    void stop_motion();
    void touch(Widget* child, const Touch& touch);
    void begin_touch(Widget* child, const Touch& touch);
    void end_touch(bool fling, Vec2 location);
    void drag_to(const Touch& touch);
    void release(Vec2 location);
    void apply_offset(Vec2 offset);  // sets the inner position, clamped
    [[nodiscard]] float axis(Vec2 v) const { return direction_ == ScrollDirection::vertical ? v.y : v.x; }
    [[nodiscard]] float axis_min() const { return axis(min_offset()); }
    [[nodiscard]] float damp(float raw) const;
    [[nodiscard]] float undamp(float shown) const;
    void set_axis_offset(float value);
    [[nodiscard]] float release_speed(Vec2 location) const;

    Size initial_size_;
    ScrollDirection direction_;
    std::shared_ptr<Node> inner_;
    bool bounce_ = true;
    bool touch_enabled_ = true;
    bool scroll_bar_ = false;
    bool clipping_ = true;

    std::optional<Request> pending_;
    std::optional<Glide> glide_;
    float fling_ = 0.0f;  // points per second along the axis

    // The touch driving the view.
    bool tracking_ = false;
    int touch_id_ = 0;
    NodeRef<Widget> claimant_;  // the widget that claimed it, if not the view itself
    bool dragging_ = false;
    Vec2 touch_began_world_;
    Vec2 last_location_;
    std::vector<Sample> samples_;
};

}  // namespace eng
