// Image headers and decoding (PNG and JPEG, told by their first bytes): any file gives a
// size within the limits, or nothing.
#include "engine/graphics/image_io.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_logs();
    const auto file = fuzz::scratch_dir() / "fuzz.img";
    fuzz::write_file(file, fuzz::as_text(data, size));
    const auto info = eng::read_image_info(file);
    if (info && (info->width <= 0 || info->height <= 0)) __builtin_trap();
    if (const auto bitmap = eng::decode_image(file)) {
        if (bitmap->width() <= 0 || bitmap->height() <= 0) __builtin_trap();
        // The header's size is the picture's size.
        if (info && (info->width != bitmap->width() || info->height != bitmap->height())) __builtin_trap();
    }
    return 0;
}
