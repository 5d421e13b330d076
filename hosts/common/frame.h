#pragma once
// The picture the phone's screen would show: the running scene at the device frame size, and
// over it what the simulated host shows (banner, ad cards, the alert).
#include <filesystem>

#include "engine/graphics/bitmap.h"

namespace eng {
class Engine;
}

namespace hosts {

class SimulatedHost;

// The game's own frame at the device size, or at another size (a zoomed window). Both hosts
// draw a given size the same way, so their pictures can be compared.
[[nodiscard]] eng::Bitmap render_frame(eng::Engine& engine);
[[nodiscard]] eng::Bitmap render_frame(eng::Engine& engine, int width, int height);
// PNG of the game's frame with the host's overlays; false (with a log line) when it cannot be
// written.
[[nodiscard]] bool write_screen_png(eng::Engine& engine, const SimulatedHost& host, const std::filesystem::path& file);

}  // namespace hosts
