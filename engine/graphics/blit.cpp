/*
 * Draws a texture straight into the memory of a Cairo image surface, bypassing Cairo's own
 * compositing. It first checks that the target, operator, offset and clip allow a pixel-for-pixel
 * result, then intersects the picture with each clip rectangle and walks the texture's row spans,
 * copying opaque ones and blending the others.
 */
#include "engine/graphics/blit.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/graphics/texture.h"

namespace eng {

namespace {

// Every channel of a premultiplied pixel times alpha / 255, two channels per multiply.
inline std::uint32_t scale(std::uint32_t p, std::uint32_t alpha) {
    // Each channel has a 16-bit lane, and 255 * 255 + 128 = 65153 fits, so nothing carries into
    // its neighbour. Adding 128 and folding in the high byte gives a rounded division by 255: 200
    // * 128 becomes 25728, then 25828, then 100.
    std::uint32_t rb = (p & 0x00ff00ffu) * alpha + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    std::uint32_t ag = ((p >> 8) & 0x00ff00ffu) * alpha + 0x00800080u;
    ag = ((ag + ((ag >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    return rb | (ag << 8);
}

// Premultiplied source over destination.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) { return s + scale(d, 255 - (s >> 24)); }

constexpr float kMaxTranslucentShare = 0.15f;

bool whole(double v) { return v == std::floor(v); }

struct Box {
    int x0, y0, x1, y1;  // half-open
};

}  // namespace

// Each false return comes before any pixel is written, so the caller can still draw the picture
// another way. The context's matrix is not applied to x and y.
bool blit_over(cairo_t* cr, const Texture& texture, cairo_surface_t* pixels, int x, int y) {
    // The blend below is plain scalar code; Cairo's vector code wins where most pixels blend.
    if (texture.translucent_share() > kMaxTranslucentShare) return false;
    // Inside a pushed group this is the group's surface, whose device offset may not be zero.
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return false;
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(target, &ox, &oy);
    if (!whole(ox) || !whole(oy)) return false;

    cairo_save(cr);
    // Cairo reports clip rectangles in user space; under the identity matrix they share the
    // coordinates of x and y.
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    // The status also reports failure when the clip cannot be expressed as rectangles. An empty
    // list is a success with nothing to draw.
    bool ok = clips->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; ok && i < clips->num_rectangles; ++i) {
        const cairo_rectangle_t& r = clips->rectangles[i];
        ok = whole(r.x) && whole(r.y) && whole(r.width) && whole(r.height);
    }
    if (!ok) {
        cairo_rectangle_list_destroy(clips);
        return false;
    }

    const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    auto* dst = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
    const auto dst_stride = static_cast<std::size_t>(cairo_image_surface_get_stride(target) / 4);
    const auto* src = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(pixels));
    const auto src_stride = static_cast<std::size_t>(cairo_image_surface_get_stride(pixels) / 4);
    // The picture's place in target pixels.
    const int px = x + static_cast<int>(ox), py = y + static_cast<int>(oy);
    const Box picture{px, py, px + texture.width(), py + texture.height()};

    cairo_surface_flush(target);
    for (int i = 0; i < clips->num_rectangles; ++i) {
        const cairo_rectangle_t& r = clips->rectangles[i];
        // Adding the offset turns clip coordinates into target pixels. With ox -10, x 30, width 20
        // and a clip from 0 to 35, the picture covers 20 to 40 and the box 20 to 25.
        const Box box{std::max({picture.x0, static_cast<int>(r.x + ox), 0}), std::max({picture.y0, static_cast<int>(r.y + oy), 0}),
                      std::min({picture.x1, static_cast<int>(r.x + r.width + ox), tw}),
                      std::min({picture.y1, static_cast<int>(r.y + r.height + oy), th})};
        if (box.x0 >= box.x1 || box.y0 >= box.y1) continue;
        for (int ty = box.y0; ty < box.y1; ++ty) {
            const int sy = ty - py;
            const std::uint32_t* srow = src + static_cast<std::size_t>(sy) * src_stride;
            std::uint32_t* drow = dst + static_cast<std::size_t>(ty) * dst_stride;
            for (const Texture::Span& span : texture.row_spans(sy)) {
                // Span positions count from the picture's left edge, so the box is shifted by px:
                // for a box of 20 to 25 and px 20, a span at 3 of length 10 is cut to 3 up to 5.
                const int a = std::max(span.x, box.x0 - px), b = std::min(span.x + span.length, box.x1 - px);
                if (a >= b) continue;
                std::uint32_t* d = drow + (px + a);
                if (span.opaque) {
                    // Blending at alpha 255 would yield the source unchanged, so a copy gives the
                    // same pixels.
                    std::memcpy(d, srow + a, static_cast<std::size_t>(b - a) * 4);
                } else {
                    for (int sx = a; sx < b; ++sx, ++d) *d = over(srow[sx], *d);
                }
            }
        }
        // Cairo adds the device offset to this rectangle itself, so it is taken off here.
        cairo_surface_mark_dirty_rectangle(target, box.x0 - static_cast<int>(ox), box.y0 - static_cast<int>(oy),
                                           box.x1 - box.x0, box.y1 - box.y0);
    }
    cairo_rectangle_list_destroy(clips);
    return true;
}

}  // namespace eng
