#pragma once
// Actions: timed changes of a node, run by the engine's action manager.
//
// Timing contract: an action is started (its start values captured) when it is attached; it
// takes its first step in the next frame and that step counts the whole frame's dt. It counts
// as running from attachment until the step in which it completes, or until it is stopped.
// Time is accumulated in double; an interval completes when its elapsed time reaches its
// duration (within 1e-9 s), and its last update is exactly t = 1, so end values are exact.
//
// Composites (sequence, spawn, repeat, ease) own their children. A sequence runs an instant
// action in the step where the previous one ends. A stopped action is cancelled through its
// whole tree, so a call inside a sequence that stops (or removes) its own node ends the chain.
#include <cstdint>
#include <memory>

namespace eng {

class Node;

class Action {
public:
    virtual ~Action() = default;

    // Captures start values from the target. Composites start their first child only.
    virtual void start(Node* target);
    // Advances by dt seconds.
    virtual void step(double dt) = 0;
    [[nodiscard]] virtual bool done() const = 0;
    // Called once when the action completes. A stopped action gets cancel() instead.
    virtual void stop() {}
    // Marks the action and every child cancelled: composites stop walking their children.
    virtual void cancel() { cancelled_ = true; }
    [[nodiscard]] bool cancelled() const { return cancelled_; }
    [[nodiscard]] virtual double duration() const = 0;

    void set_tag(int tag) { tag_ = tag; }
    [[nodiscard]] int tag() const { return tag_; }
    [[nodiscard]] Node* target() const { return target_; }

protected:
    Node* target_ = nullptr;
    bool cancelled_ = false;
    int tag_ = -1;
};

// An action with a duration, driven through update(t) with t from 0 to 1.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    void start(Node* target) override;
    void step(double dt) override;
    [[nodiscard]] bool done() const override { return done_; }
    [[nodiscard]] double duration() const override { return duration_; }
    // t in [0, 1] for plain use; an easing may hand values outside it.
    virtual void update(double t) = 0;
    [[nodiscard]] double elapsed() const { return elapsed_; }

protected:
    double duration_;
    double elapsed_ = 0.0;
    bool done_ = false;
};

using ActionPtr = std::unique_ptr<Action>;
using IntervalPtr = std::unique_ptr<IntervalAction>;

}  // namespace eng
