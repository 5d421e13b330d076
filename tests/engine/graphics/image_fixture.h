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
#include "engine/graphics/bitmap.h"
#include "engine/graphics/image_io.h"
#include "engine/services/file_system.h"

inline std::filesystem::path fresh_temp_dir(const char* what) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("gfx-" + std::string(what) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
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

    // A w x h picture of one colour written to the search directory as PNG or JPEG (by name).
    void write_image(const std::string& name, int w, int h, eng::Color4 c = {200, 40, 40, 255}) {
        eng::Bitmap b(w, h);
        b.fill(c);
        const bool ok = name.ends_with(".jpg") ? eng::write_jpeg(b, dir / name, 95) : eng::write_png(b, dir / name, true);
        ASSERT_TRUE(ok) << name;
    }
};
