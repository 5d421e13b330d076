#pragma once
// The fast path for the most common drawing: a texture copied 1:1 to whole pixels (scale 1,
// no rotation or flip, full opacity) onto an ARGB32 image target, through the current clip
// when that is a set of whole-pixel rectangles. Opaque runs are copied, translucent ones
// blended (premultiplied "over"), transparent ones skipped. Anything else is left to Cairo.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace eng {

class Texture;

// Draws `pixels` (the texture's decoded or tinted surface: same size and alpha) with its
// top-left pixel at device point (x, y). False, having drawn nothing, when the fast path does
// not apply (also for pictures that are mostly translucent, which Cairo blends faster).
[[nodiscard]] bool blit_over(cairo_t* cr, const Texture& texture, cairo_surface_t* pixels, int x, int y);

}  // namespace eng
