#pragma once
// Reading and writing image files. The kind of a file is told by its first bytes, not by its
// name: PNG (libpng) and JPEG (libjpeg-turbo) are understood.
#include <filesystem>
#include <optional>

#include "engine/graphics/bitmap.h"

namespace eng {

struct ImageInfo {
    int width = 0;
    int height = 0;
};

// The size from the file header alone (PNG: IHDR; JPEG: the first start-of-frame marker),
// without decoding pixels. Nothing when the file is missing or is no PNG/JPEG.
[[nodiscard]] std::optional<ImageInfo> read_image_info(const std::filesystem::path& path);

// Decodes the whole file. Nothing (with a log line) when it cannot be read or is corrupt.
[[nodiscard]] std::optional<Bitmap> decode_image(const std::filesystem::path& path);

// Writers (the bitmap's own write_png forwards here). False, with a log line, on failure.
[[nodiscard]] bool write_png(const Bitmap& bitmap, const std::filesystem::path& path, bool with_alpha);
// Colour composed over black; quality 1..100.
[[nodiscard]] bool write_jpeg(const Bitmap& bitmap, const std::filesystem::path& path, int quality = 90);

}  // namespace eng
