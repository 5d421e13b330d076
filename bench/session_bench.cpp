// The scripted season (tools/season.script) headless, from a fresh install each time, as the
// runner plays it with its default seed and clock (the season's taps follow that seed's draws):
// the figure is virtual seconds of play per wall second (`virtual_x`; the goal is at least 60
// on one core, release).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <variant>

#include "engine/core/log.h"
#include "game/shell/game_app.h"
#include "game/shell/globals.h"
#include "hosts/common/options.h"
#include "hosts/common/script.h"
#include "hosts/common/session.h"
#include "hosts/headless/runner.h"

namespace {
namespace fs = std::filesystem;

void BM_Season(benchmark::State& state) {
    std::ifstream in(fs::path(BENCH_SOURCE_DIR) / "tools" / "season.script", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = hosts::parse_script(text.str());
    if (auto* bad = std::get_if<hosts::ScriptError>(&parsed)) {
        state.SkipWithError(bad->to_string().c_str());
        return;
    }
    const auto& commands = std::get<std::vector<hosts::Command>>(parsed);
    const fs::path dir = fs::temp_directory_path() / ("bench-session-" + std::to_string(::getpid()));
    const eng::LogSink previous = eng::set_log_sink([](eng::LogLevel, std::string_view, std::string_view) {});
    double virtual_seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // Each season is a fresh install in a fresh process: the game's process-wide state
        // starts from its load-time values again, or a later season would replay differently.
        ResetGlobalsForTest();
        state.ResumeTiming();
        hosts::SessionOptions o;
        o.data_dir = dir / "data";
        o.assets.push_back(hosts::default_assets_dir());
        o.seed = 1;
        o.time = eng::LocalTime{2026, 1, 15, 12, 0, 0};
        o.say = [](const std::string&) {};
        hosts::Session session(o, [](const eng::Services& s) { return std::make_unique<GameApp>(s); });
        session.start();
        hosts::ScriptRunner runner(session, dir);
        if (auto failed = runner.run(commands)) {
            state.SkipWithError(failed->to_string().c_str());
            break;
        }
        virtual_seconds += session.host_time();
    }
    eng::set_log_sink(previous);
    std::error_code ec;
    fs::remove_all(dir, ec);
    state.counters["virtual_x"] = benchmark::Counter(virtual_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Season)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
