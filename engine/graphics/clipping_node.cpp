#include "engine/graphics/clipping_node.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/graphics/sprite.h"

namespace eng {

namespace {

struct PixelBox {
    int x0, y0, x1, y1;  // half-open, target pixels
    [[nodiscard]] bool empty() const { return x0 >= x1 || y0 >= y1; }
    [[nodiscard]] int width() const { return x1 - x0; }
    [[nodiscard]] int height() const { return y1 - y0; }
};

// Where the stencil can draw, when that is known cheaply: a lone sprite draws inside its
// content rectangle. Anything else may draw anywhere (the whole target).
PixelBox stencil_box(const Node& stencil, const Affine& to_target, int w, int h) {
    const PixelBox all{0, 0, w, h};
    if (!stencil.children().empty() || typeid(stencil) != typeid(Sprite)) return all;
    const Size s = stencil.content_size();
    const Rect r = to_target.apply(Rect{0, 0, s.width, s.height});
    if (!std::isfinite(r.min_x()) || !std::isfinite(r.min_y()) || !std::isfinite(r.max_x()) || !std::isfinite(r.max_y()))
        return all;
    auto clampi = [](float v, int hi) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(hi))); };
    return PixelBox{clampi(std::floor(r.min_x()) - 1, w), clampi(std::floor(r.min_y()) - 1, h),
                    clampi(std::ceil(r.max_x()) + 1, w), clampi(std::ceil(r.max_y()) + 1, h)};
}

Affine shifted(const Affine& m, int dx, int dy) { return Affine{1, 0, 0, 1, static_cast<float>(-dx), static_cast<float>(-dy)} * m; }

}  // namespace

namespace {
// Folds the versions and world mappings of a stencil's subtree into one value (FNV-1a).
void fold(std::uint64_t& h, const void* bytes, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
}
void fold_subtree(std::uint64_t& h, const Node& n, const Affine& parent_world) {
    const Affine world = parent_world * n.node_to_parent();
    const std::uint32_t version = n.version();
    const bool visible = n.visible();
    fold(h, &version, sizeof version);
    fold(h, &visible, sizeof visible);
    fold(h, &world, sizeof world);
    for (const auto& c : n.children()) fold_subtree(h, *c, world);
}
}  // namespace

std::uint64_t ClippingNode::drawn_stamp() const {
    std::uint64_t h = 0xcbf29ce484222325ull;
    if (!stencil_) return h;
    // A stencil in the tree elsewhere follows its own ancestors; one without a parent is
    // placed in this node's space, so this node's own mapping moves it (seen by the walk).
    const Node* parent = stencil_->parent();
    fold_subtree(h, *stencil_, parent ? parent->node_to_world() : Affine{});
    return h;
}

std::shared_ptr<ClippingNode> ClippingNode::create(std::shared_ptr<Node> stencil) {
    auto n = make<ClippingNode>();
    if (n) n->set_stencil(std::move(stencil));
    return n;
}

// The stencil's coverage is drawn into an A8 mask over the box where it can draw and cut to
// 0/255 at the threshold; the children are drawn into a group and painted through the mask.
// Outside the box nothing passes, or (inverted) everything does.
void ClippingNode::draw(DrawContext& ctx) const {
    if (children().empty()) return;
    cairo_t* cr = ctx.cr;
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return;
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);

    const bool shown = stencil_ && stencil_->visible();
    const Node* parent = stencil_ ? stencil_->parent() : nullptr;
    const Affine parent_to_target = parent ? ctx.root * parent->node_to_world() : ctx.world;
    PixelBox box = shown ? stencil_box(*stencil_, parent_to_target * stencil_->node_to_parent(), w, h) : PixelBox{0, 0, 0, 0};
    {
        // Only the part of the target being drawn (a frame's damaged region) needs the mask.
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        cairo_restore(cr);
        box = PixelBox{std::max(box.x0, static_cast<int>(std::floor(x1))), std::max(box.y0, static_cast<int>(std::floor(y1))),
                       std::min(box.x1, static_cast<int>(std::ceil(x2))), std::min(box.y1, static_cast<int>(std::ceil(y2)))};
        if (box.empty()) box = PixelBox{0, 0, 0, 0};
    }
    if (box.empty() && !inverted_) return;

    cairo_surface_t* mask = nullptr;
    if (!box.empty()) {
        mask = cairo_image_surface_create(CAIRO_FORMAT_A8, box.width(), box.height());
        cairo_t* scr = cairo_create(mask);
        draw_tree(scr, ctx.engine, *stencil_, shifted(parent_to_target, box.x0, box.y0), shifted(ctx.root, box.x0, box.y0),
                  Opacity::ignored);
        cairo_destroy(scr);
        cairo_surface_flush(mask);
        unsigned char* bits = cairo_image_surface_get_data(mask);
        const int stride = cairo_image_surface_get_stride(mask);
        const int cut = static_cast<int>(std::floor(std::clamp(alpha_threshold_, 0.0f, 1.0f) * 255.0f));
        const unsigned char pass = inverted_ ? 0 : 255, fail = inverted_ ? 255 : 0;
        for (int y = 0; y < box.height(); ++y) {
            unsigned char* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < box.width(); ++x) row[x] = row[x] > cut ? pass : fail;
        }
        cairo_surface_mark_dirty(mask);
    }

    cairo_save(cr);
    cairo_identity_matrix(cr);
    if (!inverted_) {  // nothing outside the box can show: draw the content there only
        cairo_rectangle(cr, box.x0, box.y0, box.width(), box.height());
        cairo_clip(cr);
    }
    cairo_push_group(cr);
    draw_children(ctx, *this);
    cairo_pattern_t* content = cairo_pop_group(cr);
    cairo_identity_matrix(cr);
    cairo_set_source(cr, content);
    if (inverted_) {  // everything outside the box passes
        cairo_save(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_rectangle(cr, box.x0, box.y0, box.width(), box.height());
        cairo_clip(cr);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    if (mask) {
        cairo_rectangle(cr, box.x0, box.y0, box.width(), box.height());
        cairo_clip(cr);
        cairo_mask_surface(cr, mask, box.x0, box.y0);
        cairo_surface_destroy(mask);
    }
    cairo_pattern_destroy(content);
    cairo_restore(cr);
}

}  // namespace eng
