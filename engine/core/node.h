#pragma once
// The scene graph node.
//
// Ownership: a parent owns its children (shared_ptr). A node removed from the tree is handed to
// the engine's release list and freed after the current frame, so a node may remove itself (or
// be removed) from inside its own action, timer or listener without its memory going away under
// the running call. Anything that must outlive the tree holds a shared_ptr; a reference that must
// not keep a node alive is a NodeRef, which reports a stale node instead of dangling.
//
// Children are kept in stacking order: local z ascending, then arrival. The index of a child in
// children() is its drawing order among its siblings. Changing a child's local z re-sorts it as
// the newest of its new z.
//
// Pause is a flag of one node: it stops that node's timers, per-frame update, actions and
// listeners, and does not reach its children. Paused actions keep their progress and still count
// as running.
//
// Damage: every setter that changes what a node draws records the change itself (its version
// and the engine's changed flag; engine.h, "Damage"), setting a value it already has records
// nothing, and a node leaving the tree hands where it was drawn to the engine. A kind that
// draws says where (ink_bounds) and on what else its drawing depends (drawn_stamp).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/damage.h"
#include "engine/core/handle.h"
#include "engine/core/types.h"

namespace eng {

class Action;
class Engine;
struct Touch;
struct DrawContext;

using ListenerId = std::uint64_t;

struct TouchListener {
    bool swallow = false;                        // a claimed touch goes to no listener after this one
    std::function<bool(const Touch&)> on_began;  // true claims the touch: its moves and end come here
    std::function<void(const Touch&)> on_moved;
    std::function<void(const Touch&)> on_ended;
    std::function<void(const Touch&)> on_cancelled;
};

struct KeyListener {
    std::function<void(int key)> on_pressed;
    std::function<void(int key)> on_released;
};

class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int kNoTag = -1;

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Builds a node of type T and runs its init(); yields nullptr when init() fails.
    template <class T, class... Args>
    [[nodiscard]] static std::shared_ptr<T> make(Args&&... args) {
        auto node = std::make_shared<T>(std::forward<Args>(args)...);
        if (!node->init()) return nullptr;
        return node;
    }
    [[nodiscard]] static std::shared_ptr<Node> create() { return make<Node>(); }

    virtual bool init() { return true; }

    // ---- tree ----
    // A node that already has a parent, or is this node or one of its ancestors, is refused
    // (with a log line) and left as it was.
    void add_child(std::shared_ptr<Node> child, int local_z = 0, int tag = kNoTag);
    void add_child(std::shared_ptr<Node> child, int local_z, std::string name);
    // Removes this node from its parent; with cleanup its whole subtree stops: actions, timers,
    // updates and listeners.
    void remove_from_parent(bool cleanup = true);
    void remove_child(Node* child, bool cleanup = true);
    void remove_child_by_tag(int tag, bool cleanup = true);
    void remove_child_by_name(std::string_view name, bool cleanup = true);
    void remove_all_children(bool cleanup = true);
    // First direct child with that tag or (exact, case-sensitive) name.
    [[nodiscard]] Node* child_by_tag(int tag) const;
    [[nodiscard]] Node* child_by_name(std::string_view name) const;
    [[nodiscard]] const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    [[nodiscard]] Node* parent() const { return parent_; }
    [[nodiscard]] std::shared_ptr<Node> shared() { return shared_from_this(); }

    void set_local_z(int z);
    [[nodiscard]] int local_z() const { return local_z_; }
    // Input and drawing serve a higher global z first; it is the node's own, not inherited.
    void set_global_z(float z) {
        if (change(global_z_, z)) ++order_;
    }
    [[nodiscard]] float global_z() const { return global_z_; }
    void set_tag(int tag) { tag_ = tag; }
    [[nodiscard]] int tag() const { return tag_; }
    void set_name(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& name() const { return name_; }

    // ---- geometry ----
    void set_position(Vec2 p) { change(position_, p); }
    void set_position(float x, float y) { change(position_, Vec2{x, y}); }
    [[nodiscard]] Vec2 position() const { return position_; }
    void set_anchor(Vec2 a) { change(anchor_, a); }
    [[nodiscard]] Vec2 anchor() const { return anchor_; }
    // When set, the position places the node's lower-left corner while scale and rotation still
    // pivot on the anchor (layers and scenes).
    void set_ignore_anchor_for_position(bool v) { change(ignore_anchor_, v); }
    [[nodiscard]] bool ignore_anchor_for_position() const { return ignore_anchor_; }
    void set_scale(float s) { set_scale(s, s); }
    void set_scale(float sx, float sy) {
        change(scale_x_, sx);
        change(scale_y_, sy);
    }
    void set_scale_x(float s) { change(scale_x_, s); }
    void set_scale_y(float s) { change(scale_y_, s); }
    [[nodiscard]] float scale_x() const { return scale_x_; }
    [[nodiscard]] float scale_y() const { return scale_y_; }
    [[nodiscard]] float scale() const { return scale_x_; }
    void set_rotation(float degrees) { change(rotation_, degrees); }  // clockwise
    [[nodiscard]] float rotation() const { return rotation_; }
    virtual void set_content_size(Size s) { change(content_size_, s); }
    [[nodiscard]] Size content_size() const { return content_size_; }

    // Local to parent space, and to world (design) space through every ancestor.
    [[nodiscard]] Affine node_to_parent() const;
    [[nodiscard]] Affine node_to_world() const;
    [[nodiscard]] Vec2 to_node_space(Vec2 world) const;
    [[nodiscard]] Vec2 to_world_space(Vec2 local) const;
    // The content rectangle in the parent's space (axis-aligned bounds).
    [[nodiscard]] Rect bounding_box() const;

    // ---- look (no cascade: each node's opacity and colour stand alone) ----
    void set_opacity(std::uint8_t o) { change(opacity_, o); }
    [[nodiscard]] std::uint8_t opacity() const { return opacity_; }
    void set_color(Color3 c) { change(color_, c); }
    [[nodiscard]] Color3 color() const { return color_; }
    void set_visible(bool v) { change(visible_, v); }
    [[nodiscard]] bool visible() const { return visible_; }
    // This node and every ancestor are visible.
    [[nodiscard]] bool visible_in_tree() const;

    // ---- actions ----
    // Attaches and starts the action; it takes its first step on the next frame. The handle
    // (empty when there is no engine or no action) may outlive the action: see handle.h.
    ActionHandle run_action(std::unique_ptr<Action> action);
    void stop_all_actions();
    // Stops the handle's action if it still runs on this node; otherwise does nothing.
    void stop_action(ActionHandle handle);
    void stop_actions_by_tag(int tag);
    [[nodiscard]] bool action_running(ActionHandle handle) const;
    // The handle's action while it runs on this node, else nullptr. Do not keep the pointer.
    [[nodiscard]] Action* find_action(ActionHandle handle) const;
    // Actions attached and not yet completed or stopped, paused ones included.
    [[nodiscard]] int running_action_count() const { return running_actions_; }
    [[nodiscard]] bool busy() const { return running_actions_ > 0; }

    // ---- timers and update ----
    using TimerFn = std::function<void(float)>;
    // Once after `delay` seconds (0: on the next frame); the callback gets the nominal delay.
    // A key already pending on this node is replaced, counted from now. The handle (empty
    // without an engine) stops this timer only, not a later one under the same key.
    TimerHandle schedule_once(TimerFn fn, float delay, std::string key);
    // `ticks` calls, the first after `first_delay`, then every `interval`. ticks 0 = without end.
    TimerHandle schedule(TimerFn fn, float interval, std::uint32_t ticks, float first_delay, std::string key);
    void unschedule(std::string_view key);
    // Unschedules the handle's timer if it is still pending on this node; otherwise does nothing.
    void unschedule(TimerHandle handle);
    [[nodiscard]] bool is_scheduled(TimerHandle handle) const;
    void unschedule_all();
    [[nodiscard]] bool is_scheduled(std::string_view key) const;
    // Calls update(dt) once per frame from the next frame on; a second call does nothing.
    void schedule_update();
    void unschedule_update();
    [[nodiscard]] bool update_scheduled() const;
    virtual void update(float /*dt*/) {}

    // ---- listeners ----
    ListenerId add_touch_listener(TouchListener listener);
    ListenerId add_key_listener(KeyListener listener);
    void remove_listener(ListenerId id);
    void remove_all_listeners();

    // ---- pause and lifecycle ----
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    [[nodiscard]] bool paused() const { return paused_; }
    // In the running scene (between on_enter and on_exit).
    [[nodiscard]] bool running() const { return running_; }
    virtual void on_enter();
    virtual void on_exit();
    // Stops actions, timers, update and listeners of this node and its subtree.
    void cleanup();

    // ---- drawing and inspection ----
    // Draws this node's own content; the renderer walks the tree.
    virtual void draw(DrawContext& /*ctx*/) const {}
    // Where draw() can put pixels, in content space; empty (the default) for a node that draws
    // nothing itself. Every kind that draws says so here: damage tracking redraws a changed
    // node over these bounds only (see "Damage" in engine.h).
    [[nodiscard]] virtual Rect ink_bounds() const { return {}; }
    // What else the drawing depends on besides this node's own setters (pictures of nodes
    // outside the tree that it draws, a stencil): a value that changes whenever those do.
    // When it changes, the node and everything under it are drawn again.
    [[nodiscard]] virtual std::uint64_t drawn_stamp() const { return 0; }
    // Counts every change of what this node draws (its setters and its kind's).
    [[nodiscard]] std::uint32_t version() const { return version_; }
    [[nodiscard]] virtual const char* kind() const { return "Node"; }
    // The image file or text a node shows, for tree dumps ("" when none).
    [[nodiscard]] virtual std::string describe() const { return {}; }

protected:
    // A setter of this node's kind changed what the node draws (its own pixels only).
    void mark_changed();
    // ... and what the nodes under it draw too (a label's letters, a clip's children).
    void mark_subtree_changed();
    // Sets `field` and marks the node changed when the value differs; true then.
    template <class T>
    bool change(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        mark_changed();
        return true;
    }

private:
    friend class Engine;
    friend class ActionManager;
    friend class Scheduler;
    friend struct DamageWalk;

    // The drawn marks of this subtree go into `lost` (their pixels must be drawn again) and
    // are cleared: the subtree left the picture (removed, hidden, or scaled to nothing).
    void forget_drawn(DamageRegion& lost);

    // False (with a log line) when the node already has a parent or is this node or an ancestor.
    [[nodiscard]] bool can_adopt(const Node& child) const;
    void insert_child(std::shared_ptr<Node> child, int local_z);
    void detach_child(std::size_t index, bool cleanup);
    void cleanup_self();

    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    std::uint64_t arrival_ = 0;  // order of arrival among siblings of the same z
    int local_z_ = 0;
    float global_z_ = 0.0f;
    int tag_ = kNoTag;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    bool ignore_anchor_ = false;
    float scale_x_ = 1.0f, scale_y_ = 1.0f;
    float rotation_ = 0.0f;
    Size content_size_;

    std::uint8_t opacity_ = 255;
    Color3 color_;
    bool visible_ = true;

    int running_actions_ = 0;
    int timers_ = 0;            // live timers of this node (quick skip on cleanup)
    bool has_update_ = false;
    int listeners_ = 0;
    bool paused_ = false;
    bool running_ = false;

    std::uint32_t version_ = 1;        // a new node differs from any drawn one
    std::uint32_t order_ = 0;          // stacking changes: this subtree is drawn again whole
    DrawnMark drawn_;
};

// A reference that does not own the node and knows when the node is gone.
template <class T>
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(T* node) {
        if (node) ref_ = std::static_pointer_cast<T>(node->weak_from_this().lock());
    }
    NodeRef(const std::shared_ptr<T>& node) : ref_(node) {}
    // The node, or nullptr when it has been released.
    [[nodiscard]] T* get() const { return ref_.lock().get(); }
    [[nodiscard]] std::shared_ptr<T> lock() const { return ref_.lock(); }
    [[nodiscard]] bool expired() const { return ref_.expired(); }
    void reset() { ref_.reset(); }

private:
    std::weak_ptr<T> ref_;
};

// Layers and scenes have the design size, are placed by their lower-left corner and scale and
// rotate about their centre.
class Layer : public Node {
public:
    [[nodiscard]] static std::shared_ptr<Layer> create() { return make<Layer>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "Layer"; }
};

class Scene : public Node {
public:
    [[nodiscard]] static std::shared_ptr<Scene> create() { return make<Scene>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "Scene"; }
};

}  // namespace eng
