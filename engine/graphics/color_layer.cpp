/*
 * Fills the node's content rectangle with one flat colour. The create functions split the given
 * colour into the node's tint and its opacity, and draw() takes both back from the context.
 */
#include "engine/graphics/color_layer.h"

#include <cairo.h>

#include "engine/graphics/draw_context.h"

namespace eng {

std::shared_ptr<ColorLayer> ColorLayer::create(Color4 color) {
    auto layer = make<ColorLayer>();
    if (!layer) return nullptr;
    layer->set_color(Color3{color.r, color.g, color.b});
    layer->set_opacity(color.a);
    return layer;
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color4 color, Size size) {
    auto layer = create(color);
    if (layer) layer->set_content_size(size);
    return layer;
}

void ColorLayer::draw(DrawContext& ctx) const {
    const Size size = content_size();
    // Written as negated comparisons so that a NaN size is skipped too; `size.width <= 0` would
    // let it through.
    if (ctx.opacity <= 0.0f || !(size.width > 0.0f) || !(size.height > 0.0f)) return;
    cairo_rectangle(ctx.cr, 0, 0, size.width, size.height);
    cairo_set_source_rgba(ctx.cr, ctx.color.r / 255.0, ctx.color.g / 255.0, ctx.color.b / 255.0, ctx.opacity);
    cairo_fill(ctx.cr);
}

}  // namespace eng
