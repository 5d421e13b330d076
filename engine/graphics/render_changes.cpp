// Damage tracking's frames (renderer.h: render_changes; engine.h: "Damage").
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/graphics/draw_context.h"
#include "engine/graphics/render_parts.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/texture.h"

namespace eng {

// The walk over the shown scene that compares each node with what the last tracked frame drew
// of it and records the damage. It visits what the renderer draws (visible nodes with a
// drawable mapping, children of nodes that draw their own), in design space.
struct DamageWalk {
    static void walk(Node& scene, DamageRegion& damage) { track(scene, Affine{}, nullptr, false, damage); }

private:
    // `clip`: the design rectangle the node's ancestors clip it to (scroll views), if any.
    // `whole`: an ancestor's stacking, clip or stencil changed, so this subtree is drawn again.
    static void track(Node& n, const Affine& parent, const Rect* clip, bool whole, DamageRegion& damage) {
        DrawnMark& d = n.drawn_;
        const Affine world = parent * n.node_to_parent();
        if (!n.visible() || !drawable_transform(world)) {
            n.forget_drawn(damage);
            return;
        }
        const Rect local = n.ink_bounds();
        Rect ink = local.empty() ? Rect{} : world.apply(local);
        if (clip) ink = intersected(ink, *clip);
        const std::uint64_t stamp = n.drawn_stamp();
        whole = whole || d.order != n.order_ || d.stamp != stamp;
        if (whole || !d.drawn || d.version != n.version_ || !same(d.world, world)) {
            if (d.drawn) damage.add(d.ink);
            damage.add(ink);
        }
        d = DrawnMark{world, ink, n.version_, n.order_, stamp, true, true};

        Rect inner;
        const Rect* kids_clip = clip;
        if (const auto* clips = dynamic_cast<const ClipsChildren*>(&n))
            if (const auto r = clips->children_clip_rect()) {
                inner = world.apply(*r);
                if (clip) inner = intersected(inner, *clip);
                kids_clip = &inner;
            }
        for (const auto& child : n.children_) track(*child, world, kids_clip, whole, damage);
    }

    static bool same(const Affine& x, const Affine& y) {
        return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
    }
};

namespace {

using namespace render_detail;

// What the last tracked frame drew, and into what.
struct TrackedFrame : EngineModule {
    explicit TrackedFrame(Engine&) {}
    Bitmap design;  // the stretched path's design-size picture
    const void* pixels = nullptr;
    int width = 0, height = 0;
    bool stretched = false;
    bool fading = false;
    bool valid = false;
    Size design_size;
    std::weak_ptr<const Node> scene;
    DamageRegion damage;
};

int floor_px(float v) { return static_cast<int>(std::floor(v)); }
int ceil_px(float v) { return static_cast<int>(std::ceil(v)); }

// `r` grown by `pad` pixels and cut to the picture; empty when nothing is left.
PixelRect padded(int x0, int y0, int x1, int y1, int pad, int width, int height) {
    x0 = std::clamp(x0 - pad, 0, width);
    y0 = std::clamp(y0 - pad, 0, height);
    x1 = std::clamp(x1 + pad, 0, width);
    y1 = std::clamp(y1 + pad, 0, height);
    return x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

// The damage in pixels of a picture of w x h (the design stretched onto it), padded for
// anti-aliasing. False when it covers so much that drawing the whole is as cheap.
bool to_pixels(const DamageRegion& damage, const Engine& engine, int w, int h, FrameUpdate& out) {
    const Affine to_px = design_to_pixels(engine.design_size(), w, h);
    long long area = 0;
    out.count = 0;
    for (const Rect& r : damage.rects()) {
        const Rect p = to_px.apply(r);
        const PixelRect px = padded(floor_px(p.min_x()), floor_px(p.min_y()), ceil_px(p.max_x()), ceil_px(p.max_y()),
                                    kInkPadding, w, h);
        if (px.width == 0) continue;
        out.rects[static_cast<std::size_t>(out.count++)] = px;
        area += static_cast<long long>(px.width) * px.height;
    }
    // The rectangles are drawn as their bounding one, in one pass: a pass per rectangle draws
    // everything that reaches several of them (a particle system) in each, and a clip of
    // several makes the 2D library build a mask for every fill (a room applying an item:
    // 2.2 ms a frame either way, 1.3 ms as one).
    if (out.count > 1) {
        int x0 = w, y0 = h, x1 = 0, y1 = 0;
        for (const PixelRect& r : out.parts()) {
            x0 = std::min(x0, r.x);
            y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.width);
            y1 = std::max(y1, r.y + r.height);
        }
        out.count = 1;
        out.rects[0] = PixelRect{x0, y0, x1 - x0, y1 - y0};
        area = static_cast<long long>(x1 - x0) * (y1 - y0);
    }
    return 2 * area <= static_cast<long long>(w) * h;
}

// Design-picture rectangles onto the stretched target: every target pixel whose bilinear
// samples reach a redrawn design pixel.
void stretch_rects(FrameUpdate& update, const Bitmap& from, const Bitmap& to) {
    const double sx = static_cast<double>(to.width()) / from.width(), sy = static_cast<double>(to.height()) / from.height();
    const int pad = static_cast<int>(std::ceil(std::max(sx, sy))) + 1;
    for (PixelRect& r : update.rects) {
        if (&r - update.rects.data() >= update.count) break;
        r = padded(static_cast<int>(std::floor(r.x * sx)), static_cast<int>(std::floor(r.y * sy)),
                   static_cast<int>(std::ceil((r.x + r.width) * sx)), static_cast<int>(std::ceil((r.y + r.height) * sy)), pad,
                   to.width(), to.height());
    }
}

}  // namespace

FrameUpdate render_changes(Engine& engine, Bitmap& target, Stretch stretch) {
    FrameUpdate update;
    if (!size_target(engine, target)) return update;
    TrackedFrame& kept = engine.module<TrackedFrame>();
    const bool via_design = stretched(engine, target, stretch);
    const Node* scene = shown_scene(engine);
    const bool fading = engine.transition() != nullptr;
    const bool same_picture = kept.valid && kept.pixels == target.data() && kept.width == target.width() &&
                              kept.height == target.height() && kept.stretched == via_design &&
                              kept.design_size == engine.design_size() && kept.scene.lock().get() == scene && !fading &&
                              !kept.fading;
    if (same_picture && !engine.changed()) return update;

    DamageRegion& damage = kept.damage;
    damage.clear();
    engine.take_changes(damage);
    if (scene) DamageWalk::walk(const_cast<Node&>(*scene), damage);
    kept.valid = true;
    kept.pixels = target.data();
    kept.width = target.width();
    kept.height = target.height();
    kept.stretched = via_design;
    kept.fading = fading;
    kept.design_size = engine.design_size();
    if (kept.scene.lock().get() != scene) kept.scene = scene ? scene->weak_from_this() : std::weak_ptr<const Node>();

    const std::uint64_t mark = TextureCache::use_mark();
    Bitmap& picture = via_design ? design_picture(engine, kept.design) : target;
    const bool part = same_picture && !damage.everything() && to_pixels(damage, engine, picture.width(), picture.height(), update);
    if (part && update.count == 0) return update;  // what changed draws nothing
    if (part) {
        draw_parts(engine, picture, update.parts());
        if (via_design) {
            stretch_rects(update, picture, target);
            stretch_parts(picture, target, update.parts());
        }
        update.kind = FrameUpdate::Kind::part;
    } else {
        draw_whole(engine, picture);
        if (via_design) stretch_whole(picture, target);
        update.kind = FrameUpdate::Kind::whole;
        update.count = 0;
    }
    trim_after_frame(engine, mark);
    return update;
}

}  // namespace eng
