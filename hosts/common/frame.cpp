#include "hosts/common/frame.h"

#include "engine/core/engine.h"
#include "engine/graphics/renderer.h"
#include "hosts/common/overlay.h"

namespace hosts {

eng::Bitmap render_frame(eng::Engine& engine) {
    const eng::Size size = engine.frame_size();
    return eng::render_scene(engine, static_cast<int>(size.width), static_cast<int>(size.height));
}

bool write_screen_png(eng::Engine& engine, const SimulatedHost& host, const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    eng::Bitmap screen = render_frame(engine);
    (void)draw_overlays(screen, host);
    return screen.write_png(file, false);
}

}  // namespace hosts
