/*
 * Implements the actions that change a node over time and the composites that combine them. An
 * interval action turns elapsed time into a fraction t and passes it to update(), where t = 1
 * means the exact end state. Composites do not step their children: they translate their own t
 * into each child's local t and call start(), update() and stop() on it in that order. Easings
 * bend t on the way down, so a child may see values below 0 or above 1. cancel() travels down the
 * tree and is checked after calls that may run user callbacks.
 */
#include "engine/core/actions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace eng {

namespace {
// Absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly less than 1.0, yet
// must finish a one-second action on the tenth.
constexpr double kTimeEpsilon = 1e-9;

// Returns b itself at t = 1, so the end value carries no rounding error. Other values are not
// clamped: lerp(10, 20, 1.1) gives 21, which lets eased motions overshoot.
float lerp(float a, float b, double t) { return t == 1.0 ? b : static_cast<float>(a + (static_cast<double>(b) - a) * t); }
float add_scaled(float a, float delta, double t) { return t == 1.0 ? a + delta : static_cast<float>(a + delta * t); }
}  // namespace

void Action::start(Node* target) { target_ = target; }

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0.0;
    done_ = false;
}

// The last step is always given as exactly 1.0, however far the time ran over. A zero duration
// ends on the first step and never reaches the division.
void IntervalAction::step(double dt) {
    elapsed_ += dt;
    if (duration_ <= 0.0 || elapsed_ >= duration_ - kTimeEpsilon) {
        done_ = true;
        update(1.0);
    } else {
        update(elapsed_ / duration_);
    }
}

namespace act {
namespace {

class Delay final : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    void update(double) override {}
};

// Each update computes the position from the one captured in start(), not from the current one.
// Other changes to the position during the run are therefore overwritten, and two relative moves
// running together do not add up.
class MoveTo final : public IntervalAction {
public:
    MoveTo(double d, Vec2 to, bool relative) : IntervalAction(d), to_(to), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->position();
    }
    void update(double t) override {
        if (relative_)
            target_->set_position(add_scaled(from_.x, to_.x, t), add_scaled(from_.y, to_.y, t));
        else
            target_->set_position(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
    }

private:
    Vec2 to_, from_;
    bool relative_;
};

// The relative form multiplies the scale found at start: a node at 2 scaled by 1.5 ends at 3. The
// end values are fixed in start(), so a repeated relative scale compounds from run to run.
class ScaleTo final : public IntervalAction {
public:
    ScaleTo(double d, float sx, float sy, bool relative) : IntervalAction(d), sx_(sx), sy_(sy), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        fx_ = t->scale_x();
        fy_ = t->scale_y();
        ex_ = relative_ ? fx_ * sx_ : sx_;
        ey_ = relative_ ? fy_ * sy_ : sy_;
    }
    void update(double t) override { target_->set_scale(lerp(fx_, ex_, t), lerp(fy_, ey_, t)); }

private:
    float sx_, sy_, fx_ = 1, fy_ = 1, ex_ = 1, ey_ = 1;
    bool relative_;
};

// Turns linearly through the numbers and does not look for the shorter way: from 350 to 10 it goes
// back through 180.
class RotateTo final : public IntervalAction {
public:
    RotateTo(double d, float deg, bool relative) : IntervalAction(d), deg_(deg), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->rotation();
    }
    void update(double t) override {
        target_->set_rotation(relative_ ? add_scaled(from_, deg_, t) : lerp(from_, deg_, t));
    }

private:
    float deg_, from_ = 0;
    bool relative_;
};

class FadeTo final : public IntervalAction {
public:
    FadeTo(double d, int to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->opacity();
    }
    void update(double t) override {
        // An eased t beyond 0 to 1 is held at the limit, because an opacity past 0 or 255 would
        // not fit the byte it is cast to. Halfway from 0 to 255 is 127.5, rounded to 128.
        double v = from_ + (to_ - from_) * std::clamp(t, 0.0, 1.0);
        target_->set_opacity(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))));
    }

private:
    int to_, from_ = 255;
};

class Bezier final : public IntervalAction {
public:
    Bezier(double d, Vec2 c1, Vec2 c2, Vec2 end, bool relative)
        : IntervalAction(d), c1_(c1), c2_(c2), end_(end), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->position();
    }
    void update(double t) override {
        // All points become offsets from the start position, so the absolute and relative forms
        // share one formula. The curve's first point is then zero and its term drops out.
        Vec2 c1 = relative_ ? c1_ : c1_ - from_;
        Vec2 c2 = relative_ ? c2_ : c2_ - from_;
        Vec2 e = relative_ ? end_ : end_ - from_;
        if (t == 1.0) {
            target_->set_position(relative_ ? from_ + end_ : end_);
            return;
        }
        double u = 1.0 - t;
        // At t = 0.5 the weights of the two control points and the end are 0.375, 0.375 and 0.125.
        // The missing 0.125 belongs to the start, whose offset is zero.
        auto curve = [&](float b, float c, float d) {
            return static_cast<float>(3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d);
        };
        target_->set_position(from_.x + curve(c1.x, c2.x, e.x), from_.y + curve(c1.y, c2.y, e.y));
    }

private:
    Vec2 c1_, c2_, end_, from_;
    bool relative_;
};

class Jump final : public IntervalAction {
public:
    Jump(double d, Vec2 to, float height, int jumps, bool relative)
        : IntervalAction(d), to_(to), height_(height), jumps_(jumps < 1 ? 1 : jumps), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->position();
    }
    void update(double t) override {
        Vec2 delta = relative_ ? to_ : to_ - from_;
        if (t == 1.0) {
            target_->set_position(relative_ ? from_ + to_ : to_);
            return;
        }
        // frac is the progress within the current hop, and 4 * frac * (1 - frac) is a parabola
        // from 0 through 1 and back. With two jumps of height 40, t = 0.25 gives frac 0.5, the
        // full 40 on top of a quarter of delta.y.
        double frac = std::fmod(t * jumps_, 1.0);
        double y = height_ * 4.0 * frac * (1.0 - frac) + delta.y * t;
        target_->set_position(static_cast<float>(from_.x + delta.x * t), static_cast<float>(from_.y + y));
    }

private:
    Vec2 to_, from_;
    float height_;
    int jumps_;
    bool relative_;
};

// An instant action runs its effect once per start.
class Instant final : public IntervalAction {
public:
    explicit Instant(std::function<void(Node*)> fn) : IntervalAction(0.0), fn_(std::move(fn)) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        // Re-arms the effect, so that a Repeat can run it again.
        fired_ = false;
    }
    void update(double) override {
        if (fired_ || cancelled_) return;
        // Set before the call, so an update() reached from inside the callback cannot run the
        // effect twice.
        fired_ = true;
        fn_(target_);
    }

private:
    std::function<void(Node*)> fn_;
    bool fired_ = false;
};

// Plays its children one after another on a shared time line. starts_ holds the sum of the
// durations before each child: durations 1, 0 and 2 give starts 0, 1 and 1 and a total of 3.
// index_ only moves forward, so an eased time that falls back does not replay finished children.
class Sequence final : public IntervalAction {
public:
    explicit Sequence(std::vector<IntervalPtr> children) : IntervalAction(0.0), children_(std::move(children)) {
        double t = 0;
        for (auto& c : children_) {
            starts_.push_back(t);
            t += c->duration();
        }
        duration_ = t;
    }
    void start(Node* t) override {
        IntervalAction::start(t);
        index_ = 0;
        child_started_ = false;
    }
    void update(double t) override {
        const double now = t * duration_;
        const std::size_t n = children_.size();
        // One update may pass several children. With durations 1, 0 and 2, a first update at t =
        // 0.5 means 1.5 seconds: the first child is completed, the instant one runs, and the third
        // starts and gets (1.5 - 1) / 2 = 0.25.
        while (index_ < n && !cancelled_) {
            IntervalAction& c = *children_[index_];
            const bool last = index_ + 1 == n;
            const double d = c.duration();
            if (!child_started_) {
                // Started only when its turn comes, so the child captures the state its
                // predecessors left behind.
                c.start(target_);
                child_started_ = true;
                if (cancelled_) return;
            }
            if (last && d > 0.0) {
                // The last interval may be handed eased times above 1; it ends exactly at t = 1.
                c.update(t == 1.0 ? 1.0 : (now - starts_[index_]) / d);
                return;
            }
            if (now >= starts_[index_] + d - kTimeEpsilon || t >= 1.0) {
                c.update(1.0);
                // The child's callback may have stopped the whole sequence; going on would start
                // the children after it.
                if (cancelled_) return;
                c.stop();
                ++index_;
                child_started_ = false;
                continue;
            }
            // Only an eased time below 0 gets here with a zero-length step: it has not begun.
            if (d > 0.0) c.update((now - starts_[index_]) / d);
            return;
        }
    }
    // Finished children were stopped in update() and later ones never began, so only the one in
    // progress is left. That is the normal case for a last child with a duration, which update()
    // does not stop.
    void stop() override {
        if (child_started_ && index_ < children_.size()) children_[index_]->stop();
    }
    void cancel() override {
        Action::cancel();
        for (auto& c : children_) c->cancel();
    }

private:
    std::vector<IntervalPtr> children_;
    std::vector<double> starts_;
    std::size_t index_ = 0;
    bool child_started_ = false;
};

// Runs its children side by side on one clock, each with its own duration. With parts of 1 and 2
// seconds, t = 0.75 means 1.5 seconds: the short part is held at 1 and the long one gets 0.75.
class Spawn final : public IntervalAction {
public:
    explicit Spawn(std::vector<IntervalPtr> children)
        : IntervalAction(0.0), children_(std::move(children)), ended_(children_.size(), false) {
        for (auto& c : children_) duration_ = std::max(duration_, c->duration());
    }
    void start(Node* t) override {
        IntervalAction::start(t);
        std::fill(ended_.begin(), ended_.end(), false);
        for (auto& c : children_) {
            c->start(t);
            if (cancelled_) return;
        }
    }
    void update(double t) override {
        const double now = t * duration_;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (cancelled_) return;
            const double d = children_[i]->duration();
            const bool longest = d >= duration_;
            double local = 1.0;
            if (d > 0.0 && t != 1.0) local = longest ? now / d : std::min(1.0, now / d);
            // A shorter part that has ended leaves its property alone while the longer ones run;
            // the longest follows every eased time.
            if (!longest && ended_[i] && local >= 1.0) continue;
            // Falls back to false when an eased time drops below the part's end, so the part moves
            // again and later gets a new update(1).
            ended_[i] = local >= 1.0;
            children_[i]->update(local);
        }
    }
    void stop() override {
        for (auto& c : children_) c->stop();
    }
    void cancel() override {
        Action::cancel();
        for (auto& c : children_) c->cancel();
    }

private:
    // Must stay declared before ended_, whose initialiser reads the size of this vector.
    std::vector<IntervalPtr> children_;
    std::vector<bool> ended_;  // the part has had its update(1)
};

class Repeat final : public IntervalAction {
public:
    // The base class is initialised before inner_, so the duration is read while the parameter
    // still owns the action.
    Repeat(IntervalPtr inner, std::uint32_t times)
        : IntervalAction(inner->duration() * static_cast<double>(times)), inner_(std::move(inner)), times_(times) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        completed_ = 0;
        if (times_ > 0) inner_->start(t);
    }
    void update(double t) override {
        if (times_ == 0 || completed_ >= times_) return;
        const double d = inner_->duration();
        if (d <= 0.0) {
            // Instant content: every run happens in this one step. A count this large is a bug
            // in the caller; run a bounded number rather than hang the frame.
            std::uint64_t runs = std::min<std::uint64_t>(times_, kMaxInstantRuns);
            if (runs < times_) ENG_WARN("engine", "repeat of an instant action %u times capped at %llu", times_,
                                        static_cast<unsigned long long>(runs));
            for (std::uint64_t k = 0; k < runs && !cancelled_; ++k) {
                // The first run was already started by start().
                if (k > 0) inner_->start(target_);
                inner_->update(1.0);
                inner_->stop();
            }
            // Marks the runs as used up, so a further update() does nothing and stop() does not
            // stop the inner action again.
            completed_ = times_;
            return;
        }
        const double now = t * duration_;
        // With an inner duration of 2 and three times, t = 0.75 means 4.5 seconds: two runs are
        // completed, and the third gets (4.5 - 4) / 2 = 0.25.
        double whole = std::floor(now / d);
        // Rounding in now / d could fall just short of the last run, so the end is forced.
        if (t >= 1.0) whole = times_;
        // The clamp comes before the cast, because an eased time may be negative and a negative
        // double has no defined unsigned value.
        const std::uint64_t target_count = static_cast<std::uint64_t>(std::clamp(whole, 0.0, static_cast<double>(times_)));
        while (completed_ < target_count) {
            inner_->update(1.0);
            if (cancelled_) return;
            inner_->stop();
            ++completed_;
            // Leaves before the restart, so no extra run begins after the last one.
            if (completed_ >= times_) return;
            inner_->start(target_);
            if (cancelled_) return;
        }
        inner_->update((now - static_cast<double>(completed_) * d) / d);
    }
    void stop() override {
        if (completed_ < times_) inner_->stop();
    }
    void cancel() override {
        Action::cancel();
        inner_->cancel();
    }

private:
    static constexpr std::uint64_t kMaxInstantRuns = 100000;
    IntervalPtr inner_;
    std::uint32_t times_;
    std::uint64_t completed_ = 0;
};

// Drives its child through step() rather than update(), since an endless action has no fraction of
// its own. It never reports done, so it runs until it is stopped from outside.
class RepeatForever final : public Action {
public:
    explicit RepeatForever(IntervalPtr inner) : inner_(std::move(inner)) {}
    void start(Node* t) override {
        Action::start(t);
        inner_->start(t);
    }
    void step(double dt) override {
        inner_->step(dt);
        // Carry the overshoot into the next run so the cycle keeps its period.
        for (int guard = 0; inner_->done() && !cancelled_ && guard < 1000; ++guard) {
            // An inner action of 1 second that reached 1.25 leaves 0.25, which becomes the first
            // step of the next run. A short action may complete several runs this way in one
            // frame.
            double over = inner_->elapsed() - inner_->duration();
            inner_->stop();
            inner_->start(target_);
            // Instant content runs once per frame: its whole step counts as overshoot, and
            // carrying it on would repeat it until the guard ran out.
            if (inner_->duration() <= 0.0 || over <= 0.0) break;
            inner_->step(over);
        }
    }
    [[nodiscard]] bool done() const override { return false; }
    void stop() override { inner_->stop(); }
    void cancel() override {
        Action::cancel();
        inner_->cancel();
    }
    [[nodiscard]] double duration() const override { return INFINITY; }

private:
    IntervalPtr inner_;
};

// Hands its inner action a bent t through update(), so the inner action's own elapsed time plays
// no part. The inner action may be a whole Sequence, whose time line is then bent as one.
class Ease final : public IntervalAction {
public:
    Ease(IntervalPtr inner, std::function<double(double)> curve)
        : IntervalAction(inner->duration()), inner_(std::move(inner)), curve_(std::move(curve)) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        inner_->start(t);
    }
    // The curve is bypassed at the end, because the inner actions compare t with exactly 1.0 to
    // land on their end state.
    void update(double t) override { inner_->update(t == 1.0 ? 1.0 : curve_(t)); }
    void stop() override { inner_->stop(); }
    void cancel() override {
        Action::cancel();
        inner_->cancel();
    }

private:
    IntervalPtr inner_;
    std::function<double(double)> curve_;
};

constexpr double kBack = 1.70158;

}  // namespace

// Dips below 0 before it rises: back_in(0.5) is about -0.088.
double back_in(double t) { return t * t * ((kBack + 1) * t - kBack); }
// The mirror image of back_in: it passes 1 and settles back, with back_out(0.5) about 1.088.
double back_out(double t) {
    t -= 1.0;
    return t * t * ((kBack + 1) * t + kBack) + 1.0;
}
double elastic_in(double t, double period) {
    // The ends are returned outright, since the formula leaves a remainder of up to 2^-10 at t =
    // 0. The period is a divisor below and must not be zero.
    if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
    const double s = period / 4.0;
    t -= 1.0;
    return -std::pow(2.0, 10.0 * t) * std::sin((t - s) * 2.0 * std::numbers::pi / period);
}
double elastic_out(double t, double period) {
    if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
    const double s = period / 4.0;
    // With a period of 0.3 the sine peaks at t = 0.15, giving 2^-1.5 + 1, about 1.35. The swings
    // shrink as t grows.
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2.0 * std::numbers::pi / period) + 1.0;
}

IntervalPtr delay(double s) { return std::make_unique<Delay>(s); }
IntervalPtr move_to(double s, Vec2 to) { return std::make_unique<MoveTo>(s, to, false); }
IntervalPtr move_by(double s, Vec2 d) { return std::make_unique<MoveTo>(s, d, true); }
IntervalPtr scale_to(double s, float k) { return std::make_unique<ScaleTo>(s, k, k, false); }
IntervalPtr scale_to(double s, float sx, float sy) { return std::make_unique<ScaleTo>(s, sx, sy, false); }
IntervalPtr scale_by(double s, float sx, float sy) { return std::make_unique<ScaleTo>(s, sx, sy, true); }
IntervalPtr rotate_to(double s, float deg) { return std::make_unique<RotateTo>(s, deg, false); }
IntervalPtr rotate_by(double s, float deg) { return std::make_unique<RotateTo>(s, deg, true); }
// Fades from whatever opacity the node has at start, so a node already at 255 shows no change.
IntervalPtr fade_in(double s) { return std::make_unique<FadeTo>(s, 255); }
IntervalPtr fade_out(double s) { return std::make_unique<FadeTo>(s, 0); }
IntervalPtr fade_to(double s, std::uint8_t o) { return std::make_unique<FadeTo>(s, o); }
IntervalPtr bezier_to(double s, Vec2 c1, Vec2 c2, Vec2 e) { return std::make_unique<Bezier>(s, c1, c2, e, false); }
IntervalPtr bezier_by(double s, Vec2 c1, Vec2 c2, Vec2 e) { return std::make_unique<Bezier>(s, c1, c2, e, true); }
IntervalPtr jump_to(double s, Vec2 to, float h, int n) { return std::make_unique<Jump>(s, to, h, n, false); }
IntervalPtr jump_by(double s, Vec2 d, float h, int n) { return std::make_unique<Jump>(s, d, h, n, true); }

IntervalPtr place(Vec2 p) {
    return std::make_unique<Instant>([p](Node* n) { n->set_position(p); });
}
IntervalPtr show() {
    return std::make_unique<Instant>([](Node* n) { n->set_visible(true); });
}
IntervalPtr hide() {
    return std::make_unique<Instant>([](Node* n) { n->set_visible(false); });
}
IntervalPtr call(std::function<void()> fn) {
    return std::make_unique<Instant>([fn = std::move(fn)](Node*) {
        // An empty function is skipped, as calling it would throw.
        if (fn) fn();
    });
}
// If the removal stops the node's actions, an enclosing Sequence or Repeat sees it in cancelled_
// and returns.
IntervalPtr remove_self() {
    return std::make_unique<Instant>([](Node* n) { n->remove_from_parent(true); });
}

IntervalPtr sequence(std::vector<IntervalPtr> v) { return std::make_unique<Sequence>(std::move(v)); }
IntervalPtr spawn(std::vector<IntervalPtr> v) { return std::make_unique<Spawn>(std::move(v)); }
IntervalPtr repeat(IntervalPtr a, std::uint32_t times) { return std::make_unique<Repeat>(std::move(a), times); }
ActionPtr repeat_forever(IntervalPtr a) { return std::make_unique<RepeatForever>(std::move(a)); }

IntervalPtr ease_back_out(IntervalPtr a) { return std::make_unique<Ease>(std::move(a), back_out); }
IntervalPtr ease_back_in(IntervalPtr a) { return std::make_unique<Ease>(std::move(a), back_in); }
IntervalPtr ease_elastic_in(IntervalPtr a, double p) {
    return std::make_unique<Ease>(std::move(a), [p](double t) { return elastic_in(t, p); });
}
IntervalPtr ease_elastic_out(IntervalPtr a, double p) {
    return std::make_unique<Ease>(std::move(a), [p](double t) { return elastic_out(t, p); });
}
IntervalPtr ease_quintic_in(IntervalPtr a) {
    return std::make_unique<Ease>(std::move(a), [](double t) { return t * t * t * t * t; });
}
// Shifts t to run from -1 to 0: at 0.5 the result is 1 - 0.03125 = 0.96875, most of the way at
// half time.
IntervalPtr ease_quintic_out(IntervalPtr a) {
    return std::make_unique<Ease>(std::move(a), [](double t) {
        t -= 1.0;
        return t * t * t * t * t + 1.0;
    });
}
// Slow at both ends and symmetric about the middle: 0.25 gives about 0.146, 0.5 gives 0.5.
IntervalPtr ease_sine_in_out(IntervalPtr a) {
    return std::make_unique<Ease>(std::move(a), [](double t) { return -0.5 * (std::cos(std::numbers::pi * t) - 1.0); });
}

}  // namespace act
}  // namespace eng
