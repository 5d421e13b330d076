// Bidi levels of the implicit rules and the visual order of a line, for the cases names and
// captions meet: Hebrew and Arabic letters, digits and their separators inside them, neutrals
// between the two directions.
#include <gtest/gtest.h>

#include "engine/graphics/bidi.h"
#include "engine/graphics/utf8.h"

namespace {

TEST(Bidi, LevelsFollowTheImplicitRules) {
    struct Case {
        const char* what;
        const char* text;
        std::uint8_t paragraph;
        std::vector<std::uint8_t> levels;
    };
    const Case cases[] = {
        {"Latin", "abc", 0, {0, 0, 0}},
        {"Hebrew", "אבג", 1, {1, 1, 1}},
        {"no strong letter: left to right", "12 !", 0, {0, 0, 0, 0}},
        {"a space between the two directions takes the paragraph's", "ab אב", 0, {0, 0, 0, 1, 1}},
        {"digits after Hebrew one level up", "אב 12", 1, {1, 1, 1, 2, 2}},
        {"digits after Arabic letters are Arabic numbers", "عد 12", 1, {1, 1, 1, 2, 2}},
        {"a comma between digits joins them", "אב 1,2", 1, {1, 1, 1, 2, 2, 2}},
        {"digits in Latin text are Latin", "ab 1,2", 0, {0, 0, 0, 0, 0, 0}},
        {"percent sign with its number, minus a neutral", "אב -5%", 1, {1, 1, 1, 1, 2, 2}},
        {"a mark takes its letter's level", "ab \xD7\x90\xD6\xB8", 0, {0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::BidiLevels got = eng::bidi_levels(eng::decode_utf8(c.text));
        EXPECT_EQ(got.paragraph, c.paragraph);
        EXPECT_EQ(got.levels, c.levels);
    }
}

TEST(Bidi, VisualOrderReversesRunsFromTheHighestLevelDown) {
    using Levels = std::vector<std::uint8_t>;
    EXPECT_EQ(eng::visual_order(Levels{0, 0, 0}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(eng::visual_order(Levels{0, 0, 1, 1, 0}), (std::vector<int>{0, 1, 3, 2, 4}));
    // A number inside right-to-left text keeps its own order.
    EXPECT_EQ(eng::visual_order(Levels{1, 1, 2, 2, 1}), (std::vector<int>{4, 2, 3, 1, 0}));
    EXPECT_TRUE(eng::visual_order(Levels{}).empty());
}

}  // namespace
