// The theme table: invariants every record keeps, the per-theme numbers, and the file names.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/room/theme_table.h"

namespace {

using room::CategoryKind;
using room::LayerShows;
using room::LevelLock;

// Checks the theme table directly, through FindTheme, AllThemes and the file name helpers, without
// building a room. Some tests compare single themes with numbers written here, others walk all
// records and check rules that hold across them: contiguous ids, one layer per category, six level
// locks. The later tests cover lookups that must find nothing and the rule that decides from the
// applied items whether the main garment is on.
struct Counts {
    int theme;
    const char* room_class;
    std::size_t dress, makeup, layers;
};

TEST(ThemeTable, CountsPerThemeAsTheRoomsHaveThem) {
    for (const Counts& c : {Counts{1, "IndianView", 6, 11, 20}, Counts{2, "CasualView", 6, 9, 18},
                            Counts{3, "GlamView", 7, 9, 19}, Counts{4, "BeachView", 5, 9, 17},
                            Counts{5, "WesternView", 6, 10, 20}}) {
        SCOPED_TRACE(c.room_class);
        const room::ThemeRecord* t = room::FindTheme(c.theme);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->theme_id, c.theme);
        EXPECT_EQ(t->room_class, c.room_class);
        EXPECT_EQ(t->dress.size(), c.dress);
        EXPECT_EQ(t->makeup.size(), c.makeup);
        EXPECT_EQ(t->layers.size(), c.layers);
        EXPECT_EQ(t->ads_at_entry, c.theme != 5) << "only the western room skips the ads request";
    }
    // Themes are numbered 1 to 5; 0 and 6 are the nearest numbers outside and must give null, not
    // a neighbouring record.
    EXPECT_EQ(room::FindTheme(0), nullptr);
    EXPECT_EQ(room::FindTheme(6), nullptr);
}

// Contiguous ids let a category's position in its strip be worked out from its id alone: with 11
// makeup categories theme 1 runs from 10 to 20, and id 20 sits at position 10.
TEST(ThemeTable, IdsRunContiguouslyOnEachSideAndEveryCategoryHasOneLayer) {
    for (const room::ThemeRecord& t : room::AllThemes()) {
        SCOPED_TRACE(t.room_class);
        for (std::size_t i = 0; i < t.dress.size(); ++i) EXPECT_EQ(t.dress[i].id, static_cast<int>(i));
        for (std::size_t i = 0; i < t.makeup.size(); ++i) EXPECT_EQ(t.makeup[i].id, room::kMakeupIdBase + static_cast<int>(i));
        // A multiset keeps repeats, so a category with two layers counts 2 below and fails, which
        // a plain set would hide.
        std::multiset<int> layered;
        int bodies = 0, faces = 0;
        for (const room::LayerRecord& l : t.layers) {
            if (l.shows == LayerShows::category) {
                layered.insert(l.category);
                EXPECT_NE(t.category(l.category), nullptr) << "layer of unknown id " << l.category;
            }
            bodies += l.shows == LayerShows::lower_body || l.shows == LayerShows::upper_body ||
                      l.shows == LayerShows::third_body;
            faces += l.shows == LayerShows::face;
        }
        for (const auto& side : {t.dress, t.makeup})
            for (const room::CategoryRecord& c : side) EXPECT_EQ(layered.count(c.id), 1u) << c.name;
        EXPECT_EQ(bodies, t.theme_id == 5 ? 3 : 2);
        EXPECT_EQ(faces, 1);
        // Every layer must be a category, a body slice or a face. For theme 5 that is 16 + 3 + 1 =
        // 20; a layer of some other kind would leave the sum short.
        EXPECT_EQ(layered.size() + static_cast<std::size_t>(bodies + faces), t.layers.size());
        // Positions on the side agree with the ids.
        for (const auto& side : {t.dress, t.makeup})
            for (std::size_t i = 0; i < side.size(); ++i) EXPECT_EQ(side[i].position(), static_cast<int>(i));
    }
}

TEST(ThemeTable, LevelLocksSitOnPurseShoesBlushNecklaceEarringEyeLash) {
    // Keyed by category name because the ids differ between themes.
    const std::pair<const char*, LevelLock> expected[] = {
        {"Purse", LevelLock::dress_0},    {"Shoes", LevelLock::dress_1},    {"Blush", LevelLock::makeup_0},
        {"Necklace", LevelLock::makeup_1}, {"Earring", LevelLock::makeup_2}, {"EyeLash", LevelLock::makeup_3}};
    for (const room::ThemeRecord& t : room::AllThemes()) {
        SCOPED_TRACE(t.room_class);
        int locked = 0;
        for (const auto& side : {t.dress, t.makeup})
            for (const room::CategoryRecord& c : side) {
                LevelLock want = LevelLock::none;
                for (const auto& [name, lock] : expected)
                    if (c.name == name) want = lock;
                EXPECT_EQ(c.level_lock, want) << c.name;
                locked += c.level_lock != LevelLock::none;
            }
        // Catches what the loop cannot: a renamed Purse without a lock would match the default of
        // none, but the count would drop to 5.
        EXPECT_EQ(locked, 6);
        EXPECT_EQ(t.category(0)->level_lock, LevelLock::none) << "no room locks its first category";
        EXPECT_EQ(t.category(10)->level_lock, LevelLock::none);
    }
}

TEST(ThemeTable, FileNames) {
    const room::ThemeRecord& indian = *room::FindTheme(1);
    const room::ThemeRecord& beach = *room::FindTheme(4);
    const room::ThemeRecord& western = *room::FindTheme(5);
    // Theme 1 spells this word with a small b, theme 3 with a capital one, so the name has to come
    // from each theme's own record.
    EXPECT_EQ(room::LayerFileName(indian, 12, 0), "I_M_Eyeball_0.png");
    EXPECT_EQ(room::LayerFileName(*room::FindTheme(3), 11, 0), "G_M_EyeBall_0.png");
    EXPECT_EQ(room::LayerFileName(beach, 0, 9), "B_D_Dress_9.png");
    EXPECT_EQ(room::LayerFileName(indian, 20, 10), "I_M_Tikka_10.png");
    // The slice is the second argument and the model the third, but the file name puts the model
    // first: slice 3 of model 2 is W_Body_2_3.png.
    EXPECT_EQ(room::BodyFileName(western, 3, 2), "W_Body_2_3.png");
    EXPECT_EQ(room::BodyFileName(beach, 1, 5), "B_Body_5_1.png");
    EXPECT_EQ(room::FaceFileName(indian, 4), "I_Face_4.png");
    // The western stack puts its third body slice right after the Bookey.
    const auto& layers = western.layers;
    const auto third = std::find_if(layers.begin(), layers.end(), [](const auto& l) { return l.shows == LayerShows::third_body; });
    ASSERT_NE(third, layers.end());
    EXPECT_EQ(room::LayerStartFile(western, *third, 1), "W_Body_1_3.png");
    EXPECT_EQ((third - 1)->category, 1) << "Bookey lies under the third slice";
}

TEST(ThemeTable, IdsAThemeLacksHaveNoEntry) {
    struct Absent {
        int theme, id;
    };
    // Mostly the first id past the end of a side, such as 5 in theme 4, whose dress ids stop at 4.
    // Id 9 falls in the gap between dress and makeup, and -1 and 40 lie outside both.
    for (const Absent& a : {Absent{4, 5}, Absent{2, 19}, Absent{3, 19}, Absent{5, 20}, Absent{1, 21}, Absent{1, -1},
                            Absent{1, 9}, Absent{4, 40}}) {
        const room::ThemeRecord& t = *room::FindTheme(a.theme);
        SCOPED_TRACE(testing::Message() << t.room_class << " id " << a.id);
        EXPECT_EQ(t.category(a.id), nullptr);
        EXPECT_EQ(t.layer_of(a.id), nullptr);
        EXPECT_EQ(room::LayerFileName(t, a.id, 1), "");
    }
    EXPECT_NE(room::FindTheme(1)->category(20), nullptr) << "Indian makeup runs to 20 (Tikka)";
}

// Theme 1 accepts either of its first two categories. In theme 2 the first alone is not enough but
// both together are, in theme 3 the second alone is not, and in theme 4 the first will do.
TEST(ThemeTable, MainGarmentRule) {
    struct Case {
        int theme;
        bool first, second, submits;
    };
    for (const Case& c : {Case{1, true, false, true}, Case{1, false, true, true}, Case{1, false, false, false},
                          Case{2, true, false, false}, Case{2, true, true, true}, Case{3, false, true, false},
                          Case{4, true, false, true}, Case{5, false, false, false}}) {
        // Indexed by category id and cleared for each case, so only ids 0 and 1 can influence the
        // result.
        bool row[40] = {};
        row[0] = c.first;
        row[1] = c.second;
        EXPECT_EQ(room::FindTheme(c.theme)->MainGarmentApplied(row), c.submits) << c.theme << c.first << c.second;
    }
}

}  // namespace
