// A screen-like picture compared pixel for pixel with a stored reference: opaque art scaled
// by a screen fit, scaled and rotated, flipped, tinted and faded at whole pixels, copied 1:1,
// and translucent art scaled over it. Changing how pictures reach the 2D library (formats,
// fast paths) must not change one pixel of it. The frames after it draw what stays put from
// copies kept by the nodes (scaled_copy.h): those stay within the filter's rounding of it.
//
// After a change that is meant to alter the picture, write a new reference with
// DRESSUP_WRITE_REFERENCE=1 set, look at it, and commit it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/graphics/image_io.h"
#include "render_fixture.h"

namespace {

const std::filesystem::path kReference = TEST_SOURCE_DIR "/tests/engine/graphics/reference/screen_paths.png";

// Smooth colour ramps with a few hard edges, so filtering and rounding show.
eng::Bitmap ramp(int w, int h, int alpha_floor) {
    eng::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto c = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
            const bool stripe = (x / 5 + y / 7) % 3 == 0;
            const double a = alpha_floor >= 255 ? 255 : alpha_floor + (255.0 - alpha_floor) * x / std::max(1, w - 1);
            b.set_pixel(x, y, {c(255.0 * x / w), c(stripe ? 30 : 255.0 * y / h), c(128 + 100 * std::sin(x * 0.3 + y * 0.2)),
                               c(a)});
        }
    return b;
}

struct ScreenPaths : RenderFixture {
    eng::Bitmap picture() {
        engine.set_design_resolution({128, 128}, eng::ResolutionPolicy::exact_fit);
        scene->set_content_size({128, 128});
        write_bitmap("back.png", ramp(128, 128, 255));
        write_bitmap("art.png", ramp(40, 30, 255));
        write_bitmap("glass.png", ramp(36, 36, 40));
        // A scene root scaled as the screen fit scales a tall phone's, over an opaque backdrop.
        auto root = eng::Layer::create();
        root->set_scale(1.0f, 0.819231f);
        scene->add_child(root);
        add_sprite(root.get(), "back.png", {64, 64});
        add_sprite(root.get(), "art.png", {30, 110})->set_scale(1.37f);
        auto turned = add_sprite(root.get(), "art.png", {90, 100});
        turned->set_rotation(23);
        turned->set_scale(0.8f);
        add_sprite(scene.get(), "art.png", {25, 40})->set_flipped_x(true);
        auto tinted = add_sprite(scene.get(), "art.png", {70, 40});
        tinted->set_color({200, 255, 120});
        add_sprite(scene.get(), "art.png", {105, 40})->set_opacity(150);
        add_sprite(scene.get(), "art.png", {25, 10});
        add_sprite(scene.get(), "glass.png", {80, 70})->set_scale(0.71f, 1.3f);
        auto faded = add_sprite(root.get(), "glass.png", {100, 20});
        faded->set_scale(1.2f);
        faded->set_opacity(170);
        return frame(128, 128);
    }
};

TEST_F(ScreenPaths, MatchTheStoredReferencePixelForPixel) {
    const eng::Bitmap first = picture();
    if (std::getenv("DRESSUP_WRITE_REFERENCE")) {
        ASSERT_TRUE(first.write_png(kReference, true));
        GTEST_SKIP() << "wrote " << kReference;
    }
    const auto want = eng::decode_image(kReference);
    ASSERT_TRUE(want) << kReference;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const eng::Bitmap got = n == 1 ? first : frame(128, 128);
        ASSERT_EQ(want->width(), got.width());
        ASSERT_EQ(want->height(), got.height());
        const int tolerance = n == 1 ? 0 : 3;
        int differ = 0, worst = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x) {
                const eng::Color4 p = got.pixel(x, y), q = want->pixel(x, y);
                const int off = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
                differ += off > 0;
                worst = std::max(worst, off);
            }
        EXPECT_LE(worst, tolerance) << differ << " pixels differ";
        EXPECT_LT(differ, got.width() * got.height() / 100) << "more than edge pixels moved";
    }
}

}  // namespace
