#pragma once
// The game launched on a 1080 x 2340 phone frame (its screen fit scales every scene root by
// (1, 0.82)) and walked to a screen by a headless script, as `./dev demo` walks it, with the
// headless runner's seed and clock; its data in a folder of its own, removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/log.h"
#include "game/shell/game_app.h"
#include "hosts/common/options.h"
#include "hosts/common/script.h"
#include "hosts/common/session.h"
#include "hosts/headless/runner.h"

namespace bench {

// The game on a phone-sized frame, walked by a script; its data in a folder of its own.
struct Walked {
    std::filesystem::path dir;
    std::unique_ptr<hosts::Session> session;
    std::string error;

    explicit Walked(const char* script) {
        dir = std::filesystem::temp_directory_path() / ("bench-screens-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        hosts::SessionOptions o;
        o.device = {1080, 2340};
        o.data_dir = dir / "data";
        o.assets.push_back(hosts::default_assets_dir());
        o.seed = 1;
        o.time = eng::LocalTime{2026, 1, 15, 12, 0, 0};
        o.say = [](const std::string&) {};
        const eng::LogSink previous = eng::set_log_sink([](eng::LogLevel, std::string_view, std::string_view) {});
        session = std::make_unique<hosts::Session>(o, [](const eng::Services& s) { return std::make_unique<GameApp>(s); });
        session->start();
        error = run(script);
        eng::set_log_sink(previous);
    }
    // Runs more of a script; the error, "" when none.
    std::string run(const char* script) {
        auto parsed = hosts::parse_script(script);
        if (auto* bad = std::get_if<hosts::ScriptError>(&parsed)) return bad->to_string();
        hosts::ScriptRunner runner(*session, dir);
        if (auto failed = runner.run(std::get<std::vector<hosts::Command>>(parsed))) return failed->to_string();
        return {};
    }
    ~Walked() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace bench
