#pragma once
// The renderer's pieces shared by its full frames (renderer.cpp) and its tracked frames
// (render_changes.cpp). Not for use outside the renderer.
#include <cstdint>
#include <span>

#include "engine/graphics/bitmap.h"
#include "engine/graphics/renderer.h"

namespace eng::render_detail {

struct DesignPixels {
    int width, height;
};
[[nodiscard]] DesignPixels design_pixels(const Engine& engine);
// Whether `target` gets the picture drawn at the design size and stretched.
[[nodiscard]] bool stretched(const Engine& engine, const Bitmap& target, Stretch stretch);
// Gives an empty target the engine's frame size; false when it stays empty.
[[nodiscard]] bool size_target(Engine& engine, Bitmap& target);
// `picture` at the design size (resized when it is not).
Bitmap& design_picture(Engine& engine, Bitmap& picture);
// The texture budget after a frame drawn since `mark` (TextureCache::use_mark()).
void trim_after_frame(Engine& engine, std::uint64_t mark);
// Black, the scene shown and the fade's black over it: on the whole picture or within rects.
void draw_whole(Engine& engine, Bitmap& picture);
void draw_parts(Engine& engine, Bitmap& picture, std::span<const PixelRect> rects);
// `from` stretched (bilinear) onto the whole of `to`, or onto rects of it only.
void stretch_whole(Bitmap& from, Bitmap& to);
void stretch_parts(Bitmap& from, Bitmap& to, std::span<const PixelRect> rects);
// The scene a frame shows now (the outgoing one in a fade's first half).
[[nodiscard]] const Node* shown_scene(Engine& engine);

}  // namespace eng::render_detail
