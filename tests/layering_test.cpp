// The include arrows between layers run one way. Each row names a folder and the folders its
// sources must not include: the engine knows nothing of the game or the hosts, the engine's core
// nothing of the layers built on it, and the shell nothing of the subsystems above it (it
// reaches them through game/scene_table.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Calls `on_line(file, line)` for every line of the sources under `folder`.
template <class OnLine>
void each_source_line(const std::string& folder, OnLine on_line) {
    const fs::path root = fs::path(TEST_SOURCE_DIR) / folder;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".in") continue;
        std::ifstream in(entry.path());
        const std::string file = fs::relative(entry.path(), TEST_SOURCE_DIR).string();
        for (std::string line; std::getline(in, line);) on_line(file, line);
    }
}

// Every `#include "..."` of the sources under `folder` that starts with one of `forbidden`,
// as "file: include".
std::vector<std::string> forbidden_includes(const std::string& folder, const std::vector<std::string>& forbidden) {
    std::vector<std::string> found;
    each_source_line(folder, [&](const std::string& file, const std::string& line) {
        const auto q = line.find("#include \"");
        if (q == std::string::npos) return;
        const std::string target = line.substr(q + 10, line.find('"', q + 10) - (q + 10));
        for (const std::string& f : forbidden)
            if (target.starts_with(f)) found.push_back(file + ": " + target);
    });
    return found;
}

}  // namespace

TEST(Layering, NoFolderIncludesALayerAboveIt) {
    struct Row {
        const char* folder;
        std::vector<std::string> forbidden;
    };
    const std::vector<Row> rows = {
        {"engine", {"game/", "hosts/"}},
        {"engine/core", {"engine/services/", "engine/host/", "engine/graphics/", "engine/widgets/"}},
        {"game/shell", {"game/room/", "game/contest/", "game/screens/", "game/dialogs/"}},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(fs::is_directory(fs::path(TEST_SOURCE_DIR) / row.folder)) << row.folder;
        for (const std::string& hit : forbidden_includes(row.folder, row.forbidden)) ADD_FAILURE() << hit;
    }
}

// The game reaches the audio player and the random sources through GameAudio and GameRandom
// only, so there is one fallback for each (game/shell/game_services.cpp).
TEST(Layering, GameCodeReachesAudioAndRandomThroughItsOneAccessor) {
    each_source_line("game", [](const std::string& file, const std::string& line) {
        if (file == "game/shell/game_services.cpp") return;
        for (const char* by_hand : {"services().audio", "services().random"})
            if (line.find(by_hand) != std::string::npos) ADD_FAILURE() << file << ": " << line;
    });
}
