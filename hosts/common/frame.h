#pragma once
// The picture of the running scene at the device frame size, as the phone's screen would show it.
#include <filesystem>

#include "engine/graphics/bitmap.h"

namespace eng {
class Engine;
}

namespace hosts {

[[nodiscard]] eng::Bitmap render_frame(eng::Engine& engine);
// PNG of the current frame; false (with a log line) when it cannot be written.
[[nodiscard]] bool write_frame_png(eng::Engine& engine, const std::filesystem::path& file);

}  // namespace hosts
