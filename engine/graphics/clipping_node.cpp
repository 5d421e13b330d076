#include "engine/graphics/clipping_node.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace eng {

std::shared_ptr<ClippingNode> ClippingNode::create(std::shared_ptr<Node> stencil) {
    auto n = make<ClippingNode>();
    if (n) n->set_stencil(std::move(stencil));
    return n;
}

void ClippingNode::draw(DrawContext& ctx) const {
    if (children().empty()) return;
    cairo_t* cr = ctx.cr;
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return;
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);

    // The stencil's coverage over the whole target, then cut to 0/255 at the threshold.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    if (stencil_) {
        cairo_t* scr = cairo_create(mask);
        const Node* parent = stencil_->parent();
        const Affine parent_to_target = parent ? ctx.root * parent->node_to_world() : ctx.world;
        draw_tree(scr, ctx.engine, *stencil_, parent_to_target, ctx.root);
        cairo_destroy(scr);
    }
    cairo_surface_flush(mask);
    unsigned char* bits = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    const int cut = static_cast<int>(std::floor(std::clamp(alpha_threshold_, 0.0f, 1.0f) * 255.0f));
    const unsigned char pass = inverted_ ? 0 : 255, fail = inverted_ ? 255 : 0;
    for (int y = 0; y < h; ++y) {
        unsigned char* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < w; ++x) row[x] = row[x] > cut ? pass : fail;
    }
    cairo_surface_mark_dirty(mask);

    cairo_save(cr);
    cairo_push_group(cr);
    draw_children(ctx, *this);
    cairo_pop_group_to_source(cr);
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

}  // namespace eng
