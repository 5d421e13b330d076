#pragma once
// The engine context: one explicit object holding the running scene, the frame clock, the
// action manager, the scheduler, the input dispatcher, the services and the main-thread queue.
// Tests build a fresh Engine per test. The newest Engine is the current one (nodes reach it
// through Engine::current()); destroying it leaves no current engine.
//
// Frame contract, in order (frame()):
//   0. Jobs posted from other threads (host callbacks) run.
//   1. While the loop is stopped (app in background) nothing else happens.
//   2. A pending scene replacement is applied: the incoming scene enters; the outgoing one is
//      released now, or after its fade (0.2 s through black, input off meanwhile).
//   3. Unless the engine is paused (the host's ad pause): timers in scheduling order, then
//      per-frame updates, then actions in start order, each with this frame's dt. Anything
//      started during this frame, or from input since the last one, first runs next frame.
//   4. Nodes removed during the frame (or since the last one) are released.
// Input is dispatched when it is injected, between frames; engine pause does not block it.
//
// Damage (what a frame must draw again; engine/graphics/renderer.h: render_changes):
//   - Every change of what a node draws goes through a setter of the node or of its kind
//     (position, anchor, scale, rotation, size, z, opacity, colour, visibility, picture, text,
//     a bar's percentage, particles and skeletons advancing, a button's state, ...), and only a
//     setter that changes a value counts. It raises the node's version and the engine's
//     changed() flag. Game code reports nothing.
//   - A node keeps what the last tracked frame drew of it (DrawnMark: its world mapping, its
//     ink rectangle in design space, its versions). A subtree leaving the tree hands its drawn
//     rectangles to the engine at once (the lost region), since no later walk will see it.
//   - A scene change, a fade, a new frame size or design resolution redraws everything.
//   - Nothing changed: the next tracked frame draws nothing and costs a flag test.
//   - The tracked picture is the same as a full redraw, within the kept scaled copies' rounding
//     (scaled_copy.h): a still node is not drawn again, so it keeps its first drawing.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/action_manager.h"
#include "engine/core/damage.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/main_queue.h"
#include "engine/core/node.h"
#include "engine/core/scheduler.h"
#include "engine/core/services.h"

namespace eng {

enum class ResolutionPolicy { exact_fit };

// State that a part of the engine keeps per context (texture cache, font cache, ...).
class EngineModule {
public:
    virtual ~EngineModule() = default;
};

// A running fade between two scenes.
struct Transition {
    std::shared_ptr<Scene> outgoing;
    double duration = 0;
    double elapsed = 0;
    // 0..1 black over the picture: rising over the outgoing scene, falling over the incoming one.
    [[nodiscard]] float black() const;
    [[nodiscard]] bool showing_outgoing() const { return elapsed < duration * 0.5; }
};

class Engine {
public:
    static constexpr double kDefaultFrameInterval = static_cast<double>(1.0f / 60.0f);

    explicit Engine(Services services = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] static Engine* current();
    void make_current();

    [[nodiscard]] Services& services() { return services_; }
    [[nodiscard]] MainQueue& main_queue() { return queue_; }

    // ---- view ----
    void set_frame_size(Size pixels) {
        frame_size_ = pixels;
        note_change();
    }
    [[nodiscard]] Size frame_size() const { return frame_size_; }
    [[nodiscard]] bool has_view() const { return !view_name_.empty(); }
    void create_view(std::string name) { view_name_ = std::move(name); }
    [[nodiscard]] const std::string& view_name() const { return view_name_; }
    void set_design_resolution(Size design, ResolutionPolicy policy);
    [[nodiscard]] Size design_size() const { return design_size_; }
    [[nodiscard]] bool design_resolution_set() const { return design_set_; }
    // The size the engine reports: the frame in pixels until a design resolution is set.
    [[nodiscard]] Size win_size() const { return design_set_ ? design_size_ : frame_size_; }
    // View pixels (y down) to design points (y up), both axes stretched independently.
    [[nodiscard]] Vec2 view_to_design(Vec2 pixels) const;
    void set_display_stats(bool on) { display_stats_ = on; }
    [[nodiscard]] bool display_stats() const { return display_stats_; }
    void set_projection_2d() { projection_2d_ = true; }

    // ---- damage (see "Damage" above) ----
    void note_change() { changed_ = true; }
    [[nodiscard]] bool changed() const { return changed_; }
    // Takes what changed since the last call: the drawn rectangles of removed subtrees are
    // added to `lost`, and changed() is false again.
    void take_changes(DamageRegion& lost) {
        lost.add(lost_);
        lost_.clear();
        changed_ = false;
    }

    // ---- frame loop ----
    void set_frame_interval(double seconds) { frame_interval_ = seconds; }
    [[nodiscard]] double frame_interval() const { return frame_interval_; }
    void frame();  // one frame of frame_interval()
    void frame(double dt);
    void step_frames(int n);
    // Runs whole frames until at least `seconds` of virtual time have passed.
    void step_seconds(double seconds);
    [[nodiscard]] std::uint64_t frame_index() const { return frame_index_; }
    [[nodiscard]] double time() const { return time_; }

    void stop_loop() { loop_running_ = false; }
    void start_loop() { loop_running_ = true; }
    [[nodiscard]] bool loop_running() const { return loop_running_; }
    // Engine-wide pause: every timer, update, action and fade waits.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    [[nodiscard]] bool paused() const { return paused_; }
    void request_quit() { quit_requested_ = true; }
    [[nodiscard]] bool quit_requested() const { return quit_requested_; }

    // ---- scenes ----
    void run_with_scene(std::shared_ptr<Scene> scene);
    // Carried out at the start of the next frame; the last request before it wins.
    void replace_scene(std::shared_ptr<Scene> scene, double fade_seconds = 0.0);
    [[nodiscard]] Scene* running_scene() const { return running_.get(); }
    [[nodiscard]] const Transition* transition() const { return transition_ ? &*transition_ : nullptr; }
    [[nodiscard]] bool scene_change_pending() const { return pending_ != nullptr; }

    // ---- input, in design points (a host converts view pixels with view_to_design()) ----
    void touch_down(int id, Vec2 p) { dispatch_touch(TouchPhase::began, id, p); }
    void touch_move(int id, Vec2 p) { dispatch_touch(TouchPhase::moved, id, p); }
    void touch_up(int id, Vec2 p) { dispatch_touch(TouchPhase::ended, id, p); }
    void touch_cancel(int id, Vec2 p) { dispatch_touch(TouchPhase::cancelled, id, p); }
    void tap(Vec2 p, int id = 0);  // down and up at one point, no frame between
    void key_down(int code);
    void key_up(int code);
    void back_key();  // press and release of the back key

    // The context's instance of module M, made on first use and destroyed with the engine,
    // after its scenes.
    template <class M>
    [[nodiscard]] M& module() {
        const void* key = &module_key<M>;
        for (auto& [k, m] : modules_)
            if (k == key) return static_cast<M&>(*m);
        modules_.emplace_back(key, std::make_unique<M>(*this));
        return static_cast<M&>(*modules_.back().second);
    }

private:
    // Nodes reach their managers through these; nothing else does.
    friend class Node;
    ActionManager& actions() { return actions_; }
    Scheduler& scheduler() { return scheduler_; }
    EventDispatcher& events() { return events_; }
    // The stamp of work started now: it first runs in the next frame.
    [[nodiscard]] std::uint64_t stamp() const { return frame_index_; }
    void defer_release(std::shared_ptr<Node> node);
    void release_removed();

    template <class M>
    static constexpr char module_key = 0;

    void dispatch_touch(TouchPhase phase, int id, Vec2 p);
    void apply_pending_scene();
    [[nodiscard]] bool input_enabled() const { return running_ && !transition_; }

    Services services_;
    MainQueue queue_;
    std::vector<std::pair<const void*, std::unique_ptr<EngineModule>>> modules_;
    ActionManager actions_;
    Scheduler scheduler_;
    EventDispatcher events_;

    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> pending_;
    double pending_fade_ = 0;
    std::unique_ptr<Transition> transition_;
    std::vector<std::shared_ptr<Node>> released_;
    std::vector<std::shared_ptr<Node>> releasing_;

    Size frame_size_{640, 1136};
    Size design_size_{640, 1136};
    bool design_set_ = false;
    std::string view_name_;
    bool display_stats_ = false;
    bool projection_2d_ = false;

    double frame_interval_ = kDefaultFrameInterval;
    std::uint64_t frame_index_ = 0;
    double time_ = 0;
    bool loop_running_ = true;
    bool paused_ = false;
    bool quit_requested_ = false;

    bool changed_ = true;  // nothing drawn yet
    DamageRegion lost_;
};

}  // namespace eng
