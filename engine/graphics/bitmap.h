#pragma once
// An RGBA picture in memory: the renderer's target, a decoded image, a capture.
//
// Pixels are stored as Cairo's ARGB32: one native-endian uint32 per pixel, 0xAARRGGBB with the
// colour premultiplied by alpha, rows top-down (an upright picture), stride = 4 * width. That
// lets Cairo draw into and read from the pixels without conversion; pixel()/set_pixel() speak
// plain (straight-alpha) RGBA for tests and tools.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/types.h"

namespace eng {

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height) { resize(width, height); }

    // Sets the size (negative counts as 0) and clears to transparent black.
    void resize(int width, int height);
    void fill(Color4 c);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] int stride() const { return width_ * 4; }
    [[nodiscard]] bool empty() const { return width_ == 0 || height_ == 0; }
    [[nodiscard]] std::uint32_t* data() { return pixels_.data(); }
    [[nodiscard]] const std::uint32_t* data() const { return pixels_.data(); }

    // Straight-alpha colour of a pixel; outside the picture: transparent black.
    [[nodiscard]] Color4 pixel(int x, int y) const;
    void set_pixel(int x, int y, Color4 c);  // ignored outside the picture

    // PNG through libpng. Without alpha the colour is written as composed over black (what a
    // screen shows). False (with a log line) when the file cannot be written.
    [[nodiscard]] bool write_png(const std::filesystem::path& path, bool with_alpha) const;

    [[nodiscard]] static std::uint32_t pack(Color4 c);  // premultiplies
    [[nodiscard]] static Color4 unpack(std::uint32_t p);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace eng
