/*
 * Turns image files and in-memory bitmaps into Cairo surfaces, and limits how much decoded pixel
 * memory they hold. A file is registered with just the size from its header; its pixels are
 * decoded when a surface is first asked for, and that step also scans alpha into runs, bounds and
 * an opacity flag. Tinting writes a second bitmap, kept for one colour at a time. Each request for
 * a surface stamps the texture from a shared counter, and the cache frees the pixels with the
 * oldest stamps first, while the texture objects stay registered.
 */
#include "engine/graphics/texture.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image_io.h"
#include "engine/services/file_system.h"

namespace eng {

namespace {
// Every picture is handed to Cairo as ARGB32: scaled and rotated drawing of ARGB32 sources
// takes the 2D library's vector path, about four times faster than its scalar fetch of RGB24.
// An opaque picture also gets an RGB24 view of the same memory for unscaled drawing, which
// Cairo copies instead of blending. Both give the same pixels: alpha is 255 everywhere.
cairo_surface_t* wrap(Bitmap& b, cairo_format_t format) {
    if (b.empty()) return nullptr;
    // Cairo neither copies nor owns this memory: the bitmap must keep its buffer until the surface
    // is destroyed.
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b.data()), format, b.width(), b.height(),
                                               b.stride());
}
void destroy(cairo_surface_t*& s) {
    if (s) cairo_surface_destroy(s);
    s = nullptr;
}
// Engine-thread only, like all drawing; atomic so that separate engines on separate threads
// (tests) stay well-defined.
std::atomic<std::uint64_t> use_clock{0};
// The + 1 makes a stamp equal to the counter after the increment, so use_mark() reads the last
// stamp given out.
std::uint64_t next_use() { return use_clock.fetch_add(1, std::memory_order_relaxed) + 1; }
}  // namespace

// Overwrites both surface pointers without destroying them, so they must be null on entry. The
// scan steps by width, which relies on rows without padding.
void Texture::adopt(Bitmap pixels) {
    pixels_ = std::move(pixels);
    const int w = pixels_.width(), h = pixels_.height();
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    spans_.clear();
    // Ends up with h + 1 entries: the runs of row y lie from entry y up to, not including, entry y
    // + 1.
    row_first_span_.assign(1, 0);
    const std::uint32_t* p = pixels_.data();
    for (int y = 0; y < h; ++y, p += w) {
        for (int x = 0; x < w;) {
            const std::uint32_t a = p[x] >> 24;
            int end = x + 1;
            if (a == 0) {
                while (end < w && (p[end] >> 24) == 0) ++end;
            } else {
                // A run ends where opaque turns translucent as well as at a gap. A row of 3 clear,
                // 4 opaque and 3 half-clear pixels gives {3, 4, true} and {7, 3, false}.
                const bool opaque = a == 255;
                while (end < w && (p[end] >> 24) != 0 && ((p[end] >> 24) == 255) == opaque) ++end;
                spans_.push_back(Span{x, end - x, opaque});
                x0 = std::min(x0, x), x1 = std::max(x1, end - 1);
                y0 = std::min(y0, y), y1 = y;
            }
            x = end;
        }
        row_first_span_.push_back(static_cast<std::uint32_t>(spans_.size()));
    }
    std::size_t shown = 0, translucent = 0;
    for (const Span& sp : spans_) (sp.opaque ? shown : translucent) += static_cast<std::size_t>(sp.length);
    // Until here shown counted opaque pixels alone. With 4 opaque and 3 translucent the share is 3
    // / 7.
    shown += translucent;
    translucent_share_ = shown ? static_cast<float>(translucent) / static_cast<float>(shown) : 0.0f;
    // The count alone is not enough: one empty row and one row of two runs also average one per
    // row, hence the full-width test.
    opaque_ = !spans_.empty() && spans_.size() == static_cast<std::size_t>(h) &&
              std::all_of(spans_.begin(), spans_.end(), [w](const Span& sp) { return sp.opaque && sp.length == w; });
    // x1 and y1 are inclusive, hence the + 1; x1 is still -1 when no pixel is visible.
    bounds_ = x1 < 0 ? Rect{} : Rect{float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    surface_ = wrap(pixels_, CAIRO_FORMAT_ARGB32);
    copy_surface_ = opaque_ ? wrap(pixels_, CAIRO_FORMAT_RGB24) : nullptr;
}

std::span<const Texture::Span> Texture::row_spans(int y) const {
    // Also covers a texture not decoded yet, whose index is still empty.
    if (y < 0 || static_cast<std::size_t>(y) + 1 >= row_first_span_.size()) return {};
    return std::span<const Span>(spans_).subspan(row_first_span_[static_cast<std::size_t>(y)],
                                                 row_first_span_[static_cast<std::size_t>(y) + 1] - row_first_span_[static_cast<std::size_t>(y)]);
}

Texture::Texture(std::string name, std::filesystem::path path, int width, int height)
    : name_(std::move(name)), path_(std::move(path)), width_(width), height_(height) {}

Texture::Texture(std::string name, Bitmap pixels, bool droppable)
    : name_(std::move(name)), width_(pixels.width()), height_(pixels.height()), droppable_(droppable) {
    adopt(std::move(pixels));
}

// Runs before the bitmap members are destroyed, so no surface outlives its memory.
Texture::~Texture() { drop_surfaces(); }

void Texture::drop_surfaces() {
    destroy(tinted_copy_surface_);
    destroy(tinted_surface_);
    destroy(copy_surface_);
    destroy(surface_);
}

// The RGB24 views share the ARGB32 memory and add nothing.
std::size_t Texture::decoded_bytes() const {
    const auto bytes = [](const Bitmap& b) { return static_cast<std::size_t>(b.stride()) * static_cast<std::size_t>(b.height()); };
    return (surface_ ? bytes(pixels_) : 0) + (tinted_surface_ ? bytes(tinted_pixels_) : 0);
}

// Runs, bounds and the opacity flag survive; only surfaces and pixels go.
void Texture::release_pixels() {
    if (!droppable()) return;
    drop_surfaces();
    pixels_ = Bitmap();
    tinted_pixels_ = Bitmap();
}

cairo_surface_t* Texture::surface() {
    // Stamped even when already decoded, so a picture in use does not look old to the cache.
    last_use_ = next_use();
    if (surface_ || failed_) return surface_;
    if (path_.empty()) return nullptr;  // dropped pixels made in memory: their owner redraws them
    std::optional<Bitmap> decoded = decode_image(path_);
    // tinted() reads width_ * height_ pixels from the decoded bitmap, so another size cannot be
    // accepted. A failure is remembered and not retried.
    if (!decoded || decoded->width() != width_ || decoded->height() != height_) {
        if (decoded) ENG_WARN("image", "%s: header and pixels disagree on the size", name_.c_str());
        failed_ = true;
        return nullptr;
    }
    adopt(std::move(*decoded));
    return surface_;
}

// The returned surface stays owned by the texture; a later call with another tint, or a release,
// destroys it.
cairo_surface_t* Texture::tinted(Color3 tint) {
    if (tint == Color3{}) return surface();
    last_use_ = next_use();
    if (tinted_surface_ && tint == tint_) return tinted_surface_;
    if (!surface()) return nullptr;
    // The old views go before their buffer is resized or rewritten.
    destroy(tinted_copy_surface_);
    destroy(tinted_surface_);
    if (tinted_pixels_.width() != width_ || tinted_pixels_.height() != height_) tinted_pixels_.resize(width_, height_);
    const std::uint32_t* src = pixels_.data();
    std::uint32_t* dst = tinted_pixels_.data();
    // Premultiplied channels scale the same way as straight ones.
    auto mul = [](std::uint32_t v, std::uint32_t t) { return (v * t + 127) / 255; };
    for (std::size_t i = 0, n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); i < n; ++i) {
        const std::uint32_t p = src[i];
        // Alpha is kept, so an opaque picture stays opaque when tinted. A channel of 200 with tint
        // 128 becomes (25600 + 127) / 255 = 100.
        dst[i] = (p & 0xff000000u) | (mul((p >> 16) & 0xff, tint.r) << 16) | (mul((p >> 8) & 0xff, tint.g) << 8) |
                 mul(p & 0xff, tint.b);
    }
    tinted_surface_ = wrap(tinted_pixels_, CAIRO_FORMAT_ARGB32);
    tinted_copy_surface_ = opaque_ ? wrap(tinted_pixels_, CAIRO_FORMAT_RGB24) : nullptr;
    tint_ = tint;
    return tinted_surface_;
}

// Recognises the surface by pointer; anything without an RGB24 view comes back unchanged.
cairo_surface_t* Texture::copy_view(cairo_surface_t* pixels) const {
    if (pixels && pixels == surface_ && copy_surface_) return copy_surface_;
    if (pixels && pixels == tinted_surface_ && tinted_copy_surface_) return tinted_copy_surface_;
    return pixels;
}

TextureCache::TextureCache(Engine& engine) : engine_(engine) {}

std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    // Misses are not cached (the file may appear later), but each name is logged once: a glow
    // over missing frames asks again every half second.
    auto miss = [&](const char* why) {
        if (reported_.insert(file).second) ENG_WARN("image", "%s \"%s\": the sprite stays empty", why, file.c_str());
        return nullptr;
    };
    const auto& files = engine_.services().files;
    if (!files) return miss("no file system for");
    std::optional<std::filesystem::path> path = files->resolve(file);
    if (!path) return miss("missing image");
    std::optional<ImageInfo> info = read_image_info(*path);
    if (!info) return miss("no readable PNG or JPEG in");
    // Only the header has been read, so an image with damaged pixels is still registered and fails
    // later, in surface().
    auto texture = std::make_shared<Texture>(file, std::move(*path), info->width, info->height);
    textures_.emplace(file, texture);
    return texture;
}

std::size_t TextureCache::decoded_bytes() const {
    std::size_t total = copy_bytes();
    for (const auto& [name, t] : textures_) total += t->decoded_bytes();
    return total;
}

std::size_t TextureCache::copy_bytes() const {
    std::size_t total = 0;
    for (const auto& weak : copies_)
        if (auto t = weak.lock()) total += t->decoded_bytes();
    return total;
}

void TextureCache::keep_copy(const std::shared_ptr<Texture>& copy) {
    if (!copy) return;
    // The copies of nodes gone since are forgotten here, before the list grows.
    std::erase_if(copies_, [](const std::weak_ptr<Texture>& w) { return w.expired(); });
    // Held weakly: the list counts and trims copies without keeping them alive.
    copies_.push_back(copy);
}

void TextureCache::trim() {
    // Going down to three quarters leaves room before the next trim. The all-ones mark exempts no
    // texture.
    if (decoded_bytes() > budget_) drop_until(budget_ / 4 * 3, ~std::uint64_t{0});
}

// Runs even within budget, but spares whatever was used after the mark, so the total may stay
// above half.
void TextureCache::trim_for_new_scene(std::uint64_t mark) { drop_until(budget_ / 2, mark); }

std::uint64_t TextureCache::use_mark() { return use_clock.load(std::memory_order_relaxed); }

void TextureCache::drop_until(std::size_t target, std::uint64_t keep_since) {
    std::size_t total = decoded_bytes();
    if (total <= target) return;
    std::vector<Texture*> decoded;
    const auto consider = [&](Texture* t) {
        if (t->decoded_bytes() && t->droppable() && t->last_use() <= keep_since) decoded.push_back(t);
    };
    for (const auto& [name, t] : textures_) consider(t.get());
    // The copies stay alive through the loop below: their nodes are not touched meanwhile.
    for (const auto& weak : copies_)
        if (auto t = weak.lock()) consider(t.get());
    std::sort(decoded.begin(), decoded.end(), [](const Texture* a, const Texture* b) { return a->last_use() < b->last_use(); });
    for (Texture* t : decoded) {
        if (total <= target) break;
        // Subtracted before the release, after which the size reads 0. With 90 held, a target of
        // 50 and sizes 30, 20, 40 from oldest, the first two go and 40 remains.
        total -= t->decoded_bytes();
        t->release_pixels();
    }
}

void TextureCache::add(std::shared_ptr<Texture> texture) {
    if (!texture) return;
    const std::string name = texture->name();
    // Replaces an entry of the same name; holders of the old texture keep it.
    textures_[name] = std::move(texture);
}

}  // namespace eng
