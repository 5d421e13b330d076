#pragma once
// An engine whose search path holds a fresh temporary directory (for test-made files) followed
// by the generated art pack.
#include "image_fixture.h"

inline const std::filesystem::path kArtPack = std::filesystem::path(TEST_BINARY_DIR) / "assets";

struct PackFixture : ImageFixture {
    PackFixture() { files->append_search_path(kArtPack); }

    void write_text(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};
