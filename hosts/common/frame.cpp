#include "hosts/common/frame.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hosts {

eng::Bitmap render_frame(eng::Engine& engine) {
    // Until the renderer is in, the frame is the device size in black.
    const eng::Size size = engine.frame_size();
    eng::Bitmap bitmap(static_cast<int>(size.width), static_cast<int>(size.height));
    bitmap.fill({0, 0, 0, 255});
    return bitmap;
}

bool write_frame_png(eng::Engine& engine, const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return render_frame(engine).write_png(file, false);
}

}  // namespace hosts
