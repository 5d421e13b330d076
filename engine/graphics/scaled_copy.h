#pragma once
// A picture drawn scaled or turned, kept in target pixels. Every scene of the game is scaled by
// its screen fit, so almost every sprite is drawn through the bilinear filter; one that stays
// put draws the same pixels frame after frame. Its node keeps them: the first frame draws
// directly, the second with the same drawing (same picture, tint, opacity, and mapping to the
// target up to whole pixels) draws into a copy, and from then on the copy is composed 1:1,
// several times cheaper than filtering. The copy is drawn with the mapping's own fraction of a
// pixel, so it holds what drawing directly puts down, up to the filter's rounding: its weights
// are worked out from another whole-pixel origin, which moves a few edge pixels by 1 to 3 in
// 255 (never more than a weight step across the sharpest edge).
//
// Anything that changes the drawing (a scaling or moving action) draws directly and frees the
// copy, so a moving node costs a comparison a frame and no memory. A copy is the node's own
// (about the picture's size on the target), freed with the node. While it is drawn the
// picture itself is not touched, so the texture's pixels age in the cache and can go. The
// copy counts in the engine's texture budget (TextureCache::keep_copy): a trim may let it go,
// and the next frame with the same drawing draws it again.
#include <memory>

#include "engine/core/types.h"
#include "engine/graphics/texture.h"

typedef struct _cairo cairo_t;

namespace eng {

class Engine;

class ScaledCopy {
public:
    ScaledCopy();
    ~ScaledCopy();
    ScaledCopy(const ScaledCopy&) = delete;
    ScaledCopy& operator=(const ScaledCopy&) = delete;

    // `paint` draws the picture with cr's current matrix (pixels of `texture`, y down, mapped
    // onto the target) and returns whether it drew anything (false: the picture is unreadable).
    // Draws it from the copy when it can and returns true; false when the caller is to call
    // `paint` on cr itself (first sight, or a mapping too large to keep). A new copy is counted
    // in `engine`'s texture budget (none: not counted). (A template over the painter, so
    // drawing a frame allocates nothing.)
    template <class Paint>
    bool draw(cairo_t* cr, Engine* engine, const Texture& texture, Color3 tint, float opacity, Paint& paint) {
        return draw_with(cr, engine, texture, tint, opacity,
                         [](void* p, cairo_t* to) -> bool { return (*static_cast<Paint*>(p))(to); }, &paint);
    }

    [[nodiscard]] bool holds_copy() const { return copy_ && copy_->decoded(); }
    // Frees the copy and forgets the drawing (the node was not drawn this frame).
    void clear();

private:
    struct Key {
        const Texture* texture = nullptr;
        Color3 tint;
        float opacity = 0;
        double xx = 0, yx = 0, xy = 0, yy = 0;  // the linear part of the mapping
        double fx = 0, fy = 0;                  // its translation's fraction of a pixel
        bool operator==(const Key&) const = default;
    };
    using PaintFn = bool (*)(void* painter, cairo_t* cr);
    bool draw_with(cairo_t* cr, Engine* engine, const Texture& texture, Color3 tint, float opacity, PaintFn paint,
                   void* painter);
    bool build(cairo_t* cr, Engine* engine, const Texture& texture, PaintFn paint, void* painter);
    void put(cairo_t* cr, double whole_x, double whole_y) const;

    Key seen_;  // the drawing of the last frame
    bool seen_once_ = false;
    std::shared_ptr<Texture> copy_;  // pixels of `seen_` once kept; its corner at whole + offset
    int offset_x_ = 0, offset_y_ = 0;
};

}  // namespace eng
