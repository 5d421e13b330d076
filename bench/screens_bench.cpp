// The game's own screens as a player sees them on a 1080 x 2340 phone: the game launched on
// that frame (its screen fit scales every scene root by (1, 0.82)), walked there by a headless
// script as `./dev demo` walks it, then drawn at the design size, 640 x 1136, which is what the
// window and the shots draw before the one stretch to the device.
//   BM_Screen/title      the title screen once its entrance has settled
//   BM_Screen/settings   the settings dialog over it
//   BM_Screen/room_N     theme room N (1..5), dress side, once its model has come in
//   BM_Screen/makeup_N   the same room's makeup side, its model zoomed onto the face
//   BM_Screen/title_1080x2340   the title drawn into a picture of the device's size, as a
//                        phone's frame or a shot is: at the design size, then stretched once
// Textures are decoded by a warm-up frame, so the figures are steady-state costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/texture.h"
#include "game/shell/game_app.h"
#include "hosts/common/options.h"
#include "hosts/common/script.h"
#include "hosts/common/session.h"
#include "hosts/headless/runner.h"
#include "walked.h"

namespace {
namespace fs = std::filesystem;

constexpr int kDesignWidth = 640, kDesignHeight = 1136;

void BM_Screen(benchmark::State& state, const char* script, int width = kDesignWidth, int height = kDesignHeight) {
    bench::Walked walked(script);
    eng::Engine* engine = walked.session->engine();
    if (!walked.error.empty() || !engine) {
        state.SkipWithError(walked.error.empty() ? "the game did not start" : walked.error.c_str());
        return;
    }
    eng::Bitmap picture(width, height);
    eng::render_scene(*engine, picture);  // decodes every texture once
    for (auto _ : state) {
        eng::render_scene(*engine, picture);
        benchmark::DoNotOptimize(picture.data());
    }
    // The screen's pictures as decoded (what the texture budget has to hold).
    state.counters["decoded_MiB"] = static_cast<double>(engine->module<eng::TextureCache>().decoded_bytes()) / (1 << 20);
}

// The same walks as tools/demo.script.
constexpr const char* kTitleScript = "wait 3\n";
constexpr const char* kSettingsScript = "wait 3\ntap-image PATP_Setting.png\nwait 2\n";
// The rooms, entered as the match screens enter them (through the loading scene and its
// interstitial when the counter says so), once the model has come in; the makeup side by the
// room's view button, once its zoom has settled.
#define ROOM_WALK(n) "wait 3\nroom " #n "\nwait 9\n"
#define MAKEUP_WALK(n) ROOM_WALK(n) "tap-image Thumb_Makeup.png\nwait 2\n"
constexpr const char* kRoomScripts[] = {ROOM_WALK(1), ROOM_WALK(2), ROOM_WALK(3), ROOM_WALK(4), ROOM_WALK(5)};
constexpr const char* kMakeupScripts[] = {MAKEUP_WALK(1), MAKEUP_WALK(2), MAKEUP_WALK(3), MAKEUP_WALK(4),
                                          MAKEUP_WALK(5)};

BENCHMARK_CAPTURE(BM_Screen, title, kTitleScript)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, settings, kSettingsScript)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, room_1, kRoomScripts[0])->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, room_2, kRoomScripts[1])->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, room_3, kRoomScripts[2])->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, room_4, kRoomScripts[3])->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, room_5, kRoomScripts[4])->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, makeup_1, kMakeupScripts[0])->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, makeup_2, kMakeupScripts[1])->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, makeup_3, kMakeupScripts[2])->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, makeup_4, kMakeupScripts[3])->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, makeup_5, kMakeupScripts[4])->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, title_1080x2340, kTitleScript, 1080, 2340)->Unit(benchmark::kMillisecond);

}  // namespace
