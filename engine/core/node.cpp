/*
 * Keeps a tree of nodes in stacking order and turns each node's position, scale, rotation and
 * anchor into affine maps to its parent and to the world. Actions, timers and listeners are not
 * held here: those calls pass to the current Engine's managers, and without an engine they do
 * nothing or return an empty result. Removal calls end in detach_child, which runs exit, cleanup,
 * damage and delayed release in that order. Changes to look or stacking raise counters on the node
 * and notify the engine.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

namespace {
// One count for all parents, so numbers within one parent may have gaps and only their order means
// something. It is raised before use, so an arrival_ of 0 marks a node that was never inserted.
std::uint64_t g_arrivals = 0;
}

// A map with zero determinant, such as that of a node scaled to 0 on one axis, has no inverse. The
// all-zero map returned instead sends every point to (0, 0), so to_node_space gives (0, 0) for
// such a node whatever the world point.
Affine Affine::inverse() const {
    const float det = a * d - b * c;
    if (det == 0.0f) return Affine{0, 0, 0, 0, 0, 0};
    const float id = 1.0f / det;
    return Affine{d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

// Rotation can make any corner the outermost, so all four are mapped and the upright box around
// them is returned: a 100 x 50 rectangle turned by 90 degrees comes back 50 wide and 100 high.
Rect Affine::apply(const Rect& r) const {
    const Vec2 p[4] = {apply(Vec2{r.min_x(), r.min_y()}), apply(Vec2{r.max_x(), r.min_y()}),
                       apply(Vec2{r.min_x(), r.max_y()}), apply(Vec2{r.max_x(), r.max_y()})};
    // The bounds start at a real corner; starting at 0 would stretch a box that lies away from the
    // origin.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Node::Node() = default;

// A child may outlive its parent when someone else shares it, so its plain back pointer is cleared
// here.
Node::~Node() {
    cleanup_self();
    for (auto& c : children_) c->parent_ = nullptr;
}

// ---- tree ----

void Node::insert_child(std::shared_ptr<Node> child, int local_z) {
    child->local_z_ = local_z;
    child->arrival_ = ++g_arrivals;
    child->parent_ = this;
    // Stacking order: local z ascending, arrival within a z; a newcomer goes after its equals.
    auto pos = std::upper_bound(children_.begin(), children_.end(), local_z,
                                [](int z, const std::shared_ptr<Node>& n) { return z < n->local_z_; });
    // With siblings at z 0, 0 and 2, a newcomer of z 0 lands at index 2. The search relies on
    // children_ being sorted by local_z_, so a listed child's z must change only through
    // set_local_z.
    children_.insert(pos, std::move(child));
}

bool Node::can_adopt(const Node& child) const {
    if (child.parent_) {
        ENG_WARN("engine", "add_child: node already has a parent; ignored");
        return false;
    }
    // A node under itself would own itself: a cycle that is never freed.
    for (const Node* p = this; p; p = p->parent_)
        if (p == &child) {
            ENG_WARN("engine", "add_child: node added under itself; ignored");
            return false;
        }
    return true;
}

void Node::add_child(std::shared_ptr<Node> child, int local_z, int tag) {
    if (!child || !can_adopt(*child)) return;
    if (tag != kNoTag) child->tag_ = tag;
    // The shared_ptr is moved away on the next line; the raw pointer stays good because children_
    // now owns the node.
    Node* raw = child.get();
    insert_child(std::move(child), local_z);
    raw->mark_changed();  // drawn for the first time where it now is
    // Under a parent that is not running yet, the child waits and is entered by the parent's own
    // on_enter.
    if (running_) raw->on_enter();
}

void Node::add_child(std::shared_ptr<Node> child, int local_z, std::string name) {
    if (!child || !can_adopt(*child)) return;  // a refused node keeps its name
    child->name_ = std::move(name);
    // The name is set first so that an on_enter run from this call can already see it. Passing
    // kNoTag leaves the child's tag as it was.
    add_child(std::move(child), local_z, kNoTag);
}

// The child leaves children_ before its on_exit runs, so callbacks no longer find it in the list,
// but parent_ stays set until exit and cleanup are done. The local shared_ptr keeps it alive
// throughout.
void Node::detach_child(std::size_t index, bool do_cleanup) {
    std::shared_ptr<Node> child = std::move(children_[index]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    if (child->running_) child->on_exit();
    if (do_cleanup) child->cleanup();
    child->parent_ = nullptr;
    Engine* e = Engine::current();
    if (e && child->drawn_.subtree_drawn) {
        child->forget_drawn(e->lost_);
        e->note_change();
    }
    // Freed after the frame: the caller may be running inside the child's own callback.
    if (e) e->defer_release(std::move(child));
}

void Node::remove_from_parent(bool do_cleanup) {
    if (parent_) parent_->remove_child(this, do_cleanup);
}

void Node::remove_child(Node* child, bool do_cleanup) {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detach_child(i, do_cleanup);
            return;
        }
}

void Node::remove_child_by_tag(int tag, bool do_cleanup) {
    if (Node* c = child_by_tag(tag)) remove_child(c, do_cleanup);
}

void Node::remove_child_by_name(std::string_view name, bool do_cleanup) {
    if (Node* c = child_by_name(name)) remove_child(c, do_cleanup);
}

// Taking the last child first means no siblings have to shift. The size is read again on each
// pass, so a child added by an on_exit is removed too.
void Node::remove_all_children(bool do_cleanup) {
    while (!children_.empty()) detach_child(children_.size() - 1, do_cleanup);
}

Node* Node::child_by_tag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::child_by_name(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Node::set_local_z(int z) {
    if (!parent_) {
        if (z != local_z_) mark_subtree_changed();
        local_z_ = z;
        return;
    }
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& n) { return n.get() == this; });
    if (it == sib.end()) return;
    // Taken as an index because the erase and insert below invalidate the iterator.
    const auto before = it - sib.begin();
    const bool same_z = z == local_z_;
    std::shared_ptr<Node> self = std::move(*it);
    sib.erase(it);
    parent_->insert_child(std::move(self), z);
    // Drawn again, whole subtree, where its place among its siblings moved.
    const auto after = std::find_if(sib.begin(), sib.end(), [this](const auto& n) { return n.get() == this; });
    // The same z can still move a node: with A, B, C all at z 0, setting A to 0 takes it from
    // index 0 to 2 and marks it, while setting C to 0 leaves it at 2 and records nothing.
    if (!same_z || after - sib.begin() != before) mark_subtree_changed();
}

// ---- damage ----

void Node::mark_changed() {
    ++version_;
    if (Engine* e = Engine::current()) e->note_change();
}

void Node::mark_subtree_changed() {
    ++order_;
    mark_changed();
}

void Node::forget_drawn(DamageRegion& lost) {
    // An unmarked subtree ends the walk, so a node may carry drawn marks only while its ancestors
    // have subtree_drawn set.
    if (!drawn_.subtree_drawn) return;
    if (drawn_.drawn) lost.add(drawn_.ink);
    drawn_.drawn = drawn_.subtree_drawn = false;
    for (const auto& c : children_) c->forget_drawn(lost);
}

// ---- geometry ----

Affine Node::node_to_parent() const {
    const double rad = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
    const Vec2 ap{anchor_.x * content_size_.width, anchor_.y * content_size_.height};
    // Clockwise rotation in a y-up space: x' = x cos + y sin, y' = -x sin + y cos.
    Affine m{cs * scale_x_, -sn * scale_x_, sn * scale_y_, cs * scale_y_, 0, 0};
    // For a 100 x 50 node with anchor (0.5, 0.5), ap is (50, 25). At position (200, 100), scale 2
    // and no rotation, moved is (100, 50), so the corner lands at (100, 50) and the anchor at
    // (200, 100). With ignore_anchor_ the pivot is (250, 125) and the corner lands at (150, 75);
    // it sits on the position itself only at scale 1 without rotation.
    const Vec2 pivot = ignore_anchor_ ? position_ + ap : position_;
    const Vec2 moved = m.apply(ap);
    m.tx = pivot.x - moved.x;
    m.ty = pivot.y - moved.y;
    return m;
}

Affine Node::node_to_world() const {
    Affine m = node_to_parent();
    // Each ancestor multiplies from the left because its map applies after those below it. Nothing
    // is cached, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) m = p->node_to_parent() * m;
    return m;
}

Vec2 Node::to_node_space(Vec2 world) const { return node_to_world().inverse().apply(world); }
Vec2 Node::to_world_space(Vec2 local) const { return node_to_world().apply(local); }

Rect Node::bounding_box() const {
    // A zero on either axis gives an empty rectangle at the mapped local origin, even if the other
    // axis still has length.
    if (scale_x_ == 0.0f || scale_y_ == 0.0f) {
        const Vec2 at = node_to_parent().apply(Vec2{0, 0});
        return Rect{at.x, at.y, 0, 0};
    }
    return node_to_parent().apply(Rect{0, 0, content_size_.width, content_size_.height});
}

bool Node::visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// ---- actions ----

ActionHandle Node::run_action(std::unique_ptr<Action> action) {
    Engine* e = Engine::current();
    if (!action || !e) return {};
    return e->actions().attach(this, std::move(action), e->stamp());
}

void Node::stop_all_actions() {
    if (Engine* e = Engine::current()) e->actions().stop_all(this);
}

void Node::stop_action(ActionHandle handle) {
    if (Engine* e = Engine::current()) e->actions().stop(this, handle);
}

bool Node::action_running(ActionHandle handle) const { return find_action(handle) != nullptr; }

Action* Node::find_action(ActionHandle handle) const {
    // Skips the manager lookup for idle nodes, so running_actions_ must never read 0 while an
    // action is attached.
    if (running_actions_ == 0) return nullptr;
    Engine* e = Engine::current();
    return e ? e->actions().find(this, handle) : nullptr;
}

void Node::stop_actions_by_tag(int tag) {
    if (Engine* e = Engine::current()) e->actions().stop_by_tag(this, tag);
}

// ---- timers ----

TimerHandle Node::schedule_once(TimerFn fn, float delay, std::string key) {
    Engine* e = Engine::current();
    if (!e) return {};
    // A single tick, with the delay given both as the interval and as the first delay.
    return e->scheduler().schedule(this, std::move(fn), delay, 1, delay, std::move(key), e->stamp());
}

TimerHandle Node::schedule(TimerFn fn, float interval, std::uint32_t ticks, float first_delay, std::string key) {
    Engine* e = Engine::current();
    if (!e) return {};
    return e->scheduler().schedule(this, std::move(fn), interval, ticks, first_delay, std::move(key), e->stamp());
}

void Node::unschedule(std::string_view key) {
    if (Engine* e = Engine::current()) e->scheduler().unschedule(this, key);
}

void Node::unschedule_all() {
    if (Engine* e = Engine::current()) e->scheduler().unschedule_all(this);
}

void Node::unschedule(TimerHandle handle) {
    if (Engine* e = Engine::current()) e->scheduler().unschedule(this, handle);
}

bool Node::is_scheduled(TimerHandle handle) const {
    Engine* e = Engine::current();
    return e && e->scheduler().is_scheduled(this, handle);
}

bool Node::is_scheduled(std::string_view key) const {
    Engine* e = Engine::current();
    return e && e->scheduler().is_scheduled(this, key);
}

void Node::schedule_update() {
    if (Engine* e = Engine::current()) e->scheduler().schedule_update(this, e->stamp());
}

void Node::unschedule_update() {
    if (Engine* e = Engine::current()) e->scheduler().unschedule_update(this);
}

bool Node::update_scheduled() const { return has_update_; }

// ---- listeners ----

ListenerId Node::add_touch_listener(TouchListener listener) {
    Engine* e = Engine::current();
    if (!e) return 0;
    // Counts listeners added since the last remove_all_listeners, not live ones: remove_listener
    // does not lower it. Non-zero therefore means only that there may be something to remove.
    ++listeners_;
    return e->events().add_touch(this, std::move(listener));
}

ListenerId Node::add_key_listener(KeyListener listener) {
    Engine* e = Engine::current();
    if (!e) return 0;
    ++listeners_;
    return e->events().add_key(this, std::move(listener));
}

void Node::remove_listener(ListenerId id) {
    if (Engine* e = Engine::current()) e->events().remove(id);
}

void Node::remove_all_listeners() {
    if (listeners_ == 0) return;
    listeners_ = 0;
    if (Engine* e = Engine::current()) e->events().remove_all(this);
}

// ---- lifecycle ----

void Node::on_enter() {
    // Set before the children are visited, so that a child added from one of their callbacks is
    // entered at once by add_child. An override must call this version, or the children are never
    // entered.
    running_ = true;
    // Over a snapshot: an on_enter may add, remove or re-order children, which would make an
    // index loop skip a sibling. Children added meanwhile were entered by add_child.
    const std::vector<std::shared_ptr<Node>> kids = children_;
    // Conditions are tested again for each child, since an earlier sibling's on_enter may have
    // taken this node out of the scene, moved the child or entered it already.
    for (const auto& c : kids)
        if (running_ && c->parent_ == this && !c->running_) c->on_enter();
}

void Node::on_exit() {
    // Cleared first, so a child added during the exit is not entered.
    running_ = false;
    const std::vector<std::shared_ptr<Node>> kids = children_;
    for (const auto& c : kids)
        if (!running_ && c->parent_ == this && c->running_) c->on_exit();
}

void Node::cleanup_self() {
    Engine* e = Engine::current();
    if (!e) return;
    if (running_actions_ > 0) e->actions().stop_all(this);
    // The per-frame update is not part of timers_, so it is tested separately.
    if (timers_ > 0 || has_update_) e->scheduler().unschedule_all(this);
    remove_all_listeners();
}

// Leaves the tree and running_ untouched, so it can be used on a node that stays in place.
void Node::cleanup() {
    cleanup_self();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

bool Layer::init() {
    Engine* e = Engine::current();
    // Without an engine a fixed size stands in, so a layer can still be built.
    set_content_size(e ? e->design_size() : Size{640, 1136});
    set_ignore_anchor_for_position(true);
    return true;
}

bool Scene::init() {
    Engine* e = Engine::current();
    set_content_size(e ? e->design_size() : Size{640, 1136});
    set_ignore_anchor_for_position(true);
    return true;
}

}  // namespace eng
