/*
 * Keeps a drawing as finished target pixels once it has been asked for twice in a row. draw_with
 * compares each request with the previous one: a different request drops the copy and leaves the
 * painting to the caller, while a repeated one goes through build, if no decoded copy is held, and
 * then put. build records the copy's corner relative to the whole-pixel part of the translation,
 * so put can lay the same pixels down at another whole-pixel position.
 */
#include "engine/graphics/scaled_copy.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/graphics/blit.h"
#include "engine/graphics/mapped_box.h"
#include "engine/graphics/texture.h"

namespace eng {

namespace {
// A copy bigger than this is not kept (a picture blown up far past the screen).
constexpr double kMaxPixels = 4096.0 * 4096.0;
}  // namespace

ScaledCopy::ScaledCopy() = default;
ScaledCopy::~ScaledCopy() = default;

void ScaledCopy::clear() {
    copy_.reset();
    // seen_ keeps its old value, but it is not consulted while this flag is false, so the next
    // draw counts as a first sight.
    seen_once_ = false;
}

bool ScaledCopy::draw_with(cairo_t* cr, Engine* engine, const Texture& texture, Color3 tint, float opacity,
                           PaintFn paint, void* painter) {
    if (engine && !engine->module<TextureCache>().scaled_copies()) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double whole_x = std::floor(m.x0), whole_y = std::floor(m.y0);
    if (!std::isfinite(whole_x) || !std::isfinite(whole_y)) return false;
    // A translation of 12.25 splits into 12 and 0.25. Moving on to 15.25 leaves the key equal, so
    // the copy is reused three pixels further.
    const Key key{&texture, tint, opacity, m.xx, m.yx, m.xy, m.yy, m.x0 - whole_x, m.y0 - whole_y};
    const bool same = seen_once_ && key == seen_;
    seen_ = key;
    seen_once_ = true;
    if (!same) {
        copy_.reset();
        return false;
    }
    if (!holds_copy() && !build(cr, engine, texture, paint, painter)) return false;
    put(cr, whole_x, whole_y);
    return true;
}

bool ScaledCopy::build(cairo_t* cr, Engine* engine, const Texture& texture, PaintFn paint, void* painter) {
    copy_.reset();  // a copy whose pixels the budget let go
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Where the picture can put pixels: its rectangle on the target, grown by the filter's reach.
    const MappedBox box = mapped_box(m, texture.width(), texture.height());
    // A box from 10.3 to 20.6 gives left 9 and a width of 22 - 9 = 13.
    const double left = std::floor(box.left) - 1, top = std::floor(box.top) - 1;
    const double cw = std::ceil(box.right) + 1 - left, ch = std::ceil(box.bottom) + 1 - top;
    if (!std::isfinite(cw) || !std::isfinite(ch) || cw < 1 || ch < 1 || cw * ch > kMaxPixels) return false;

    Bitmap pixels(static_cast<int>(cw), static_cast<int>(ch));
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, pixels.width(), pixels.height(), pixels.stride());
    cairo_t* pc = cairo_create(surface);
    cairo_matrix_t shifted = m;
    // Target pixel (left, top) becomes pixel (0, 0) of the bitmap. Both are whole numbers, so the
    // fraction of the mapping survives.
    shifted.x0 -= left;
    shifted.y0 -= top;
    cairo_set_matrix(pc, &shifted);
    const bool drawn = paint(painter, pc);
    cairo_destroy(pc);
    // The surface borrows the bitmap's memory, so it is finished with before the pixels are moved
    // into the texture.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (!drawn) return false;  // the caller's own paint draws nothing either

    // With x0 = 12.25 and the box's left edge there too, left is 11 and the offset -1.
    offset_x_ = static_cast<int>(left - std::floor(m.x0));
    offset_y_ = static_cast<int>(top - std::floor(m.y0));
    copy_ = std::make_shared<Texture>(texture.name(), std::move(pixels), /*droppable=*/true);
    if (engine) engine->module<TextureCache>().keep_copy(copy_);
    return true;
}

void ScaledCopy::put(cairo_t* cr, double whole_x, double whole_y) const {
    const int x = static_cast<int>(whole_x) + offset_x_, y = static_cast<int>(whole_y) + offset_y_;
    cairo_surface_t* pixels = copy_->surface();
    if (!pixels) return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    if (!blit_over(cr, *copy_, pixels, x, y)) {
        cairo_set_source_surface(cr, pixels, x, y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, x, y, copy_->width(), copy_->height());
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace eng
