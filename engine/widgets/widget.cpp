#include "engine/widgets/widget.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/graphics/sprite.h"
#include "engine/services/file_system.h"
#include "engine/widgets/scroll_view.h"

namespace eng {

namespace {

// The point in `node`'s content space; nothing when some scale on the way is 0 (the node then
// covers no area, and an inverted degenerate transform would map everything onto its origin).
std::optional<Vec2> local_point(const Node& node, Vec2 world) {
    const Affine m = node.node_to_world();
    if (m.a * m.d - m.b * m.c == 0.0f) return std::nullopt;
    return m.inverse().apply(world);
}

}  // namespace

bool Widget::covers(Vec2 world) const {
    const auto p = local_point(*this, world);
    const Size s = content_size();
    return p && Rect{0, 0, s.width, s.height}.contains(*p);
}

bool Widget::hit_test(Vec2 world) const {
    return enabled_ && visible_in_tree() && covers(world) && inside_enclosing_clips(world);
}

bool Widget::inside_enclosing_clips(Vec2 world) const {
    for (const Node* n = parent(); n; n = n->parent())
        if (const auto* view = dynamic_cast<const ScrollView*>(n); view && view->clipping_enabled())
            if (!view->covers(world)) return false;
    return true;
}

ScrollView* Widget::enclosing_scroll_view() const {
    for (Node* n = parent(); n; n = n->parent())
        if (auto* view = dynamic_cast<ScrollView*>(n)) return view;
    return nullptr;
}

std::shared_ptr<Sprite> Widget::load_image(const std::string& name) {
    if (name.empty()) return Sprite::create_empty();
    Engine* e = Engine::current();
    const bool file_exists = e && e->services().files && e->services().files->exists(name);
    if (!file_exists)
        if (auto frame = Sprite::create_with_frame(name)) return frame;
    return Sprite::create(name);  // empty (and logged) when missing
}

}  // namespace eng
