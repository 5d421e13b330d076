// A scaled or turned sprite keeps a copy of its picture while it stays put: whatever changes
// between frames, the frames after show what a sprite made in that state shows, and a copy
// exists only while nothing changes.
#include <gtest/gtest.h>

#include <functional>

#include "render_fixture.h"

namespace {

struct Change {
    const char* what;
    std::function<void(eng::Sprite&)> apply;
};

struct ScaledCopyTest : RenderFixture {
    ScaledCopyTest() {
        eng::Bitmap art(20, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x)
                art.set_pixel(x, y, {static_cast<std::uint8_t>(x * 12), static_cast<std::uint8_t>(y * 15), 90,
                                     static_cast<std::uint8_t>(x < 4 ? 120 : 255)});
        write_bitmap("art.png", art);
        write_image("other.png", 20, 16, kBlue);
    }
    std::shared_ptr<eng::Sprite> styled() {
        auto s = eng::Sprite::create("art.png");
        s->set_position(30, 30);
        s->set_scale(1.6f, 1.3f);
        return s;
    }
    // Three frames: the first draws directly, the second keeps a copy, the third draws it.
    eng::Bitmap settle() {
        (void)frame();
        (void)frame();
        return frame();
    }
};

TEST_F(ScaledCopyTest, AChangedSpriteShowsWhatAFreshOneInThatStateShows) {
    const Change changes[] = {
        {"nothing", [](eng::Sprite&) {}},
        {"moved by whole points", [](eng::Sprite& s) { s.set_position(36, 22); }},
        {"moved by a fraction", [](eng::Sprite& s) { s.set_position(30.4f, 29.7f); }},
        {"scaled", [](eng::Sprite& s) { s.set_scale(1.2f); }},
        {"turned", [](eng::Sprite& s) { s.set_rotation(30); }},
        {"flipped", [](eng::Sprite& s) { s.set_flipped_y(true); }},
        {"faded", [](eng::Sprite& s) { s.set_opacity(100); }},
        {"tinted", [](eng::Sprite& s) { s.set_color({255, 100, 100}); }},
        {"another picture", [](eng::Sprite& s) { s.set_texture("other.png"); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        scene->remove_all_children();
        auto kept = styled();
        scene->add_child(kept);
        (void)settle();
        c.apply(*kept);
        const eng::Bitmap changed = settle();

        scene->remove_all_children();
        auto fresh = styled();
        c.apply(*fresh);
        scene->add_child(fresh);
        const eng::Bitmap want = settle();
        int differ = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) differ += changed.pixel(x, y) != want.pixel(x, y);
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(ScaledCopyTest, AMovingSpriteKeepsNoCopyAndAStillOneDrawsItsOwn) {
    auto s = styled();
    scene->add_child(s);
    const eng::Bitmap direct = frame();
    EXPECT_FALSE(s->keeps_scaled_copy()) << "first sight draws directly";
    const eng::Bitmap copied = settle();
    EXPECT_TRUE(s->keeps_scaled_copy());
    int off = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const eng::Color4 p = direct.pixel(x, y), q = copied.pixel(x, y);
            off = std::max({off, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    EXPECT_LE(off, 3) << "the copy is the direct drawing up to the filter's rounding";
    for (int i = 1; i <= 4; ++i) {
        s->set_position(30.0f + 0.3f * static_cast<float>(i), 30);
        (void)frame();
        EXPECT_FALSE(s->keeps_scaled_copy()) << "moving, frame " << i;
    }
    s->set_scale(1.0f);
    (void)settle();
    EXPECT_FALSE(s->keeps_scaled_copy()) << "a whole-pixel sprite is copied 1:1 anyway";
}

}  // namespace

namespace {

int pixels_apart(const eng::Bitmap& a, const eng::Bitmap& b) {
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
    return differ;
}

// The copies are pixels too: they count in the texture budget, the trims let them go like a
// file's pixels (least recently used first), and a still sprite draws from its copy without
// its picture's pixels, so those age and go first.
TEST_F(ScaledCopyTest, KeptCopiesCountInTheBudgetAndComeBackOnceLetGo) {
    auto& cache = engine.module<eng::TextureCache>();
    auto s = styled();
    scene->add_child(s);
    const eng::Bitmap settled = settle();
    ASSERT_TRUE(s->keeps_scaled_copy());
    const std::size_t picture = s->texture()->decoded_bytes(), copy = cache.copy_bytes();
    ASSERT_GT(picture, 0u);
    ASSERT_GT(copy, picture) << "scaled up, the copy is the larger";
    EXPECT_EQ(cache.decoded_bytes(), picture + copy);

    // Both fit the budget only without the copy counted; the picture, used longest ago, goes.
    cache.set_budget(picture + copy - 1);
    EXPECT_EQ(pixels_apart(frame(), settled), 0);
    EXPECT_FALSE(s->texture()->decoded()) << "the picture goes first: the copy is drawn without it";
    EXPECT_TRUE(s->keeps_scaled_copy());
    EXPECT_EQ(pixels_apart(frame(), settled), 0) << "drawn from the copy alone";
    EXPECT_FALSE(s->texture()->decoded());

    // A budget too small for anything lets the copy go too; the frames after show the same.
    cache.set_budget(1);
    (void)frame();
    EXPECT_FALSE(s->keeps_scaled_copy());
    EXPECT_EQ(cache.decoded_bytes(), 0u);
    cache.set_budget(eng::TextureCache::kDefaultBudget);
    EXPECT_EQ(pixels_apart(settle(), settled), 0);
    EXPECT_TRUE(s->keeps_scaled_copy());

    // A copy goes with its node and stops counting.
    scene->remove_all_children();
    s.reset();
    engine.frame();
    EXPECT_EQ(cache.copy_bytes(), 0u);
}

}  // namespace
