#include "engine/graphics/renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/core/engine.h"
#include "engine/graphics/render_parts.h"
#include "engine/graphics/texture.h"

namespace eng {

namespace {

struct Item {
    const Node* node;
    Affine world;  // content space to target pixels
    float pass;
    bool subtree;  // the node's children go with it (own drawing or a rectangle clip)
};

// A draw list, kept from frame to frame so that drawing a scene that stays the same allocates
// nothing. Lists nest (a clipping node draws its children while its parent's list is walked),
// so there is one per nesting level; a deque, since growing it must not move the outer
// levels' lists. Per thread: separate engines may draw on separate threads (tests).
class DrawList {
public:
    DrawList() : items_(acquire()) {}
    ~DrawList() { --depth(); }
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;
    [[nodiscard]] std::vector<Item>& items() { return items_; }

private:
    static std::deque<std::vector<Item>>& lists() {
        thread_local std::deque<std::vector<Item>> kept;
        return kept;
    }
    static std::size_t& depth() {
        thread_local std::size_t level = 0;
        return level;
    }
    static std::vector<Item>& acquire() {
        auto& kept = lists();
        const std::size_t level = depth()++;
        if (kept.size() <= level) kept.emplace_back();
        kept[level].clear();
        return kept[level];
    }
    std::vector<Item>& items_;
};

void collect(const Node& n, const Affine& parent, float pass, std::vector<Item>& out) {
    if (!n.visible()) return;
    const Affine m = parent * n.node_to_parent();
    if (!drawable_transform(m)) return;
    const float p = n.global_z() != 0.0f ? n.global_z() : pass;
    if (dynamic_cast<const DrawsOwnChildren*>(&n) || dynamic_cast<const ClipsChildren*>(&n)) {
        out.push_back({&n, m, p, true});
        return;
    }
    const auto& kids = n.children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->local_z() < 0; ++i) collect(*kids[i], m, p, out);
    out.push_back({&n, m, p, false});
    for (; i < kids.size(); ++i) collect(*kids[i], m, p, out);
}

void set_matrix(cairo_t* cr, const Affine& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
}

DrawContext context_for(cairo_t* cr, Engine* engine, const Node& n, const Affine& world, const Affine& root, bool shape) {
    DrawContext ctx;
    ctx.cr = cr;
    ctx.engine = engine;
    ctx.shape = shape;
    ctx.opacity = shape ? 1.0f : static_cast<float>(n.opacity()) / 255.0f;
    ctx.color = n.color();
    ctx.world = world;
    ctx.root = root;
    return ctx;
}

void draw_items(cairo_t* cr, Engine* engine, std::vector<Item>& items, const Affine& root, bool shape);

// While a tracked frame draws its damaged region into `cr`, nodes whose ink lies outside
// `box` (target pixels) are not drawn at all: neither their pixels nor their kept copies are
// touched. Only for that context: a stencil's mask or a capture has pixels of its own.
struct Cull {
    cairo_t* cr = nullptr;
    Rect box;
};
thread_local Cull g_cull;

bool culled(cairo_t* cr, const Item& item) {
    if (cr != g_cull.cr || item.subtree) return false;
    const Rect ink = item.node->ink_bounds();
    if (ink.empty()) return true;  // draws nothing
    const Rect at = item.world.apply(ink);
    constexpr float pad = kInkPadding;
    return !overlap(Rect{at.min_x() - pad, at.min_y() - pad, at.size.width + 2 * pad, at.size.height + 2 * pad}, g_cull.box);
}

// The children of `node` with negative local z (behind) or the others, drawn through the
// node's rectangle clip when it has one.
void draw_clipped_children(const DrawContext& ctx, const Node& node, const std::optional<Rect>& clip, bool behind) {
    DrawList list;
    std::vector<Item>& items = list.items();
    for (const auto& child : node.children())
        if ((child->local_z() < 0) == behind) collect(*child, ctx.world, node.global_z(), items);
    if (items.empty()) return;
    cairo_save(ctx.cr);
    if (clip) {
        set_matrix(ctx.cr, ctx.world);
        cairo_rectangle(ctx.cr, clip->min_x(), clip->min_y(), clip->size.width, clip->size.height);
        cairo_identity_matrix(ctx.cr);
        cairo_clip(ctx.cr);
    }
    draw_items(ctx.cr, ctx.engine, items, ctx.root, ctx.shape);
    cairo_restore(ctx.cr);
}

void draw_item(cairo_t* cr, Engine* engine, const Item& item, const Affine& root, bool shape) {
    if (culled(cr, item)) return;
    const Node& n = *item.node;
    DrawContext ctx = context_for(cr, engine, n, item.world, root, shape);
    const bool own = dynamic_cast<const DrawsOwnChildren*>(&n) != nullptr;  // it draws its children itself
    const auto* clips = item.subtree && !own ? dynamic_cast<const ClipsChildren*>(&n) : nullptr;
    const std::optional<Rect> clip = clips ? clips->children_clip_rect() : std::nullopt;
    if (clips) draw_clipped_children(ctx, n, clip, true);
    cairo_save(cr);
    set_matrix(cr, item.world);
    n.draw(ctx);  // a DrawsOwnChildren node draws its children here
    cairo_restore(cr);
    if (clips) draw_clipped_children(ctx, n, clip, false);
}

// Draws in pass order, walk order within a pass. Passes are few (a popup or two over the
// scene), so each is a walk over the list: no sort, whose buffer would be allocated per frame.
void draw_items(cairo_t* cr, Engine* engine, std::vector<Item>& items, const Affine& root, bool shape) {
    const bool one_pass = std::all_of(items.begin(), items.end(), [&](const Item& i) { return i.pass == items.front().pass; });
    if (one_pass) {
        for (const Item& item : items) draw_item(cr, engine, item, root, shape);
        return;
    }
    bool first = true;
    float pass = 0;
    for (;;) {
        bool found = false;
        float next = 0;
        for (const Item& item : items)
            if (!std::isnan(item.pass) && (first || item.pass > pass) && (!found || item.pass < next)) {
                next = item.pass;
                found = true;
            }
        if (!found) break;
        for (const Item& item : items)
            if (item.pass == next) draw_item(cr, engine, item, root, shape);
        pass = next;
        first = false;
    }
    for (const Item& item : items)  // a z that is no number sorts nowhere: last, in walk order
        if (std::isnan(item.pass)) draw_item(cr, engine, item, root, shape);
}

}  // namespace

void draw_tree(cairo_t* cr, Engine* engine, const Node& node, const Affine& parent_to_target,
               const Affine& world_to_target, Opacity opacity) {
    DrawList list;
    std::vector<Item>& items = list.items();
    collect(node, parent_to_target, node.global_z(), items);
    draw_items(cr, engine, items, world_to_target, opacity == Opacity::ignored);
}

void draw_children(const DrawContext& ctx, const Node& node) {
    DrawList list;
    std::vector<Item>& items = list.items();
    for (const auto& child : node.children()) collect(*child, ctx.world, node.global_z(), items);
    draw_items(ctx.cr, ctx.engine, items, ctx.root, ctx.shape);
}

Affine design_to_pixels(Size design, int width, int height) {
    const float sx = design.width > 0 ? static_cast<float>(width) / design.width : 1.0f;
    const float sy = design.height > 0 ? static_cast<float>(height) / design.height : 1.0f;
    return Affine{sx, 0, 0, -sy, 0, static_cast<float>(height)};
}

namespace {

// The design-size picture kept between frames of the stretched path.
struct DesignFrame : EngineModule {
    explicit DesignFrame(Engine&) {}
    Bitmap picture;
};

// The scene the last frame showed, to tell a scene change.
struct ShownScene : EngineModule {
    explicit ShownScene(Engine&) {}
    std::weak_ptr<const Node> scene;
};

const Node* scene_to_show(Engine& engine) {
    const Transition* fade = engine.transition();
    return fade && fade->showing_outgoing() && fade->outgoing ? fade->outgoing.get() : engine.running_scene();
}

cairo_surface_t* surface_over(Bitmap& b) {
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b.data()), CAIRO_FORMAT_ARGB32, b.width(),
                                               b.height(), b.stride());
}

void clip_to(cairo_t* cr, std::span<const PixelRect> rects) {
    for (const PixelRect& r : rects) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
}

// The whole picture, or (with `rects`) only those pixels, drawn again.
void draw_picture(Engine& engine, Bitmap& target, const std::span<const PixelRect>* rects = nullptr) {
    cairo_surface_t* surface = surface_over(target);
    cairo_t* cr = cairo_create(surface);
    if (rects) {
        clip_to(cr, *rects);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        g_cull = {cr, Rect{static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2 - x1), static_cast<float>(y2 - y1)}};
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);

    const Transition* fade = engine.transition();
    const Node* scene = scene_to_show(engine);
    const Affine device = design_to_pixels(engine.design_size(), target.width(), target.height());
    if (scene) draw_tree(cr, &engine, *scene, device, device);
    if (fade && fade->black() > 0.0f) {
        cairo_identity_matrix(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, std::clamp(fade->black(), 0.0f, 1.0f));
        cairo_paint(cr);
    }
    g_cull = {};
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

// `from` scaled onto the whole of `to` (or only onto `rects` of it), both axes independently.
void scale_picture(Bitmap& from, Bitmap& to, const std::span<const PixelRect>* rects = nullptr) {
    cairo_surface_t* src = surface_over(from);
    cairo_surface_t* dst = surface_over(to);
    cairo_t* cr = cairo_create(dst);
    if (rects) clip_to(cr, *rects);
    cairo_scale(cr, static_cast<double>(to.width()) / from.width(), static_cast<double>(to.height()) / from.height());
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);  // no dark seam at the edges
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(dst);
    cairo_surface_destroy(dst);
    cairo_surface_destroy(src);
}

}  // namespace

namespace render_detail {

DesignPixels design_pixels(const Engine& engine) {
    const Size design = engine.design_size();
    return {static_cast<int>(std::lround(design.width)), static_cast<int>(std::lround(design.height))};
}

bool stretched(const Engine& engine, const Bitmap& target, Stretch stretch) {
    const auto [dw, dh] = design_pixels(engine);
    const bool same = target.width() == dw && target.height() == dh;
    const bool small = 2 * target.width() < dw || 2 * target.height() < dh;
    return !(stretch == Stretch::direct || same || small || dw <= 0 || dh <= 0);
}

bool size_target(Engine& engine, Bitmap& target) {
    if (target.empty()) {
        const Size frame = engine.frame_size();
        target.resize(static_cast<int>(frame.width), static_cast<int>(frame.height));
    }
    return !target.empty();
}

Bitmap& design_picture(Engine& engine, Bitmap& picture) {
    const auto [dw, dh] = design_pixels(engine);
    if (picture.width() != dw || picture.height() != dh) picture.resize(dw, dh);
    return picture;
}

void trim_after_frame(Engine& engine, std::uint64_t mark) {
    // A new scene's first frame lets the old scene's pictures go; otherwise the budget holds.
    auto& shown = engine.module<ShownScene>().scene;
    const Node* scene = scene_to_show(engine);
    if (scene && shown.lock().get() != scene) {
        shown = scene->shared_from_this();
        engine.module<TextureCache>().trim_for_new_scene(mark);
    } else {
        engine.module<TextureCache>().trim();
    }
}

void draw_whole(Engine& engine, Bitmap& picture) { draw_picture(engine, picture); }
void draw_parts(Engine& engine, Bitmap& picture, std::span<const PixelRect> rects) { draw_picture(engine, picture, &rects); }
void stretch_whole(Bitmap& from, Bitmap& to) { scale_picture(from, to); }
void stretch_parts(Bitmap& from, Bitmap& to, std::span<const PixelRect> rects) { scale_picture(from, to, &rects); }
const Node* shown_scene(Engine& engine) { return scene_to_show(engine); }

}  // namespace render_detail

using namespace render_detail;

void render_scene(Engine& engine, Bitmap& target, Stretch stretch) {
    const std::uint64_t mark = TextureCache::use_mark();
    if (!size_target(engine, target)) return;
    if (stretched(engine, target, stretch)) {
        Bitmap& picture = design_picture(engine, engine.module<DesignFrame>().picture);
        draw_picture(engine, picture);
        scale_picture(picture, target);
    } else {
        draw_picture(engine, target);
    }
    trim_after_frame(engine, mark);
}

Bitmap render_scene(Engine& engine, int width, int height, Stretch stretch) {
    Bitmap target(std::max(width, 1), std::max(height, 1));
    render_scene(engine, target, stretch);
    return target;
}

}  // namespace eng
