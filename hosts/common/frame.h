#pragma once
// The picture the phone's screen would show: the running scene at the device frame size, over
// it what the simulated host shows (ad cards, the alert) and the banner strip below it or over
// its bottom (overlay.h, BannerPlace).
//
// The caller keeps the pictures between frames: they are resized only when the size changes, so
// a steady run of frames or shots neither allocates nor clears a frame's worth of pixels.
#include <cstdint>
#include <filesystem>

#include "engine/graphics/bitmap.h"
#include "engine/graphics/renderer.h"
#include "hosts/common/overlay.h"

namespace eng {
class Engine;
}

namespace hosts {

class SimulatedHost;

// The game's own frame into `picture` at the device size, or at another size (a zoomed
// window). Both hosts draw a given size the same way, so their pictures can be compared.
void render_frame(eng::Engine& engine, eng::Bitmap& picture);
void render_frame(eng::Engine& engine, int width, int height, eng::Bitmap& picture);
// The same frame, drawn only where something changed since the last call with this picture
// (eng::render_changes): nothing at all for an unchanged frame. The picture holds what
// render_frame would draw (within the kept scaled copies' rounding); draw nothing else into it.
[[nodiscard]] eng::FrameUpdate render_frame_changes(eng::Engine& engine, int width, int height, eng::Bitmap& picture);

// A phone host's frame: the game's frame kept in a picture of our own, and copied into the
// host's picture of its surface where it changed.
class FramePresenter {
public:
    // The host's picture: width x height opaque pixels 0xAARRGGBB, rows top-down; null takes
    // it away. A new one gets the whole frame on the next present().
    void set_pixels(std::uint32_t* pixels, int width, int height);
    // Draws what changed and copies those pixels into the host's picture. False at once when
    // nothing changed (the host's picture already shows the frame) or there is no picture.
    [[nodiscard]] bool present(eng::Engine& engine);
    [[nodiscard]] const eng::Bitmap& picture() const { return picture_; }
    // What the last present() drew.
    [[nodiscard]] const eng::FrameUpdate& last_update() const { return update_; }

private:
    std::uint32_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
    bool fresh_ = false;   // the host's picture has not had a frame yet
    eng::Bitmap picture_;  // kept between frames: resized only when the host's picture is
    eng::FrameUpdate update_;
};

// The pictures a shot is drawn in: the game's frame, and the screen (the frame with the strip
// below it; with the banner over the frame, the frame itself is written).
struct ScreenPictures {
    eng::Bitmap frame;
    eng::Bitmap screen;
};

// PNG of the game's frame with the host's overlays and banner; false (with a log line) when it
// cannot be written. The file's folder must exist.
[[nodiscard]] bool write_screen_png(eng::Engine& engine, const SimulatedHost& host, const std::filesystem::path& file,
                                    ScreenPictures& pictures, BannerPlace place);

}  // namespace hosts
