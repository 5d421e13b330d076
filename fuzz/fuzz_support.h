#pragma once
// What the fuzz targets share: quiet logging, a scratch folder for the process, and an engine
// whose file system searches that folder, for the readers that take their input by file name.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/file_system.h"

namespace fuzz {

// Log lines are the readers' answer to bad input; thousands a second would only slow the run.
inline void quiet_logs() {
    static const bool done = [] {
        eng::set_log_sink([](eng::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)done;
}

// One fresh folder per process, removed when the process ends; in memory where the system
// has a memory file system, as the store targets write and sync a file for every input.
inline const std::filesystem::path& scratch_dir() {
    struct Dir {
        std::filesystem::path path;
        Dir() {
            std::error_code ec;
            const std::filesystem::path base =
                std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                              : std::filesystem::temp_directory_path();
            std::string pattern = (base / "dressup-fuzz-XXXXXX").string();
            path = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path();
        }
        ~Dir() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Dir dir;
    return dir.path;
}

// An empty folder `name` in scratch_dir(), emptied again for every input.
inline std::filesystem::path fresh_scratch_subdir(const char* name) {
    const auto dir = scratch_dir() / name;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An engine running an empty scene, its files found in scratch_dir().
struct EngineWithFiles {
    std::shared_ptr<eng::FileSystem> files;
    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<eng::Scene> scene;

    EngineWithFiles() {
        quiet_logs();
        files = std::make_shared<eng::FileSystem>(scratch_dir() / "writable");
        files->append_search_path(scratch_dir());
        eng::Services services;
        services.files = files;
        engine = std::make_unique<eng::Engine>(std::move(services));
        scene = eng::Scene::create();
        engine->run_with_scene(scene);
    }
};

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
