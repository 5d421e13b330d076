/*
 * Draws the running scene into pictures the caller keeps, for three uses: a full frame, a phone
 * surface updated only where it changed, and a PNG of the whole screen. All of them pick the
 * stretch through the same helper, so one size is always drawn one way. The presenter's partial
 * copies rely on its own picture staying untouched between calls, while the PNG path paints
 * overlays into its frame and therefore redraws it in full.
 */
#include "hosts/common/frame.h"

#include <cstring>

#include "engine/core/engine.h"
#include "engine/graphics/renderer.h"
#include "hosts/common/overlay.h"

namespace hosts {

namespace {
// A picture smaller than the design draws fewer pixels straight at its own scale; a larger
// one is cheaper drawn at the design size and scaled once (measured in the window: 17
// against 25 ms a frame at 432 x 936, 47 against 90 ms at 1080 x 2340).
eng::Stretch stretch_for(const eng::Engine& engine, int width, int height) {
    const eng::Size d = engine.design_size();
    // Both sides must be smaller. Were the design 640 x 1136, 432 x 936 would draw direct, but 600
    // x 1200 would go through the design size.
    const bool smaller = static_cast<float>(width) < d.width && static_cast<float>(height) < d.height;
    return smaller ? eng::Stretch::direct : eng::Stretch::via_design_size;
}
}  // namespace

void render_frame(eng::Engine& engine, int width, int height, eng::Bitmap& picture) {
    if (picture.width() != width || picture.height() != height) picture.resize(width, height);
    // render_scene paints every pixel (black first), so the old frame needs no clearing.
    eng::render_scene(engine, picture, stretch_for(engine, width, height));
}

eng::FrameUpdate render_frame_changes(eng::Engine& engine, int width, int height, eng::Bitmap& picture) {
    if (picture.width() != width || picture.height() != height) picture.resize(width, height);
    return eng::render_changes(engine, picture, stretch_for(engine, width, height));
}

void FramePresenter::set_pixels(std::uint32_t* pixels, int width, int height) {
    pixels_ = pixels;
    width_ = pixels ? width : 0;
    height_ = pixels ? height : 0;
    fresh_ = pixels != nullptr;
}

bool FramePresenter::present(eng::Engine& engine) {
    update_ = {};
    if (!pixels_) return false;
    // Drawing comes before the fresh_ test, because even a new host picture needs picture_ brought
    // up to date and resized first.
    const eng::FrameUpdate& update = update_ = render_frame_changes(engine, width_, height_, picture_);
    const auto row_bytes = static_cast<std::size_t>(width_) * 4;
    // A new host picture holds none of the earlier frames, so it needs the full copy even when the
    // engine reports no change.
    if (fresh_ || update.kind == eng::FrameUpdate::Kind::whole) {
        fresh_ = false;
        std::memcpy(pixels_, picture_.data(), row_bytes * static_cast<std::size_t>(height_));
        return true;
    }
    if (update.kind == eng::FrameUpdate::Kind::nothing) return false;
    for (const eng::PixelRect& r : update.parts())
        for (int y = r.y; y < r.y + r.height; ++y) {
            // An index in pixels, with rows packed without padding: at width 100, a part at x 10,
            // y 2 starts at 210.
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(r.x);
            std::memcpy(pixels_ + at, picture_.data() + at, static_cast<std::size_t>(r.width) * 4);
        }
    return true;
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
    // Both pictures have the same width, so the frame lands as the top h rows in one copy and the
    // strip starts at row h.
    std::memcpy(screen.data(), frame.data(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    draw_banner_below(screen, h, host);
    return screen.write_png(file, false);
}

}  // namespace hosts
