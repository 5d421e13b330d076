#pragma once
// The picture the phone's screen would show: the running scene at the device frame size, over
// it what the simulated host shows (ad cards, the alert) and the banner strip below it or over
// its bottom (overlay.h, BannerPlace).
//
// The caller keeps the pictures between frames: they are resized only when the size changes, so
// a steady run of frames or shots neither allocates nor clears a frame's worth of pixels.
#include <filesystem>

#include "engine/graphics/bitmap.h"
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
