/*
 * Records nodes into a Cairo context whose surface writes straight into the pixels of image_. A
 * begin call opens that context, the draw calls need it and end() closes it, so a non-null cr_
 * marks a capture in progress. Both public draw calls only choose the matrix for the node's parent
 * space, flipping y because rows run downward, then share one path into the renderer.
 */
#include "engine/graphics/render_target.h"

#include <cairo.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/renderer.h"

namespace eng {

std::shared_ptr<RenderTarget> RenderTarget::create(int width, int height) {
    auto t = make<RenderTarget>();
    if (!t) return nullptr;
    t->image_.resize(std::max(width, 1), std::max(height, 1));
    t->set_content_size(Size{static_cast<float>(t->image_.width()), static_cast<float>(t->image_.height())});
    t->set_position(static_cast<float>(t->image_.width()) / 2, static_cast<float>(t->image_.height()) / 2);
    // The surface borrows image_'s memory, so image_ must not be resized while the surface lives.
    t->surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(t->image_.data()),
                                                      CAIRO_FORMAT_ARGB32, t->image_.width(), t->image_.height(),
                                                      t->image_.stride());
    return t;
}

RenderTarget::~RenderTarget() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

void RenderTarget::begin() { begin_with_clear(Color4{0, 0, 0, 0}); }

void RenderTarget::begin_with_clear(Color4 clear) {
    if (cr_) cairo_destroy(cr_);
    image_.fill(clear);
    // fill() wrote the pixels behind Cairo's back, so Cairo has to be told before it draws again.
    cairo_surface_mark_dirty(surface_);
    cr_ = cairo_create(surface_);
}

void RenderTarget::end() {
    if (!cr_) return;
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_flush(surface_);
    mark_changed();  // shows the new picture when it is in a tree
}

// With anchor (0.5, 0.5), a 200 x 100 target at (150, 70) has its lower left at (50, 20), which
// maps to pixel (0, 100), the bottom edge.
Affine RenderTarget::world_to_target() const {
    const Size size = content_size();
    const Vec2 lower_left = position() - Vec2{anchor().x * size.width, anchor().y * size.height};
    return Affine{1, 0, 0, -1, -lower_left.x, size.height + lower_left.y};
}

void RenderTarget::draw_with(const Node& node, const Affine& parent_to_target) {
    if (!cr_) {
        ENG_WARN("capture", "draw outside begin()/end() ignored");
        return;
    }
    eng::draw_tree(cr_, Engine::current(), node, parent_to_target, world_to_target());
}

void RenderTarget::draw_tree(Node* node) {
    if (!node || !node->visible_in_tree()) return;
    const Affine world = world_to_target();
    // The parent's matrix is passed because the renderer multiplies in the node's own transform.
    draw_with(*node, node->parent() ? world * node->parent()->node_to_world() : world);
}

void RenderTarget::draw_alone(Node* node) {
    if (!node) return;
    draw_with(*node, Affine{1, 0, 0, -1, 0, content_size().height});
}

bool RenderTarget::save_png(const std::filesystem::path& path) const { return image_.write_png(path, false); }

void RenderTarget::draw(DrawContext& ctx) const {
    if (ctx.opacity <= 0.0f || capturing()) return;  // never draw a target into itself
    cairo_t* cr = ctx.cr;
    cairo_save(cr);
    cairo_matrix_t flip;
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, content_size().height);
    cairo_transform(cr, &flip);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_paint_with_alpha(cr, ctx.opacity);
    cairo_restore(cr);
}

}  // namespace eng
