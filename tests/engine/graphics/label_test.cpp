// Labels: real font metrics, wrapping and shrink-to-fit boxes, per-letter nodes, a missing font.
#include <gtest/gtest.h>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/font.h"
#include "engine/graphics/label.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/utf8.h"
#include "pack_fixture.h"

namespace {

using eng::Label;

struct LabelTest : PackFixture {
    // The label joins the scene at once, so the scene holds it too and its letters' actions
    // advance when the engine steps.
    std::shared_ptr<Label> add(const std::string& text, float size, const std::string& font = "arial.ttf") {
        auto l = Label::create(text, font, size);
        scene->add_child(l);
        return l;
    }
};

TEST_F(LabelTest, BoxlessSizeComesFromTheFontFileAndScalesWithThePointSize) {
    // "arial.ttf" in the pack is DejaVu Sans: 2048 units per em, digit advance 1303,
    // ascender 1901, descender -483.
    auto l = add("00", 20);
    // Two digits at 20 points are 2 * 1303 * 20 / 2048 = 25.45 wide. The descender is negative, so
    // its size adds to the ascender: 2384 * 20 / 2048 = 23.28 high.
    EXPECT_NEAR(l->content_size().width, 2 * 1303 * 20 / 2048.0, 1e-3);
    EXPECT_NEAR(l->content_size().height, (1901 + 483) * 20 / 2048.0, 1e-3);
    auto big = add("00", 40);
    EXPECT_NEAR(big->content_size().width, 2 * l->content_size().width, 1e-3);
    EXPECT_EQ(l->font_size_in_use(), 20.0f);
    EXPECT_EQ(l->describe(), "00");
    EXPECT_STREQ(l->kind(), "Label");
}

TEST_F(LabelTest, LineBreaksAndLineSpacingStackLines) {
    auto one = add("No Thanks", 30);
    auto two = add("No\nThanks", 30);
    const float lh = one->content_size().height;
    // Line height depends on the font and not on the letters, so two lines are exactly twice as
    // high as one. The width is that of the widest line, here "Thanks".
    EXPECT_FLOAT_EQ(two->content_size().height, 2 * lh);
    EXPECT_LT(two->content_size().width, one->content_size().width);
    two->set_line_spacing(10);
    // Spacing goes between lines, not after each one, so two lines gain it once.
    EXPECT_FLOAT_EQ(two->content_size().height, 2 * lh + 10);
}

// Each row is checked from both sides: the text at the size in use must fit the box, and where the
// font shrank, a slightly larger size must not.
TEST_F(LabelTest, BoxKeepsItsSizeAndShrinksTheFontUntilTheTextFits) {
    struct Case {
        const char* text;
        float size;
        eng::Size box;
        bool shrinks;
    };
    const Case cases[] = {
        {"Indonesia", 50, {270, 50}, true},      // too wide
        {"12", 30, {100, 30}, true},             // too tall only (line height > 30)
        {"7", 20, {100, 30}, false},             // fits as it is
        {"Line one\nLine two", 60, {220, 100}, true},  // two lines too tall
        {"", 30, {50, 35}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto l = add(c.text, c.size);
        l->set_dimensions(c.box);
        l->set_horizontal_alignment(eng::TextHAlign::center);
        l->set_vertical_alignment(eng::TextVAlign::center);
        EXPECT_EQ(l->content_size(), c.box);
        // For "12" at 30 the line is 2384 * 30 / 2048 = 34.9 points high, so the 30-point box
        // forces a shrink. For "7" at 20 it is 23.3 and the size stays.
        EXPECT_EQ(l->font_size_in_use() < c.size, c.shrinks);
        // The same text without a box, at the size in use, fits the box.
        auto free = add(c.text, l->font_size_in_use());
        EXPECT_LE(free->content_size().width, c.box.width + 1e-3f);
        EXPECT_LE(free->content_size().height, c.box.height + 1e-3f);
        if (c.shrinks) {  // and it is not much smaller than needed
            // This label has no box, so its content size is the true extent of the text. Five
            // percent more must overflow in at least one direction; rows that kept their size are
            // left out because the box did not limit them.
            auto bigger = add(c.text, l->font_size_in_use() * 1.05f);
            EXPECT_TRUE(bigger->content_size().width > c.box.width || bigger->content_size().height > c.box.height);
        }
    }
}

// The text of each laid-out line (a line starts where a letter's baseline drops), without the
// spaces a break left at its end.
std::vector<std::string> lines_of(Label& l) {
    std::vector<std::string> lines;
    std::u32string text = eng::decode_utf8(l.text());
    // A line break has no letter node, so it is dropped to make text[i] and letter(i) the same
    // character. "11\n22 33" becomes "1122 33", and letter 2 sits lower and opens the second line.
    std::erase(text, U'\n');
    float y = 0;
    for (int i = 0; i < l.letter_count(); ++i) {
        const float letter_y = l.letter(i)->position().y;
        // The y axis points up, so a smaller y is a lower line. The margin of 1e-3 keeps rounding
        // within one line from splitting it.
        if (i == 0 || letter_y < y - 1e-3f) lines.emplace_back();
        y = letter_y;
        eng::append_utf8(lines.back(), text[static_cast<std::size_t>(i)]);
    }
    // Only spaces at the end are trimmed. A space carried over to the start of the next line would
    // stay and fail the comparison.
    for (auto& line : lines)
        while (!line.empty() && line.back() == ' ') line.pop_back();
    return lines;
}

TEST_F(LabelTest, BoxWrapsAtSpacesAndLineBreaksAndShrinksOnlyWhenStillTooTall) {
    // "arial.ttf": digits 0.636 em, space 0.318 em; at size 20 "11 22" is 57.2 wide.
    struct Case {
        const char* what;
        const char* text;
        float size;
        eng::Size box;
        std::vector<std::string> lines;
        bool shrinks;
    };
    // At size 20 a digit is 12.7 wide, so four take 50.9 and five take 63.6: "1234567" breaks
    // after the fourth in a 60-point box. In the row that shrinks and wraps again, two lines need
    // 46.6 of 30 points. They fit at about 12.9, where "11 22 33" is only 57.4 wide and three
    // numbers share the first line.
    const Case cases[] = {
        {"fits on one line", "11 22", 20, {60, 30}, {"11 22"}, false},
        {"wraps at spaces", "11 22 33 44", 20, {60, 100}, {"11 22", "33 44"}, false},
        {"several spaces at a break", "11 22   33", 20, {60, 100}, {"11 22", "33"}, false},
        {"explicit line break", "11\n22 33", 20, {60, 100}, {"11", "22 33"}, false},
        {"a word wider than the box breaks inside itself", "1234567 8", 20, {60, 100}, {"1234", "567 8"}, false},
        {"multibyte text wraps like its ASCII twin", "éééé ééé é", 20, {60, 100}, {"éééé", "ééé é"}, false},
        {"multibyte word breaks between code points", "ééééééé", 20, {60, 100}, {"éééé", "ééé"}, false},
        {"too tall wrapped: shrunk, then wrapped again", "11 22 33 44", 20, {60, 30}, {"11 22 33", "44"}, true},
        {"a glyph wider than the box shrinks", "W", 100, {20, 300}, {"W"}, true},
    };
    // Equal widths show that the two-byte letter is measured as one glyph. The accented rows below
    // rest on that, so a failure ends the test here.
    ASSERT_NEAR(add("e", 20)->content_size().width, add("\u00e9", 20)->content_size().width, 1e-3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto l = add(c.text, c.size);
        l->set_dimensions(c.box);
        EXPECT_EQ(lines_of(*l), c.lines);
        EXPECT_EQ(l->font_size_in_use() < c.size, c.shrinks);
        EXPECT_EQ(l->content_size(), c.box);
        // Every letter but the spaces left at a break ends inside the box.
        const std::u32string text = eng::decode_utf8(l->text());
        // Counts letter nodes, not code points: a line break has no node and must not advance it,
        // while a space has one and must, even though its position is not checked.
        int i = 0;
        for (char32_t cp : text) {
            if (cp == U'\n') continue;
            const eng::Node* letter = l->letter(i++);
            if (cp == U' ') continue;
            // A letter's position is its centre, so half its width is added to reach the right
            // edge.
            EXPECT_LE(letter->position().x + letter->content_size().width / 2, c.box.width + 1e-3f);
        }
    }
}

TEST_F(LabelTest, LongSentenceInABoxWrapsInsteadOfShrinkingToOneLine) {
    // A dialog's notice: unwrapped it shrank to about 14 points on one line.
    auto l = add("The model isn't fully dressed, Complete styling her to proceed!", 50, "Alfredo_Heavy.ttf");
    l->set_line_spacing(10);
    l->set_horizontal_alignment(eng::TextHAlign::center);
    l->set_dimensions({500, 160});
    const auto lines = lines_of(*l);
    EXPECT_GE(lines.size(), 3u);
    // The bounds tell wrapping from its two alternatives: a single shrunken line would fall far
    // below 30, and 50 would mean that the box was not applied.
    EXPECT_GT(l->font_size_in_use(), 30.0f);
    EXPECT_LT(l->font_size_in_use(), 50.0f);
    // Each line fits the box and is centred in it.
    for (int i = 0; i < l->letter_count(); ++i) {
        const eng::Node* letter = l->letter(i);
        EXPECT_GE(letter->position().x, 0.0f);
        EXPECT_LE(letter->position().y, 160.0f);
        EXPECT_GE(letter->position().y, 0.0f);
    }
    // A slightly larger size would not fit: the shrink stops near the largest size that does.
    auto bigger = add(l->text(), l->font_size_in_use() * 1.02f, "Alfredo_Heavy.ttf");
    // Line spacing and box both enter the fit, so they must match the first label's. Ending below
    // the requested size shows that two percent more does not fit.
    bigger->set_line_spacing(10);
    bigger->set_dimensions({500, 160});
    EXPECT_LT(bigger->font_size_in_use(), l->font_size_in_use() * 1.02f);
    // Without wrapping the same box only shrinks, to one line.
    l->set_wrap(false);
    // Turning wrapping off must redo the fit for the box already set. The whole sentence then has
    // to fit 500 points on one line, so width limits the size instead of height.
    EXPECT_EQ(lines_of(*l).size(), 1u);
    EXPECT_LT(l->font_size_in_use(), 20.0f);
}

TEST_F(LabelTest, CreatedLeftAndTopAlignedSoBoxedTextHangsFromTheTopLeftCorner) {
    auto l = add("Hi", 30);
    EXPECT_EQ(l->horizontal_alignment(), eng::TextHAlign::left);
    EXPECT_EQ(l->vertical_alignment(), eng::TextVAlign::top);
    // Taken before the box is set, because afterwards the content size is the box and no longer
    // the height of a line.
    const eng::Size line = l->content_size();
    l->set_dimensions({300, 200});
    const eng::Node* first = l->letter(0);
    EXPECT_NEAR(first->position().x, first->content_size().width / 2, 1e-3);
    // Positions are measured from the bottom left corner, so the first line's centre lies half a
    // line below the top edge at 200.
    EXPECT_NEAR(first->position().y, 200 - line.height / 2, 1e-3);
}

// The fit must start again from the requested 30 points on each text change, not from the last
// result. "1" is limited by height to about 25.8, ten digits by width to about 14.9, and going
// back to "1" must return exactly the first value.
TEST_F(LabelTest, ShrinkFollowsTextChanges) {
    auto l = add("1", 30);
    l->set_dimensions({95, 30});
    const float small_text = l->font_size_in_use();
    l->set_text("1234567890");
    EXPECT_LT(l->font_size_in_use(), small_text);
    l->set_text("1");
    EXPECT_EQ(l->font_size_in_use(), small_text);
    EXPECT_EQ(l->content_size(), (eng::Size{95, 30}));
}

// Measuring uses the letters alone. If outline, shadow or bold counted towards the size, the
// styled label would report a larger one, or shrink further in the same box.
TEST_F(LabelTest, OutlineShadowAndBoldLeaveTheBoxAlone) {
    auto plain = add("Collect", 40, "Alfredo_Heavy.ttf");
    auto styled = add("Collect", 40, "Alfredo_Heavy.ttf");
    styled->enable_outline({0, 0, 0, 255}, 2);
    styled->enable_shadow({128, 0, 0, 255}, {0, -2}, 50);
    styled->enable_bold();
    EXPECT_EQ(styled->content_size(), plain->content_size());
    plain->set_dimensions({120, 40});
    styled->set_dimensions({120, 40});
    EXPECT_EQ(styled->font_size_in_use(), plain->font_size_in_use());
}

TEST_F(LabelTest, EveryFontOfThePackLoads) {
    for (const char* font : {"Alfredo_Heavy.ttf", "ArialRoundedMTStd-ExtraBold.otf", "arial.ttf",
                             "Latinotype - Market MediumDEMO.otf"}) {
        auto l = add("Paris", 30, font);
        EXPECT_TRUE(l->font_loaded()) << font;
        // A width above zero shows that glyph metrics were read, beyond the file merely being
        // accepted.
        EXPECT_GT(l->content_size().width, 0) << font;
    }
}

TEST_F(LabelTest, LetterNodesCountDrawnCodePointsAndAnimateOneByOne) {
    auto l = add("Ré a\nb", 30);  // a two-byte letter, a space and a line break
    // R, é, the space, a and b make five: é counts once despite its two bytes, and the line break
    // not at all. Valid indexes are therefore 0 to 4, and those on either side give null.
    ASSERT_EQ(l->letter_count(), 5);
    EXPECT_EQ(l->letter(-1), nullptr);
    EXPECT_EQ(l->letter(5), nullptr);
    eng::Node* first = l->letter(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), l.get());
    EXPECT_EQ(l->letter(0), first);  // made once
    // Letters of a line run left to right inside the label's box; the second line is lower.
    EXPECT_LT(l->letter(0)->position().x, l->letter(1)->position().x);
    EXPECT_GT(l->letter(1)->position().y, l->letter(4)->position().y);
    for (int i = 0; i < l->letter_count(); ++i) {
        const auto p = l->letter(i)->position();
        EXPECT_TRUE(eng::Rect(0, 0, l->content_size().width, l->content_size().height).contains(p)) << i;
    }
    // The hub's name entrance: letters at vertical scale 0 grow back one after another.
    for (int i = 0; i < l->letter_count(); ++i) {
        l->letter(i)->set_scale_y(0);
        // Letter i waits 0.5 + 0.08 * i seconds, then grows for 0.2. Letter 0 is done at 0.7 and
        // letter 4 runs from 0.82 to 1.02, so at 0.75 the first is full and the last untouched,
        // and at 1.25 the last is full too.
        l->letter(i)->run_action(eng::act::seq(eng::act::delay(0.5f + 0.08f * i), eng::act::scale_to(0.2f, 1.0f)));
    }
    engine.step_seconds(0.75);
    EXPECT_FLOAT_EQ(l->letter(0)->scale_y(), 1.0f);
    EXPECT_FLOAT_EQ(l->letter(4)->scale_y(), 0.0f);
    engine.step_seconds(0.5);
    EXPECT_FLOAT_EQ(l->letter(4)->scale_y(), 1.0f);
}

TEST_F(LabelTest, ScaledDownLetterStopsDrawingItsGlyph) {
    engine.set_design_resolution({200, 100}, eng::ResolutionPolicy::exact_fit);
    auto l = add("WW", 60);
    l->set_text_color({255, 255, 255, 255});
    l->set_position(100, 50);
    // Counts bright pixels in the columns from from_x up to but not including to_x. Each call
    // renders a new frame, so it sees changes made since the last one.
    auto ink = [&](int from_x, int to_x) {
        const eng::Bitmap frame = eng::render_scene(engine, 200, 100);
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = from_x; x < to_x; ++x) n += frame.pixel(x, y).r > 128;
        return n;
    };
    // The label is centred on x = 100, so this is its left edge plus a quarter of its width: the
    // middle of the first W. Everything to the left is ink of that letter alone.
    const int left_half = static_cast<int>(100 - l->content_size().width / 2 + l->content_size().width / 4);
    const int before = ink(0, left_half);
    EXPECT_GT(before, 50);
    EXPECT_GT(ink(left_half, 200), 50);
    l->letter(0)->set_scale(0);
    EXPECT_LT(ink(0, left_half), before / 10);
    // The second W lies wholly in this range and must still draw, though its neighbour has gone.
    EXPECT_GT(ink(left_half, 200), 50);
}

TEST_F(LabelTest, MissingFontKeepsTheTextDrawsNothingAndLogsOnce) {
    // The capture has to exist before the label does, since the font is looked up while the label
    // is being made.
    eng::LogCapture log;
    auto l = add("Play", 30, "NoSuchFont.ttf");
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(l->kind(), "Label");
    EXPECT_EQ(l->text(), "Play");
    EXPECT_EQ(l->content_size(), (eng::Size{}));
    // Letters are counted from the text and sizes come from the font, so four letters and an empty
    // size go together here.
    EXPECT_EQ(l->letter_count(), 4);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("NoSuchFont.ttf"));
    l->set_text("Again");
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(LabelTest, FontFileThatIsNoFontCountsAsMissing) {
    // The file can be found, so this reaches the step where its contents are rejected, unlike a
    // name that does not exist.
    write_text("broken.ttf", "not a font");
    eng::LogCapture log;
    auto l = add("x", 30, "broken.ttf");
    EXPECT_FALSE(l->font_loaded());
    EXPECT_EQ(l->content_size(), (eng::Size{}));
    EXPECT_TRUE(log.contains("broken.ttf"));
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(eng::decode_utf8("a\xC3\xA9"), std::u32string(U"a\u00E9"));
    // The literal is split because b is a hex digit and would otherwise become part of the \xFF
    // escape.
    EXPECT_EQ(eng::decode_utf8("\xFF" "b"), std::u32string(U"\uFFFDb"));
    // Each undecodable byte gives its own replacement: the cut sequence has two bytes left, hence
    // two of them.
    EXPECT_EQ(eng::decode_utf8("c\xE2\x82"), std::u32string(U"c\uFFFD\uFFFD"));
    EXPECT_EQ(eng::decode_utf8("\xC0\xAF"), std::u32string(U"\uFFFD\uFFFD"));      // overlong '/'
    EXPECT_EQ(eng::decode_utf8("\xED\xA0\x80"), std::u32string(U"\uFFFD\uFFFD\uFFFD"));  // surrogate
    std::string out;
    // One code point for each encoded length, from one byte to four, so every branch of the
    // encoding makes the round trip.
    for (char32_t cp : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}) eng::append_utf8(out, cp);
    EXPECT_EQ(eng::decode_utf8(out), std::u32string(U"a\u00E9\u20AC\U0001F600"));
}

}  // namespace
