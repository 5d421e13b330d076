/*
 * Opens the profile layer on the hub, works it by taps and keyboard input, and compares what it
 * shows with what reaches the store. Store keys are written before the layer is opened, and the
 * labels, picture and name box are read afterwards. A typed name counts only on return; a cancel
 * must leave the stored one alone. The name box shows a known name as its placeholder while its
 * text is empty, so both are checked separately.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/widgets/edit_box.h"
#include "game/screens/avtar_screen.h"
#include "game/screens/profile_screen.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "tests/game/screens/hub_screens_fixture.h"

namespace {

// The store belongs to the fixture object, so each test begins without saved names or totals,
// while a later to_hub() within a test keeps them.
class ProfileScreenTest : public HubScreensTest {
protected:
    ProfileScreenTest() { to_hub(); }
    // Gives nullptr when the layer did not open, so callers assert on it before use. With several
    // profiles on the hub it would return the newest.
    ProfileScreen* open_profile() {
        auto* profile = open<ProfileScreen>("ProfileScreen");
        run(1.7);  // the entrance has ended
        return profile;
    }
    // Looked up on each call because to_hub() replaces the engine; a kept reference would dangle
    // after a restart.
    eng::EditKeyboard& keyboard() { return eng::EditKeyboard::of(engine()); }
};

TEST_F(ProfileScreenTest, ANewPlayerSeesTheFirstInstallNameAndNoTotals) {
    auto* profile = open_profile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->NameBox()->text(), "");
    EXPECT_EQ(profile->NameBox()->placeholder(), "Player8862");
    EXPECT_EQ(profile->GamesValue()->text(), "0");
    EXPECT_EQ(profile->WinsValue()->text(), "0");
    EXPECT_EQ(profile->HighScoreValue()->text(), "0");
    EXPECT_EQ(profile->AvtarPicture()->file(), "Avtar_Icon1.png");
}

TEST_F(ProfileScreenTest, StoredValuesShowAndADamagedAvatarNumberShowsTheFirstPicture) {
    setUDint("UDTotalGames", 12);
    setUDint("UDTotalWin", 7);
    setUDint("UDHighScore", 930);
    setUDint("UDPlayerAvtar", 4);
    auto* profile = open_profile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GamesValue()->text(), "12");
    EXPECT_EQ(profile->WinsValue()->text(), "7");
    EXPECT_EQ(profile->HighScoreValue()->text(), "930");
    EXPECT_EQ(profile->AvtarPicture()->file(), "Avtar_Icon4.png");
    // The old layer goes first, so the second opening is the only profile on the hub.
    profile->remove_from_parent();

    setUDint("UDPlayerAvtar", 99);  // edited or corrupt
    profile = open_profile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->AvtarPicture()->file(), "Avtar_Icon1.png");
}

// `n` counts copies of `s`, not letters: five copies of a six code point word make 30 code points.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct Entry {
    const char* what;
    std::string typed;
    std::string stored;  // "UDPlayerName" and PlayerName after return
};

// Typed through the keyboard, returned; the name survives a restart.
TEST_F(ProfileScreenTest, TheNameEntryStoresWholeCleanNames) {
    // The bytes are UTF-8 for é, É and U+FFFD. Capitalising therefore has to work beyond ASCII: 30
    // é are stored as one É and 22 é, 23 code points in 46 bytes.
    const std::string e_acute = "\xC3\xA9", E_acute = "\xC3\x89", replacement = "\xEF\xBF\xBD";
    const std::string priya = "प्रिया";  // six code points: PA VIRAMA RA I-SIGN YA AA-SIGN
    // The Hindi row keeps 3 x 6 + 5 = 23 code points, so the last word loses only its final vowel
    // sign. In the malformed row each bad byte gives its own replacement character; its literal is
    // split because "cd" would otherwise be read as more hex digits of the escape.
    for (const Entry& row : {
             Entry{"a new name, words capitalised", "anna maria", "Anna Maria"},
             Entry{"23 code points of two bytes, never cut inside one", Repeat(e_acute, 30), E_acute + Repeat(e_acute, 22)},
             Entry{"a Hindi name: 23 code points, signs and viramas counted", Repeat(priya, 5), Repeat(priya, 3) + "प्रिय"},
             Entry{"malformed bytes are replaced", "ab\xFF\xFE" "cd", "Ab" + replacement + replacement + "cd"},
             Entry{"a truncated sequence at the end", "zo\xC3", "Zo" + replacement},
             Entry{"format characters are only text", "%n%s%x", "%n%s%x"},
         }) {
        SCOPED_TRACE(row.what);
        // Made anew for each row, so the name line looked for below cannot come from an earlier
        // row.
        eng::LogCapture log;
        auto* profile = open_profile();
        ASSERT_NE(profile, nullptr);
        tap_node(*profile->NameEditIcon());
        ASSERT_TRUE(profile->NameBox()->editing());
        EXPECT_EQ(profile->NameBox()->placeholder(), "") << "the hint is cleared";
        ASSERT_TRUE(keyboard().type(row.typed));
        ASSERT_TRUE(keyboard().press_return());
        EXPECT_EQ(getUDstring("UDPlayerName"), row.stored);
        EXPECT_EQ(PlayerName, row.stored);
        EXPECT_TRUE(log.contains("Name=" + row.stored));
        // Glyph index 0 is a font's missing-glyph entry, so a nonzero index means a font had the
        // character.
        for (const auto& glyph : profile->NameBox()->text_label()->shaped().glyphs)
            EXPECT_NE(glyph.index, 0u) << "the box draws a missing-glyph box";

        // The restart destroys the app and its layers, so `profile` must not be used until it is
        // assigned again below.
        to_hub();
        EXPECT_EQ(PlayerName, row.stored);
        profile = open_profile();
        EXPECT_EQ(profile->NameBox()->placeholder(), row.stored);
    }
}

// The box itself takes at most 23 letters: at 22 and 23 it takes the next one, from 23 on none.
TEST_F(ProfileScreenTest, TheNameBoxTakesTwentyThreeLettersAndNoMore) {
    struct Row {
        int typed, kept;
    };
    for (const Row& row : {Row{22, 22}, Row{23, 23}, Row{24, 23}, Row{30, 23}}) {
        SCOPED_TRACE(row.typed);
        auto* profile = open_profile();
        ASSERT_NE(profile, nullptr);
        tap_node(*profile->NameEditIcon());
        ASSERT_TRUE(profile->NameBox()->editing());
        // One letter per call, so the limit is met by a box that is already full. The result is
        // dropped because letters past the 23rd are expected not to be taken.
        for (int i = 0; i < row.typed; ++i) (void)keyboard().type(std::string(1, static_cast<char>('a' + i % 26)));
        EXPECT_EQ(profile->NameBox()->text().size(), static_cast<std::size_t>(row.kept)) << profile->NameBox()->text();
        ASSERT_TRUE(keyboard().press_return());
        EXPECT_EQ(getUDstring("UDPlayerName").size(), static_cast<std::size_t>(row.kept));
        EXPECT_EQ(getUDstring("UDPlayerName").substr(0, 3), "Abc");
        profile->remove_from_parent();
    }
}

// Typing and erasing one letter makes this a real edit that ends empty. Store and hint then
// differ: "Zoe" stays stored while the box hints the install name.
TEST_F(ProfileScreenTest, AnEmptyReturnKeepsTheStoredNameAndHintsTheFirstInstallName) {
    setUDstring("UDPlayerName", "Zoe");
    auto* profile = open_profile();
    ASSERT_NE(profile, nullptr);
    tap_node(*profile->NameBox());  // the box's own tap opens the keyboard too
    ASSERT_TRUE(profile->NameBox()->editing());
    ASSERT_TRUE(keyboard().type("x"));
    ASSERT_TRUE(keyboard().backspace());
    ASSERT_TRUE(keyboard().press_return());
    EXPECT_EQ(getUDstring("UDPlayerName"), "Zoe");
    EXPECT_EQ(profile->NameBox()->placeholder(), "Player8862");
}

TEST_F(ProfileScreenTest, AnEntryGivenUpShowsTheStoredNameAgain) {
    // The host's cancel key: Escape on the desktop and headless, the phone's cancel key. Once
    // on a fresh entry, once after a name was returned and then edited again.
    setUDstring("UDPlayerName", "Zoe");
    auto* profile = open_profile();
    ASSERT_NE(profile, nullptr);
    eng::EditBox& box = *profile->NameBox();
    struct Round {
        const char* stored;
        const char* typed;  // what the box shows before the cancel
    };
    // In the first round the box starts empty, so "lena" shows as "Lena". In the second it still
    // holds the returned "Mia", so the same input is appended, giving "Mialena" with a small l
    // inside the word.
    for (const Round& round : {Round{"Zoe", "Lena"}, Round{"Mia", "Mialena"}}) {
        SCOPED_TRACE(round.stored);
        tap_node(box);
        ASSERT_TRUE(box.editing());
        app_->on_text_input("lena");
        ASSERT_EQ(box.describe(), round.typed);
        app_->on_text_key(eng::HostTextKey::cancel);
        EXPECT_FALSE(box.editing());
        EXPECT_EQ(getUDstring("UDPlayerName"), round.stored);
        EXPECT_EQ(box.text(), "");
        EXPECT_EQ(box.placeholder(), round.stored);
        EXPECT_EQ(box.describe(), round.stored) << "the box shows the stored name, not the typed text";

        tap_node(box);  // a name returned for the second round
        // The cancel emptied the box, so this gives "Mia" and not an addition to the earlier text.
        app_->on_text_input("mia");
        app_->on_text_key(eng::HostTextKey::done);
        ASSERT_EQ(getUDstring("UDPlayerName"), "Mia");
        ASSERT_EQ(box.describe(), "Mia");
    }
}

TEST_F(ProfileScreenTest, TheAvatarIconOpensTheChoiceOnTheProfileAndCloseRemovesIt) {
    auto* profile = open_profile();
    ASSERT_NE(profile, nullptr);
    tap_node(*profile->AvtarEditIcon());
    // Had this tap counted, the profile would be gone by 0.5 s, as the close at the end of the
    // test shows; the check that it is still the hub's newest profile relies on that.
    tap_node(*profile->CloseButton());  // the icon's lock holds it
    run(0.3);
    EXPECT_EQ(newest_child<AvtarScreen>(profile), nullptr);
    run(0.2);
    auto* choice = newest_child<AvtarScreen>(profile);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->local_z(), 100);
    EXPECT_EQ(newest_child<ProfileScreen>(root()), profile);

    // Removed directly, so the following tap tests the profile's own close button, and also that
    // the icon's lock has ended.
    choice->remove_from_parent();
    tap_node(*profile->CloseButton());
    run(0.3);
    EXPECT_EQ(newest_child<ProfileScreen>(root()), profile);
    run(0.2);
    EXPECT_EQ(newest_child<ProfileScreen>(root()), nullptr);
}

}  // namespace
