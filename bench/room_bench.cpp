// Cost of entering a theme room: the room's set-up and its first frame, on the launched game
// with the durable store on a temporary file and the placeholder art pack.
//   BM_RoomEnter/N       theme room N (1..5) entered again and again with a warm store: the
//                        pictures are decoded and every stored value the room reads is there.
//   BM_RoomFirstVisit/N  the first visit of theme room N on an empty store file: every lock
//                        layout and price of the theme is drawn and stored (pictures warm).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/host/in_process_host.h"
#include "engine/services/file_system.h"
#include "engine/services/random.h"
#include "engine/services/recording_audio.h"
#include "engine/services/sqlite_store.h"
#include "game/shell/game_app.h"
#include "game/shell/globals.h"
#include "game/shell/loading_screen.h"

namespace {

struct Game {
    std::filesystem::path dir;
    std::unique_ptr<GameApp> app;
    eng::LogCapture quiet;  // the game's debug lines would dominate the figures

    Game() {
        dir = std::filesystem::temp_directory_path() / ("bench-room-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto files = std::make_shared<eng::FileSystem>(dir / "data");
        files->append_search_path(BENCH_BINARY_DIR "/assets");
        eng::Services services;
        services.store = eng::SqliteStore::open(dir / "store.db");
        services.files = files;
        services.audio = std::make_shared<eng::RecordingAudio>(files);
        services.random = std::make_shared<eng::RandomSources>(5u);
        services.host = std::make_shared<eng::InProcessHost>();
        ResetGlobalsForTest();
        app = std::make_unique<GameApp>(std::move(services));
        app->on_load();
        app->on_surface_created(1080, 2340);
        app->on_frame();
    }
    ~Game() {
        app.reset();
        ResetGlobalsForTest();
        std::filesystem::remove_all(dir);
    }
    // A direct switch into the room (no loading scene), then the frame that puts it in.
    void enter(int theme) {
        LoadingScreen::RedirectView(theme, false);
        app->on_frame();
    }
    [[nodiscard]] std::string running() {
        eng::Scene* s = app->engine().running_scene();
        return s && !s->children().empty() ? s->children().front()->kind() : "";
    }
};

constexpr const char* kRoomClasses[] = {"IndianView", "CasualView", "GlamView", "BeachView", "WesternView"};

void BM_RoomEnter(benchmark::State& state) {
    const int theme = static_cast<int>(state.range(0));
    Game game;
    game.enter(theme);  // warm: pictures decoded, the theme's stored values written
    game.enter(theme);
    if (game.running() != kRoomClasses[theme - 1]) {
        state.SkipWithError(("the room did not come in: " + game.running()).c_str());
        return;
    }
    for (auto _ : state) {
        game.enter(theme);
        game.quiet.clear();
    }
}
BENCHMARK(BM_RoomEnter)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_RoomFirstVisit(benchmark::State& state) {
    const int theme = static_cast<int>(state.range(0));
    Game game;
    game.enter(theme);  // decodes the pictures
    int visit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto file = game.dir / ("first-" + std::to_string(visit++) + ".db");
        game.app->engine().services().store = eng::SqliteStore::open(file);
        state.ResumeTiming();
        game.enter(theme);
        state.PauseTiming();
        if (game.running() != kRoomClasses[theme - 1]) state.SkipWithError("the room did not come in");
        game.app->engine().services().store.reset();
        std::filesystem::remove(file);
        game.quiet.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RoomFirstVisit)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

}  // namespace
