/*
 * Draws a node that is outside the tree at a given spot, by shifting both the cairo matrix and the
 * context's world transform.
 */
#include "engine/widgets/image_draw.h"

#include <cairo.h>

#include "engine/core/node.h"
#include "engine/graphics/draw_context.h"

namespace eng {

void draw_image_at(const DrawContext& ctx, const Node* image, Vec2 at, const Rect* clip) {
    if (!image || !ctx.cr) return;
    cairo_save(ctx.cr);
    // Clipping comes before the translation because `clip` is in the widget's content space, not
    // the image's.
    if (clip) {
        cairo_rectangle(ctx.cr, clip->min_x(), clip->min_y(), clip->size.width, clip->size.height);
        cairo_clip(ctx.cr);
    }
    cairo_translate(ctx.cr, at.x, at.y);
    DrawContext inner = ctx;
    // Repeats the cairo shift in the world transform, so the two agree for the image's draw().
    inner.world = ctx.world * Affine{1, 0, 0, 1, at.x, at.y};
    image->draw(inner);
    cairo_restore(ctx.cr);
}

}  // namespace eng
