/*
 * Holds the pixel store and converts between straight colours and premultiplied words at its
 * edges. Writes go through pack() and reads through unpack(), which rounds, so a translucent
 * colour may come back slightly changed.
 */
#include "engine/graphics/bitmap.h"

#include <algorithm>

#include "engine/graphics/image_io.h"

namespace eng {

void Bitmap::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
}

void Bitmap::fill(Color4 c) { std::fill(pixels_.begin(), pixels_.end(), pack(c)); }

Color4 Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4{0, 0, 0, 0};
    return unpack(pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]);
}

void Bitmap::set_pixel(int x, int y, Color4 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = pack(c);
}

bool Bitmap::write_png(const std::filesystem::path& path, bool with_alpha) const {
    // Qualified because the plain name would find this member instead of the free function.
    return eng::write_png(*this, path, with_alpha);
}

std::uint32_t Bitmap::pack(Color4 c) {
    // Adding 127 rounds to nearest: 200 at alpha 128 is stored as 100, and unpack() returns 199.
    auto pm = [a = c.a](std::uint8_t v) { return static_cast<std::uint32_t>((v * a + 127) / 255); };
    return (static_cast<std::uint32_t>(c.a) << 24) | (pm(c.r) << 16) | (pm(c.g) << 8) | pm(c.b);
}

Color4 Bitmap::unpack(std::uint32_t p) {
    // Alpha 0 keeps no colour and would divide by zero below.
    const std::uint32_t a = p >> 24;
    if (a == 0) return Color4{0, 0, 0, 0};
    auto un = [a](std::uint32_t v) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a)); };
    return Color4{un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), static_cast<std::uint8_t>(a)};
}

}  // namespace eng
