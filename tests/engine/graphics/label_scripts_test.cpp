// Labels in any script, with the art pack's fonts: Devanagari and Arabic shaped by their
// fallback fonts, right-to-left runs in visual order, colour emoji, and what happens without
// the fallback fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/core/log.h"
#include "engine/graphics/font.h"
#include "engine/graphics/label.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/utf8.h"
#include "pack_fixture.h"

namespace {

using eng::Label;

struct LabelScripts : PackFixture {
    std::shared_ptr<Label> add(const std::string& text, float size = 30, const std::string& font = "Alfredo_Heavy.ttf") {
        auto l = Label::create(text, font, size);
        scene->add_child(l);
        return l;
    }
    static std::string font_file(const eng::FontFace* face) { return face->path().filename().string(); }
};

// The glyphs the font's character map gives each code point, one by one: text not shaped.
std::vector<unsigned> unshaped(const eng::FontFace& face, const std::string& text) {
    std::vector<unsigned> glyphs;
    for (char32_t c : eng::decode_utf8(text)) glyphs.push_back(static_cast<unsigned>(face.glyph_index(c)));
    return glyphs;
}

std::vector<unsigned> glyphs_of(const Label& l) {
    std::vector<unsigned> glyphs;
    for (const auto& g : l.shaped().glyphs) glyphs.push_back(g.index);
    return glyphs;
}

TEST_F(LabelScripts, DevanagariNamesDrawTheirConjunctsFromTheDevanagariFont) {
    struct Case {
        const char* text;
        int letters;  // what the shaped text draws as one: a syllable with its signs
    };
    const Case cases[] = {
        {"क्ष", 1},           // KA + VIRAMA + SSA: one conjunct
        {"प्रिया", 2},        // PRI (with its I sign drawn before the conjunct), YAA
        {"लक्ष्मी शर्मा", 6},  // LA, KSSMII, space, SHA, RMAA (reph)... as the font clusters them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto l = add(c.text);
        ASSERT_TRUE(l->font_loaded());
        ASSERT_FALSE(l->shaped().glyphs.empty());
        for (const auto& g : l->shaped().glyphs) {
            EXPECT_NE(g.index, 0u) << "a missing-glyph box";
            EXPECT_EQ(font_file(g.face), "NotoSansDevanagari-Bold.ttf");
        }
        const eng::FontFace& face = *l->shaped().glyphs.front().face;
        EXPECT_NE(glyphs_of(*l), unshaped(face, c.text)) << "the conjuncts are the font's, not the code points'";
        EXPECT_EQ(l->letter_count(), c.letters);
        EXPECT_GT(l->content_size().width, 0);
    }
}

// Letters in the text's order, listed as they are drawn from left to right.
std::vector<int> left_to_right(Label& l) {
    std::vector<int> order(static_cast<std::size_t>(l.letter_count()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return l.letter(a)->position().x < l.letter(b)->position().x; });
    return order;
}

TEST_F(LabelScripts, ArabicRunsRightToLeftAndMixedTextFollowsTheBidiRules) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<int> drawn;  // letter indices from left to right
    };
    // Each Arabic letter here is one letter of the shaped text (no ligature).
    const Case cases[] = {
        {"an Arabic name", "مريم", {3, 2, 1, 0}},
        {"two Arabic words: the first on the right", "نور مريم", {7, 6, 5, 4, 3, 2, 1, 0}},
        {"Latin then Arabic in a left-to-right line", "Al نور", {0, 1, 2, 5, 4, 3}},
        {"digits in Arabic text keep their order", "نور 12", {4, 5, 3, 2, 1, 0}},
        {"Latin inside Arabic stays left to right", "نور Al", {4, 5, 3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto l = add(c.text);
        ASSERT_EQ(l->letter_count(), static_cast<int>(c.drawn.size()));
        EXPECT_EQ(left_to_right(*l), c.drawn);
        for (const auto& g : l->shaped().glyphs) EXPECT_NE(g.index, 0u);
    }
    // The letters join: the shaped glyphs are the joining forms, not the isolated ones.
    auto joined = add("مريم");
    const eng::FontFace& arabic = *joined->shaped().glyphs.front().face;
    EXPECT_EQ(font_file(&arabic), "NotoSansArabic-Bold.ttf");
    std::vector<unsigned> isolated = unshaped(arabic, "مريم");
    std::reverse(isolated.begin(), isolated.end());  // drawn right to left
    EXPECT_NE(glyphs_of(*joined), isolated);
    // LAM with ALEF MAKSURA is one ligature: four code points, three letters.
    EXPECT_EQ(add("ليلى")->letter_count(), 3);
}

TEST_F(LabelScripts, WrappedRightToLeftTextStartsOnTheFirstLineAndShrinksLikeLatin) {
    auto l = add("نور مريم", 30);
    const float one_line = l->content_size().width;
    l->set_dimensions({one_line * 0.7f, 200});
    // The first word (letters 0-2) is on the upper line, the second below.
    EXPECT_GT(l->letter(0)->position().y, l->letter(4)->position().y);
    EXPECT_EQ(l->font_size_in_use(), 30.0f);
    for (int i = 0; i < l->letter_count(); ++i) {
        if (i == 3) continue;  // the space left at the break
        EXPECT_LE(l->letter(i)->position().x + l->letter(i)->content_size().width / 2, one_line * 0.7f + 1e-3f);
    }
    // A long Hindi name in the hub's name box (182 x 50) shrinks until it fits.
    auto name = add("प्रियंका चोपड़ा जोनास", 30);
    name->set_dimensions({182, 50});
    name->set_horizontal_alignment(eng::TextHAlign::center);
    EXPECT_LT(name->font_size_in_use(), 30.0f);
    EXPECT_GT(name->font_size_in_use(), 10.0f);
    auto free = add(name->text(), name->font_size_in_use());
    EXPECT_LE(free->content_size().height, 50 + 1e-3f);
}

TEST_F(LabelScripts, EmojiDrawInColourAndFadeWithTheLabel) {
    engine.set_design_resolution({80, 80}, eng::ResolutionPolicy::exact_fit);
    scene->set_content_size({80, 80});
    auto l = add("\xF0\x9F\x92\x96", 40);  // SPARKLING HEART
    l->set_position(40, 40);
    ASSERT_EQ(l->letter_count(), 1);
    EXPECT_EQ(font_file(l->shaped().glyphs.front().face), "NotoColorEmoji.ttf");
    // Drawn in white text, the heart keeps its pink: red well above green somewhere.
    const auto pinkest = [&] {
        const eng::Bitmap b = eng::render_scene(engine, 80, 80);
        int best = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) best = std::max(best, b.pixel(x, y).r - b.pixel(x, y).g);
        return best;
    };
    const int full = pinkest();
    EXPECT_GT(full, 80);
    l->set_opacity(100);
    const int faded = pinkest();
    EXPECT_GT(faded, 10);
    EXPECT_LT(faded, full * 0.6);
    // Outline, shadow and bold leave the colour glyph as it is.
    l->set_opacity(255);
    l->enable_outline({0, 0, 255, 255}, 2);
    l->enable_bold();
    EXPECT_NEAR(pinkest(), full, 3);
}

TEST(LabelScriptsWithoutFallbacks, OtherScriptsDrawBoxesAndOneLogLineSaysWhy) {
    // Only the label's own font on the search path.
    const auto dir = eng::testing::fresh_temp_dir("gfx-no-fallbacks");
    std::filesystem::copy_file(kArtPack / "arial.ttf", dir / "arial.ttf");
    auto files = std::make_shared<eng::FileSystem>(dir / "writable");
    files->append_search_path(dir);
    eng::Services services;
    services.files = files;
    eng::Engine engine(services);
    auto scene = eng::Scene::create();
    engine.run_with_scene(scene);
    eng::LogCapture log;
    auto hindi = Label::create("क्ष", "arial.ttf", 30);
    auto arabic = Label::create("مريم", "arial.ttf", 30);  // the label's own font has Arabic
    scene->add_child(hindi);
    scene->add_child(arabic);
    (void)eng::render_scene(engine, 64, 64);
    EXPECT_TRUE(log.contains("fallback font \"NotoSansDevanagari-Regular.ttf\" not found"));
    const auto& boxes = hindi->shaped().glyphs;
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const auto& g) { return g.index == 0; }));
    for (const auto& g : arabic->shaped().glyphs) EXPECT_NE(g.index, 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
