/*
 * Drives the running scene through frames: queued jobs, a pending scene change, the fade, timers,
 * updates and actions, then the release of removed nodes. Scene requests and node removals are
 * only recorded when made and carried out at fixed points of frame(), so a callback can ask for
 * either while the tree is in use. Touches and keys skip the frame and go straight to the running
 * scene, but are dropped, not queued, during a fade or without a scene.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {

namespace {
Engine* g_current = nullptr;
}

float Transition::black() const {
    if (duration <= 0) return 0.0f;
    const double half = duration * 0.5;
    // With a duration of 0.2, elapsed 0.05 gives 0.5, 0.1 gives full black and 0.15 gives 0.5
    // again.
    const double t = elapsed < half ? elapsed / half : 1.0 - (elapsed - half) / half;
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

Engine::Engine(Services services) : services_(std::move(services)) { make_current(); }

Engine::~Engine() {
    // Scenes go first while this engine is still current, so node clean-up finds its managers.
    g_current = this;
    transition_.reset();
    pending_.reset();
    if (running_) {
        running_->on_exit();
        running_.reset();
    }
    // Nodes go before the modules, so a node's destructor still finds the modules in place.
    release_removed();
    modules_.clear();
    g_current = nullptr;
}

Engine* Engine::current() { return g_current; }

void Engine::make_current() { g_current = this; }

void Engine::set_design_resolution(Size design, ResolutionPolicy) {
    design_size_ = design;
    design_set_ = true;
    note_change();
}

Vec2 Engine::view_to_design(Vec2 px) const {
    const float w = frame_size_.width > 0 ? frame_size_.width : design_size_.width;
    const float h = frame_size_.height > 0 ? frame_size_.height : design_size_.height;
    // Flips y: in a 1080 x 2340 frame with a 640 x 1136 design, pixel (540, 0) becomes (320,
    // 1136). A frame side of zero falls back to the design's, a scale of 1.
    return {px.x * design_size_.width / w, (h - px.y) * design_size_.height / h};
}

void Engine::run_with_scene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    if (running_) {
        // Only the very first scene enters at once; a later one waits for the next frame and comes
        // in without a fade.
        replace_scene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    running_->on_enter();
    note_change();
}

void Engine::replace_scene(std::shared_ptr<Scene> scene, double fade_seconds) {
    if (!scene) return;
    pending_ = std::move(scene);
    pending_fade_ = fade_seconds;
}

void Engine::apply_pending_scene() {
    if (!pending_) return;
    // Emptying the slot before any scene callback runs lets a request made in on_exit or on_enter
    // stay pending for the next frame.
    std::shared_ptr<Scene> incoming = std::move(pending_);
    pending_.reset();
    // Read before the scenes' on_exit/on_enter run: they may already request the next change.
    const double fade = pending_fade_;
    // Must come before the swap, while running_ is still the scene that received those touches.
    events_.cancel_touches(running_.get());
    // A fade already running hands its outgoing scene over for release.
    if (transition_) {
        defer_release(std::move(transition_->outgoing));
        transition_.reset();
    }
    std::shared_ptr<Scene> outgoing = std::move(running_);
    running_ = std::move(incoming);
    note_change();
    if (outgoing) outgoing->on_exit();
    running_->on_enter();
    if (fade > 0 && outgoing) {
        // The fade keeps the outgoing scene alive after its on_exit, since it is still shown for
        // the first half.
        transition_ = std::make_unique<Transition>(Transition{std::move(outgoing), fade, 0.0});
    } else if (outgoing) {
        defer_release(std::move(outgoing));
    }
}

void Engine::frame() { frame(frame_interval_); }

void Engine::frame(double dt) {
    // Runs ahead of the loop check, so a posted job can restart a stopped loop and have this same
    // frame proceed.
    queue_.drain();
    if (!loop_running_) return;
    // Advanced before any stepping: work started between frames 5 and 6 carries stamp 5 and runs
    // in 6, while work started during 6 waits for 7.
    ++frame_index_;
    apply_pending_scene();
    if (!paused_) {
        time_ += dt;
        if (transition_) {
            note_change();  // the fade's black moves every frame
            transition_->elapsed += dt;
            // The tolerance stops rounding in the summed steps from costing the fade one more
            // frame.
            if (transition_->elapsed >= transition_->duration - 1e-9) {
                defer_release(std::move(transition_->outgoing));
                transition_.reset();
            }
        }
        scheduler_.run_timers(dt, frame_index_);
        scheduler_.run_updates(static_cast<float>(dt), frame_index_);
        actions_.step(dt, frame_index_);
    }
    release_removed();
}

void Engine::step_frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void Engine::step_seconds(double seconds) {
    // Rounds up to whole frames; the small subtraction keeps a quotient just above a whole number
    // from adding a frame. Negative seconds run none.
    const int frames = static_cast<int>(std::ceil(seconds / frame_interval_ - 1e-6));
    step_frames(std::max(frames, 0));
}

void Engine::defer_release(std::shared_ptr<Node> node) {
    if (node) released_.push_back(std::move(node));
}

void Engine::release_removed() {
    // Destructors may remove more nodes; keep going until nothing is left.
    for (int guard = 0; guard < 64 && !released_.empty(); ++guard) {
        // Destructors append to released_ while the other vector is being cleared, so neither
        // changes under its own clean-up. Whatever is left after 64 rounds waits for the next
        // call.
        releasing_.swap(released_);
        releasing_.clear();
    }
}

void Engine::dispatch_touch(TouchPhase phase, int id, Vec2 p) {
    if (!input_enabled()) return;
    events_.touch(running_.get(), phase, id, p);
}

void Engine::tap(Vec2 p, int id) {
    touch_down(id, p);
    touch_up(id, p);
}

void Engine::key_down(int code) {
    if (!input_enabled()) return;
    events_.key(running_.get(), true, code);
}

void Engine::key_up(int code) {
    if (!input_enabled()) return;
    events_.key(running_.get(), false, code);
}

void Engine::back_key() {
    key_down(kKeyBack);
    key_up(kKeyBack);
}

}  // namespace eng
