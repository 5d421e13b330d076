// The art manifest: every image it accepts has a plain name and a size the generator can draw.
#include "fuzz/fuzz_support.h"
#include "tools/artgen/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const artgen::Manifest m = artgen::parse_manifest(std::string(fuzz::as_text(data, size)));
    for (const auto& image : m.images) {
        if (image.width < 1 || image.height < 1 || image.width > artgen::kMaxImageSide ||
            image.height > artgen::kMaxImageSide)
            __builtin_trap();
        if (image.name.empty() || image.name.find('/') != std::string::npos) __builtin_trap();
    }
    return 0;
}
