// Screen-like pictures compared pixel for pixel with stored references.
// Drawing paths: opaque art scaled by a screen fit, scaled and rotated, flipped, tinted and
// faded at whole pixels, copied 1:1, and translucent art scaled over it. Changing how pictures
// reach the 2D library (formats, fast paths) must not change one pixel of it. The frames after
// it draw what stays put from copies kept by the nodes (scaled_copy.h): those stay within the
// filter's rounding of it.
// Latin labels: plain, wrapped in a box, shrunk to fit, with outline, shadow and bold (kept
// pictures from the second frame on) and with a scaled letter node, under a screen fit. How
// text is read and laid out (shaping, fallback fonts) must leave Latin text as it was.
//
// After a change that is meant to alter the picture, write a new reference with
// DRESSUP_WRITE_REFERENCE=1 set, look at it, and commit it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/graphics/image_io.h"
#include "engine/graphics/label.h"
#include "pack_fixture.h"
#include "render_fixture.h"

namespace {

const std::filesystem::path kReferenceDir = TEST_SOURCE_DIR "/tests/engine/graphics/reference";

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

// The first frame matches `reference` exactly, the next two (drawn from kept copies) within
// 3 in 255 on fewer than 1 % of the pixels. With DRESSUP_WRITE_REFERENCE set the first frame
// becomes the reference instead.
template <class Next>
void expect_matches_reference(const std::string& reference, const eng::Bitmap& first, Next next) {
    const std::filesystem::path path = kReferenceDir / reference;
    if (std::getenv("DRESSUP_WRITE_REFERENCE")) {
        ASSERT_TRUE(first.write_png(path, true));
        GTEST_SKIP() << "wrote " << path;
    }
    const auto want = eng::decode_image(path);
    ASSERT_TRUE(want) << path;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const eng::Bitmap got = n == 1 ? first : next();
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

TEST_F(ScreenPaths, MatchTheStoredReferencePixelForPixel) {
    const eng::Bitmap first = picture();
    expect_matches_reference("screen_paths.png", first, [&] { return frame(128, 128); });
}

struct LatinLabels : PackFixture {
    static constexpr int kWidth = 200, kHeight = 160;

    eng::Bitmap frame() { return eng::render_scene(engine, kWidth, kHeight); }
    eng::Bitmap picture() {
        engine.set_design_resolution({kWidth, kHeight}, eng::ResolutionPolicy::exact_fit);
        scene->set_content_size({kWidth, kHeight});
        auto root = eng::Layer::create();
        root->set_scale(1.0f, 0.819231f);
        scene->add_child(root);
        auto add = [&](const char* text, const char* font, float size, eng::Vec2 at) {
            auto l = eng::Label::create(text, font, size);
            l->set_position(at);
            root->add_child(l);
            return l;
        };
        add("Player8862", "Alfredo_Heavy.ttf", 22, {100, 170})->set_text_color({159, 255, 255, 255});
        auto boxed = add("Total Games: won, lost, fine print", "arial.ttf", 16, {100, 128});
        boxed->set_dimensions({180, 44});
        boxed->set_horizontal_alignment(eng::TextHAlign::center);
        auto shrunk = add("Indonesia Australia", "ArialRoundedMTStd-ExtraBold.otf", 30, {55, 80});
        shrunk->set_dimensions({100, 30});
        shrunk->set_wrap(false);
        auto styled = add("Collect AVoW", "Alfredo_Heavy.ttf", 22, {100, 36});
        styled->set_text_color({250, 220, 40, 255});
        styled->enable_outline({20, 20, 120, 255}, 2);
        styled->enable_shadow({0, 0, 0, 200}, {2, -2}, 10);
        styled->enable_bold();
        auto serif = add("Rome fiffl", "Latinotype - Market MediumDEMO.otf", 18, {150, 80});
        serif->letter(1)->set_scale(1.5f);
        return frame();
    }
};

TEST_F(LatinLabels, MatchTheStoredReferencePixelForPixel) {
    const eng::Bitmap first = picture();
    expect_matches_reference("latin_labels.png", first, [&] { return frame(); });
}

}  // namespace
