#pragma once
// An engine whose FileSystem searches a fresh temporary directory, plus writers for small
// image fixtures in it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/engine.h"
#include "tests/support/temp_dir.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/image_io.h"
#include "engine/services/file_system.h"

inline std::filesystem::path fresh_temp_dir(const char* what) {
    return eng::testing::fresh_temp_dir(std::string("gfx-") + what);
}

struct ImageFixture : ::testing::Test {
    std::filesystem::path dir = fresh_temp_dir("assets");
    std::shared_ptr<eng::FileSystem> files = make_files(dir);
    eng::Engine engine{services_with(files)};
    std::shared_ptr<eng::Scene> scene = eng::Scene::create();

    ImageFixture() { engine.run_with_scene(scene); }
    ~ImageFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static eng::Services services_with(std::shared_ptr<eng::FileSystem> fs) {
        eng::Services s;
        s.files = std::move(fs);
        return s;
    }
    static std::shared_ptr<eng::FileSystem> make_files(const std::filesystem::path& d) {
        auto fs = std::make_shared<eng::FileSystem>(d / "writable");
        fs->append_search_path(d);
        return fs;
    }

    void write_bitmap(const std::string& name, const eng::Bitmap& b) {
        const bool ok = name.ends_with(".jpg") ? eng::write_jpeg(b, dir / name, 95) : eng::write_png(b, dir / name, true);
        ASSERT_TRUE(ok) << name;
    }

    // A w x h picture of one colour written to the search directory as PNG or JPEG (by name).
    void write_image(const std::string& name, int w, int h, eng::Color4 c = {200, 40, 40, 255}) {
        eng::Bitmap b(w, h);
        b.fill(c);
        write_bitmap(name, b);
    }
};

// Colours compared channel by channel within a tolerance (filtering, JPEG, rounding).
inline ::testing::AssertionResult near_color(eng::Color4 got, eng::Color4 want, int tolerance = 3) {
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                             << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                             << int(want.b) << "," << int(want.a) << ")";
    return ::testing::AssertionSuccess();
}
