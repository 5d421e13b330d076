// The phone host's frame at 1080 x 2340, as the Java host's nativeFrame runs it: one frame of
// the game, then the picture brought up to date (hosts::FramePresenter, what present_frame
// does): nothing drawn when nothing changed, else the damaged region drawn at the design size,
// stretched into the kept picture within that region and copied into the host's picture.
// BM_PhoneFull draws every frame whole and compares and copies the picture, as the host did
// before damage tracking.
//   title_still     the title screen once its entrance has settled
//   hub             the hub with its small animations
//   room_still      theme room 1, dress side, once its model has come in
//   room_apply      the same room, an item applied every 40 frames (0.67 s): the fly-in's frames
//   map_drag        the country map dragged to and fro, 8 points a frame (everything moves)
// Each iteration is one frame; `drawn` is the share of frames that changed the host's picture,
// `area` the share of its pixels drawn again, on average (rectangles may overlap).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/graphics/bitmap.h"
#include "hosts/common/frame.h"
#include "walked.h"

namespace {

constexpr int kWidth = 1080, kHeight = 2340;

constexpr const char* kTitle = "wait 3\n";
constexpr const char* kHub = "wait 3\ntap-image MS_play.png\nwait 2.5\ntap-image Popup_Close.png\nwait 1\n";
constexpr const char* kRoom = "wait 3\nroom 1\nwait 9\n";
constexpr const char* kMap = "wait 3\ntap-image MS_play.png\nwait 2.5\ntap-image Popup_Close.png\nwait 1\n"
                             "tap-image SS_CountryIcon_1.png\nwait 1.7\n";

// What a case does before frame `n` (input, in design points).
using Before = std::function<void(bench::Walked&, std::int64_t n)>;

void nothing(bench::Walked&, std::int64_t) {}

// Two items of the first strip, applied in turn.
void apply_items(bench::Walked& w, std::int64_t n) {
    if (n % 40 != 0) return;
    w.run((n / 40) % 2 ? "tap-image I_D_T_Choli_2.png\n" : "tap-image I_D_T_Choli_1.png\n");
}

// The finger down on the map, then moving 8 points a frame between x 100 and 600.
void drag_map(bench::Walked& w, std::int64_t n) {
    constexpr int kSpan = 62;  // frames one way
    const int step = static_cast<int>(n % (2 * kSpan));
    const float x = 600.0f - 8.0f * static_cast<float>(step < kSpan ? step : 2 * kSpan - step);
    w.session->touch(n == 0 ? eng::HostTouchPhase::down : eng::HostTouchPhase::move, 0, {x, 600});
}

template <bool kTracked>
void BM_Phone(benchmark::State& state, const char* script, Before before) {
    bench::Walked walked(script);
    eng::Engine* engine = walked.session->engine();
    if (!walked.error.empty() || !engine) {
        state.SkipWithError(walked.error.empty() ? "the game did not start" : walked.error.c_str());
        return;
    }
    std::vector<std::uint32_t> host(static_cast<std::size_t>(kWidth) * kHeight);
    hosts::FramePresenter presenter;
    presenter.set_pixels(host.data(), kWidth, kHeight);
    eng::Bitmap picture;
    // The old way: the whole frame drawn, compared with the host's picture and copied over.
    auto full_frame = [&] {
        hosts::render_frame(*engine, kWidth, kHeight, picture);
        const std::size_t bytes = host.size() * 4;
        if (std::memcmp(host.data(), picture.data(), bytes) == 0) return false;
        std::memcpy(host.data(), picture.data(), bytes);
        return true;
    };
    auto frame = [&] {
        walked.session->frame();
        return kTracked ? presenter.present(*engine) : full_frame();
    };
    std::int64_t n = 0, drawn = 0;
    double area = 0;  // of the host's picture, drawn again
    for (; n < 3; ++n) {  // pictures decoded, copies kept
        before(walked, n);
        (void)frame();
    }
    for (auto _ : state) {
        state.PauseTiming();  // finding what to tap is the script's work, not the frame's
        before(walked, n++);
        state.ResumeTiming();
        drawn += frame();
        const eng::FrameUpdate& u = presenter.last_update();
        if (u.kind == eng::FrameUpdate::Kind::whole) area += 1;
        for (const auto& r : u.parts()) area += static_cast<double>(r.width) * r.height / (static_cast<double>(kWidth) * kHeight);
    }
    if (kTracked) state.counters["area"] = area / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["drawn"] = static_cast<double>(drawn) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}

#define PHONE_CASES(fn)                                                                          \
    BENCHMARK_CAPTURE(fn, title_still, kTitle, nothing)->Unit(benchmark::kMillisecond);          \
    BENCHMARK_CAPTURE(fn, hub, kHub, nothing)->Unit(benchmark::kMillisecond);                    \
    BENCHMARK_CAPTURE(fn, room_still, kRoom, nothing)->Unit(benchmark::kMillisecond);            \
    BENCHMARK_CAPTURE(fn, room_apply, kRoom, apply_items)->Unit(benchmark::kMillisecond);        \
    BENCHMARK_CAPTURE(fn, map_drag, kMap, drag_map)->Unit(benchmark::kMillisecond)

void BM_Phone(benchmark::State& state, const char* script, Before before) { BM_Phone<true>(state, script, before); }
void BM_PhoneFull(benchmark::State& state, const char* script, Before before) { BM_Phone<false>(state, script, before); }
PHONE_CASES(BM_Phone);
PHONE_CASES(BM_PhoneFull);

}  // namespace
