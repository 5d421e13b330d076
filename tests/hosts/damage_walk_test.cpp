// Damage tracking over the demo walk (tools/demo.script: every kind of screen and dialog, four
// contests, fades, scrolls, particles, roulettes): at every frame, the picture the phone host
// keeps up to date where the frame changed is compared with a full redraw of the same frame at
// the phone's size. They may differ only by the kept scaled copies' rounding (a still node keeps
// the pixels it was first drawn with; a full redraw composes its kept copy): at most 3 in 255
// on a channel, on fewer than 1 % of the pixels. Anything a change forgot to report shows up
// as a larger difference where the old picture stayed.
//
// The walk is long, so each test case compares one stretch of its frames (it runs the frames
// before it without drawing); together they cover every frame, which the last one checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/graphics/texture.h"
#include "hosts/common/frame.h"
#include "hosts/common/script.h"
#include "hosts/headless/runner.h"
#include "tests/hosts/game_session.h"
#include "tests/hosts/test_dir.h"
#include "tests/support/picture_compare.h"

namespace {
namespace fs = std::filesystem;

constexpr int kWidth = 720, kHeight = 1560;  // the walk's phone shape (1080 x 2340), fewer pixels to compare
constexpr std::uint64_t kStretch = 2400;     // frames compared per test case
constexpr int kStretches = 12;               // 28800 frames: the walk is about 27700

struct Worst {
    eng::testing::PictureDifference diff;
    std::uint64_t frame = 0;
};

// The box of the pixels that differ by more than the rounding, as text (x0,y0 - x1,y1).
std::string beyond_rounding(const eng::Bitmap& a, const eng::Bitmap& b) {
    int x0 = a.width(), y0 = a.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * a.width() + x;
            if (eng::testing::compare_pictures(a.data() + i, b.data() + i, 1).worst <= eng::testing::kKeptCopyRounding) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    return std::to_string(x0) + "," + std::to_string(y0) + " - " + std::to_string(x1) + "," + std::to_string(y1);
}

class DamageWalk : public testing::TestWithParam<int> {
protected:
    std::string where_;
};

TEST_P(DamageWalk, EveryFrameIsTheFullRedrawUpToTheKeptCopiesRounding) {
    const fs::path dir = hosts::testing::fresh_test_dir("damage_walk");
    auto options = hosts::testing::game_session_options(dir);
    options.device = {kWidth, kHeight};
    auto session = hosts::testing::make_game_session(options);
    session->start();
    // Every node drawn directly every time: a frame is then the same whatever was drawn before
    // it. With kept copies on, a node first seen in a tracked frame keeps its direct drawing
    // while the full redraw right after it composes the copy, so the comparison would measure
    // the copies (up to 13 / 255 on a clip mask's edge rows) rather than the damage.
    session->engine()->module<eng::TextureCache>().set_scaled_copies(false);

    const std::uint64_t first = static_cast<std::uint64_t>(GetParam()) * kStretch, last = first + kStretch;
    std::uint64_t frame = 0, compared = 0, drawn = 0, parts = 0;
    const std::size_t pixels = static_cast<std::size_t>(kWidth) * kHeight;
    eng::Bitmap kept, full;
    Worst worst, first_bad;
    std::size_t most_differing = 0;
    bool bad = false;
    session->set_frame_observer([&] {
        const std::uint64_t n = frame++;
        eng::Engine* engine = session->engine();
        if (n < first || n >= last || !engine || session->in_background()) return;
        const eng::FrameUpdate update = hosts::render_frame_changes(*engine, kWidth, kHeight, kept);
        hosts::render_frame(*engine, kWidth, kHeight, full);
        ++compared;
        drawn += update.drawn();
        parts += update.kind == eng::FrameUpdate::Kind::part;
        const auto diff = eng::testing::compare_pictures(kept.data(), full.data(), pixels);
        if (diff.worst > worst.diff.worst) worst = {diff, n};
        most_differing = std::max(most_differing, diff.differing);
        if (!bad && (diff.worst > eng::testing::kKeptCopyRounding || diff.differing >= pixels / 100)) {
            bad = true;
            first_bad = {diff, n};
            where_ = beyond_rounding(kept, full);
            (void)kept.write_png(dir / "tracked.png", false);
            (void)full.write_png(dir / "full.png", false);
        }
    });

    auto parsed = hosts::parse_script(hosts::testing::read_file(TEST_SOURCE_DIR "/tools/demo.script"));
    ASSERT_TRUE(std::holds_alternative<std::vector<hosts::Command>>(parsed));
    hosts::ScriptRunner runner(*session, dir / "shots");
    const auto error = runner.run(std::get<std::vector<hosts::Command>>(parsed));
    session->set_frame_observer(nullptr);
    ASSERT_FALSE(error) << error->to_string();

    std::printf("frames %llu..%llu: %llu compared, %llu drawn (%llu in part); worst %d / 255 (frame %llu), "
                "at most %zu pixels differing\n",
                static_cast<unsigned long long>(first), static_cast<unsigned long long>(last),
                static_cast<unsigned long long>(compared), static_cast<unsigned long long>(drawn),
                static_cast<unsigned long long>(parts), worst.diff.worst, static_cast<unsigned long long>(worst.frame),
                most_differing);
    EXPECT_FALSE(bad) << "frame " << first_bad.frame << ": " << first_bad.diff.differing << " pixels differ, by up to "
                      << first_bad.diff.worst << " within " << where_ << " (pictures in " << dir << ")";
    if (GetParam() == kStretches - 1) {
        EXPECT_LT(frame, last) << "the walk outgrew the stretches: add some";
    }
    if (first < frame) {
        EXPECT_GT(compared, 0u);
    }
    if (!bad) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Stretches, DamageWalk, testing::Range(0, kStretches));

}  // namespace
