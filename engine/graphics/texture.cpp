#include "engine/graphics/texture.h"

#include <cairo.h>

#include "engine/core/log.h"
#include "engine/graphics/image_io.h"
#include "engine/services/file_system.h"

namespace eng {

namespace {
cairo_surface_t* wrap(Bitmap& b) {
    if (b.empty()) return nullptr;
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b.data()), CAIRO_FORMAT_ARGB32,
                                               b.width(), b.height(), b.stride());
}
}  // namespace

Texture::Texture(std::string name, std::filesystem::path path, int width, int height)
    : name_(std::move(name)), path_(std::move(path)), width_(width), height_(height) {}

Texture::Texture(std::string name, Bitmap pixels)
    : name_(std::move(name)), width_(pixels.width()), height_(pixels.height()), pixels_(std::move(pixels)) {
    surface_ = wrap(pixels_);
}

Texture::~Texture() {
    if (tinted_surface_) cairo_surface_destroy(tinted_surface_);
    if (surface_) cairo_surface_destroy(surface_);
}

cairo_surface_t* Texture::surface() {
    if (surface_ || failed_) return surface_;
    std::optional<Bitmap> decoded = decode_image(path_);
    if (!decoded || decoded->width() != width_ || decoded->height() != height_) {
        if (decoded) ENG_WARN("image", "%s: header and pixels disagree on the size", name_.c_str());
        failed_ = true;
        return nullptr;
    }
    pixels_ = std::move(*decoded);
    surface_ = wrap(pixels_);
    return surface_;
}

cairo_surface_t* Texture::tinted(Color3 tint) {
    if (tint == Color3{}) return surface();
    if (tinted_surface_ && tint == tint_) return tinted_surface_;
    if (!surface()) return nullptr;
    if (tinted_surface_) cairo_surface_destroy(tinted_surface_);
    tinted_pixels_.resize(width_, height_);
    const std::uint32_t* src = pixels_.data();
    std::uint32_t* dst = tinted_pixels_.data();
    // Premultiplied channels scale the same way as straight ones.
    auto mul = [](std::uint32_t v, std::uint32_t t) { return (v * t + 127) / 255; };
    for (std::size_t i = 0, n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); i < n; ++i) {
        const std::uint32_t p = src[i];
        dst[i] = (p & 0xff000000u) | (mul((p >> 16) & 0xff, tint.r) << 16) | (mul((p >> 8) & 0xff, tint.g) << 8) |
                 mul(p & 0xff, tint.b);
    }
    tinted_surface_ = wrap(tinted_pixels_);
    tint_ = tint;
    return tinted_surface_;
}

TextureCache::TextureCache(Engine& engine) : engine_(engine) {}

std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    const auto& files = engine_.services().files;
    if (!files) {
        ENG_WARN("image", "no file system: \"%s\" not found", file.c_str());
        return nullptr;
    }
    std::optional<std::filesystem::path> path = files->resolve(file);
    if (!path) {
        ENG_WARN("image", "missing image \"%s\"", file.c_str());
        return nullptr;
    }
    std::optional<ImageInfo> info = read_image_info(*path);
    if (!info) {
        ENG_WARN("image", "\"%s\" is no readable PNG or JPEG", file.c_str());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(file, std::move(*path), info->width, info->height);
    textures_.emplace(file, texture);
    return texture;
}

void TextureCache::add(std::shared_ptr<Texture> texture) {
    if (!texture) return;
    const std::string name = texture->name();
    textures_[name] = std::move(texture);
}

}  // namespace eng
