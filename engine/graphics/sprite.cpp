#include "engine/graphics/sprite.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/graphics/blit.h"
#include "engine/graphics/draw_context.h"
#include "engine/graphics/mapped_box.h"

namespace eng {

namespace {
TextureCache* texture_cache() {
    Engine* e = Engine::current();
    return e ? &e->module<TextureCache>() : nullptr;
}
bool near(double a, double b) { return std::abs(a - b) < 1e-4; }

// Whether the picture, mapped by `m` (image pixels to target pixels), can put a pixel inside
// cr's clip (the whole target when there is none). One pixel of margin for the filter's reach
// and the whole-pixel rounding of unscaled drawing.
bool on_target(cairo_t* cr, const cairo_matrix_t& m, const Texture& texture) {
    const MappedBox box = mapped_box(m, texture.width(), texture.height());
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_set_matrix(cr, &m);
    constexpr double kMargin = 1;
    // Written so that a mapping that is not finite counts as on the target (drawn as before).
    return !(box.right + kMargin <= x1 || box.left - kMargin >= x2 || box.bottom + kMargin <= y1 ||
             box.top - kMargin >= y2);
}
}  // namespace

std::shared_ptr<Texture> SpriteFrameCache::get(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    auto s = std::make_shared<Sprite>();
    if (!s->init_with_file(file)) return nullptr;
    return s;
}

std::shared_ptr<Sprite> Sprite::create_empty() { return make<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create_with_frame(const std::string& frame_name) {
    Engine* e = Engine::current();
    std::shared_ptr<Texture> frame = e ? e->module<SpriteFrameCache>().get(frame_name) : nullptr;
    if (!frame) return nullptr;
    auto s = make<Sprite>();
    if (!s) return nullptr;
    s->set_texture(std::move(frame));
    s->file_ = frame_name;
    return s;
}

bool Sprite::init_with_file(const std::string& file) {
    if (!init()) return false;
    set_texture(file);
    return true;
}

void Sprite::set_texture(const std::string& file) {
    TextureCache* cache = texture_cache();
    set_texture(cache ? cache->get(file) : nullptr);
    file_ = file;  // kept even when missing, so tree dumps show what was asked for
}

void Sprite::set_texture(std::shared_ptr<Texture> texture) {
    if (texture != texture_) mark_changed();
    texture_ = std::move(texture);
    file_ = texture_ ? texture_->name() : std::string();
    set_content_size(texture_ ? texture_->size() : Size{});
}

void Sprite::draw(DrawContext& ctx) const {
    // A stencil's shape is always drawn directly: its mask is cut at a threshold, where the
    // kept copy's rounding could flip whole pixels of the clip's edge from one frame to the next.
    if (texture_) paint_texture(ctx, *texture_, content_size(), flipped_x_, flipped_y_, ctx.shape ? nullptr : &scaled_);
}

void Sprite::paint_texture(DrawContext& ctx, Texture& texture, Size size, bool flip_x, bool flip_y, ScaledCopy* keep) {
    if (ctx.opacity <= 0.0f || texture.width() == 0 || texture.height() == 0) return;
    if (!(size.width > 0.0f) || !(size.height > 0.0f)) return;
    cairo_t* cr = ctx.cr;
    cairo_save(cr);
    // Image pixels (x right, y down) onto the content rectangle (y up).
    const double sx = size.width / texture.width(), sy = size.height / texture.height();
    cairo_matrix_t m;
    cairo_matrix_init(&m, flip_x ? -sx : sx, 0, 0, flip_y ? sy : -sy, flip_x ? size.width : 0, flip_y ? 0 : size.height);
    cairo_transform(cr, &m);
    cairo_matrix_t full;
    cairo_get_matrix(cr, &full);
    const auto f = [](double v) { return static_cast<float>(v); };
    if (!drawable_transform(Affine{f(full.xx), f(full.yx), f(full.xy), f(full.yy), f(full.x0), f(full.y0)})) {
        cairo_restore(cr);  // far below a pixel, and a mapping the 2D library would refuse
        return;
    }
    // Off the target (or its clip): nothing to draw, so nothing is decoded or kept. A scrolled
    // strip or map holds many pictures of which only a few are in view.
    if (!on_target(cr, full, texture)) {
        if (keep) keep->clear();
        cairo_restore(cr);
        return;
    }
    // Unscaled and unrotated on the target (flips allowed): snap to whole pixels and sample the
    // nearest texel (crisp, and Cairo's fast copy); unflipped at full opacity our own run copy
    // is faster still. Anything else is filtered bilinearly.
    cairo_filter_t filter = CAIRO_FILTER_BILINEAR;
    if (near(std::abs(full.xx), 1) && near(std::abs(full.yy), 1) && near(full.xy, 0) && near(full.yx, 0) &&
        std::abs(full.x0) < 1e7 && std::abs(full.y0) < 1e7) {
        full.x0 = std::round(full.x0);
        full.y0 = std::round(full.y0);
        full.xx = full.xx < 0 ? -1 : 1;
        full.yy = full.yy < 0 ? -1 : 1;
        full.xy = full.yx = 0;
        cairo_surface_t* image = texture.tinted(ctx.color);
        if (image && !texture.visible_bounds().empty() && full.xx > 0 && full.yy > 0 && ctx.opacity >= 1.0f &&
            blit_over(cr, texture, image, static_cast<int>(full.x0), static_cast<int>(full.y0))) {
            cairo_restore(cr);
            return;
        }
        cairo_set_matrix(cr, &full);
        filter = CAIRO_FILTER_NEAREST;
    }
    const float opacity = ctx.opacity;
    const Color3 tint = ctx.color;
    // The pixels are fetched only when painting: a kept copy is drawn without them.
    auto paint = [&](cairo_t* to) -> bool {
        cairo_surface_t* image = texture.tinted(tint);
        if (!image) return false;
        const Rect& bounds = texture.visible_bounds();
        if (bounds.empty()) return false;  // fully transparent
        if (filter == CAIRO_FILTER_NEAREST) image = texture.copy_view(image);
        // Large transparent margins are left out (only when they are worth a clip).
        if (bounds.size.width * bounds.size.height < 0.9f * static_cast<float>(texture.width()) * static_cast<float>(texture.height())) {
            cairo_rectangle(to, bounds.min_x(), bounds.min_y(), bounds.size.width, bounds.size.height);
            cairo_clip(to);
        }
        cairo_set_source_surface(to, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(to), filter);
        if (opacity >= 1.0f)
            cairo_paint(to);
        else
            cairo_paint_with_alpha(to, opacity);
        return true;
    };
    // Scaled or turned: a node that stays put draws its kept copy (scaled_copy.h).
    if (!(filter == CAIRO_FILTER_BILINEAR && keep && keep->draw(cr, ctx.engine, texture, tint, opacity, paint))) (void)paint(cr);
    cairo_restore(cr);
}

}  // namespace eng
