#pragma once
// The game in an in-process host session, as the host tests drive it: a data folder of its own
// under the test's folder, the build's art pack, the headless runner's default seed and clock
// (which the repository's scripts are written for) and nothing said.
#include <filesystem>
#include <memory>
#include <string>

#include "game/shell/game_app.h"
#include "hosts/common/session.h"

namespace hosts::testing {

inline SessionOptions game_session_options(const std::filesystem::path& test_dir) {
    SessionOptions options;
    options.data_dir = test_dir / "data";
    std::filesystem::create_directories(options.data_dir);
    options.assets.push_back(std::filesystem::path(TEST_BINARY_DIR) / "assets");
    options.seed = 1;
    options.time = eng::LocalTime{2026, 1, 15, 12, 0, 0};
    options.say = [](const std::string&) {};
    return options;
}

inline std::unique_ptr<Session> make_game_session(const SessionOptions& options) {
    return std::make_unique<Session>(options, [](const eng::Services& s) { return std::make_unique<GameApp>(s); });
}

}  // namespace hosts::testing
