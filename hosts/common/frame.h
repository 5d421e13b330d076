#pragma once
// The picture the phone's screen would show: the running scene at the device frame size, and
// over it what the simulated host shows (banner, ad cards, the alert).
//
// The caller keeps the picture between frames: it is resized only when the size changes, so a
// steady run of frames or shots neither allocates nor clears a frame's worth of pixels.
#include <filesystem>

#include "engine/graphics/bitmap.h"

namespace eng {
class Engine;
}

namespace hosts {

class SimulatedHost;

// The game's own frame into `picture` at the device size, or at another size (a zoomed
// window). Both hosts draw a given size the same way, so their pictures can be compared.
void render_frame(eng::Engine& engine, eng::Bitmap& picture);
void render_frame(eng::Engine& engine, int width, int height, eng::Bitmap& picture);
// PNG of the game's frame with the host's overlays, drawn in `picture`; false (with a log
// line) when it cannot be written. The file's folder must exist.
[[nodiscard]] bool write_screen_png(eng::Engine& engine, const SimulatedHost& host, const std::filesystem::path& file,
                                    eng::Bitmap& picture);

}  // namespace hosts
