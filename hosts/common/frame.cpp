#include "hosts/common/frame.h"

#include <cstring>

#include "engine/core/engine.h"
#include "engine/graphics/renderer.h"
#include "hosts/common/overlay.h"

namespace hosts {

void render_frame(eng::Engine& engine, int width, int height, eng::Bitmap& picture) {
    // A picture smaller than the design draws fewer pixels straight at its own scale; a larger
    // one is cheaper drawn at the design size and scaled once (measured in the window: 17
    // against 25 ms a frame at 432 x 936, 47 against 90 ms at 1080 x 2340).
    const eng::Size d = engine.design_size();
    const bool smaller = static_cast<float>(width) < d.width && static_cast<float>(height) < d.height;
    if (picture.width() != width || picture.height() != height) picture.resize(width, height);
    // render_scene paints every pixel (black first), so the old frame needs no clearing.
    eng::render_scene(engine, picture, smaller ? eng::Stretch::direct : eng::Stretch::via_design_size);
}

void render_frame(eng::Engine& engine, eng::Bitmap& picture) {
    const eng::Size size = engine.frame_size();
    render_frame(engine, static_cast<int>(size.width), static_cast<int>(size.height), picture);
}

bool write_screen_png(eng::Engine& engine, const SimulatedHost& host, const std::filesystem::path& file,
                      ScreenPictures& pictures, BannerPlace place) {
    eng::Bitmap& frame = pictures.frame;
    render_frame(engine, frame);
    (void)draw_overlays(frame, host, place);
    if (place == BannerPlace::overlay) return frame.write_png(file, false);
    eng::Bitmap& screen = pictures.screen;
    const int w = frame.width(), h = frame.height();
    if (screen.width() != w || screen.height() != screen_height(w, h, place)) screen.resize(w, screen_height(w, h, place));
    std::memcpy(screen.data(), frame.data(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    draw_banner_below(screen, h, host);
    return screen.write_png(file, false);
}

}  // namespace hosts
