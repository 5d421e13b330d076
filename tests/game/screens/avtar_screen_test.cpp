/*
 * Checks which avatars a player's level opens on the avatar screen and how a choice is kept. Each
 * test starts in the hub, sets WhichLevel before opening the screen, and then reads the result
 * from the buttons, the frames and the stored number. Buttons count from 0 while avatars count
 * from 1, so button 11 chooses avatar 12.
 */
#include <gtest/gtest.h>

#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "game/screens/avtar_screen.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "tests/game/screens/hub_screens_fixture.h"

namespace {

class AvtarScreenTest : public HubScreensTest {
protected:
    AvtarScreenTest() { to_hub(); }
    AvtarScreen* open_screen() {
        auto* screen = open<AvtarScreen>("AvtarScreen");
        run(2.0);  // the entrance and the glide to the top have ended
        return screen;
    }
    static int open_count(const AvtarScreen& screen) {
        int n = 0;
        for (int i = 0; i < AvtarScreen::kAvtars; ++i) n += screen.AvtarButton(i)->enabled() ? 1 : 0;
        return n;
    }
    // Adds up the numbers of all visible frames, so the result is an avatar's number when exactly
    // one is framed and 0 when none is.
    static int framed(const AvtarScreen& screen) {
        int shown = 0;
        for (int i = 0; i < AvtarScreen::kAvtars; ++i) shown += screen.AvtarFrame(i)->visible() ? i + 1 : 0;
        return shown;
    }
    // Shows the grid's last row, as a drag to its bottom does.
    static void to_bottom(AvtarScreen& screen) { screen.Grid()->set_content_offset({0, 0}); }
};

struct ByLevel {
    int level;
    int open;
    const char* next_unlock;
};

TEST_F(AvtarScreenTest, TheLevelOpensAvatarsAndNamesTheNextUnlock) {
    // The levels lie on both sides of a threshold: 14 and 15, 139 and 140. From 140 on all twelve
    // avatars are open and the label shows 1.
    for (const ByLevel& row : {ByLevel{1, 1, "Next Avtar unlock at 15"}, ByLevel{14, 1, "Next Avtar unlock at 15"},
                               ByLevel{15, 2, "Next Avtar unlock at 26"}, ByLevel{139, 11, "Next Avtar unlock at 140"},
                               ByLevel{140, 12, "Next Avtar unlock at 1"}, ByLevel{500, 12, "Next Avtar unlock at 1"}}) {
        WhichLevel = row.level;
        auto* screen = open_screen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(open_count(*screen), row.open) << "level " << row.level;
        EXPECT_EQ(screen->NextUnlockLabel()->text(), row.next_unlock) << "level " << row.level;
        const int last_open = row.open - 1;
        // With two avatars open, button 1 shows Avtar_Icon2.png and button 2, the first locked
        // one, shows the closed box.
        EXPECT_EQ(screen->AvtarButton(last_open)->normal_file(), StoreKey("Avtar_Icon%d.png", row.open));
        if (row.open < AvtarScreen::kAvtars) {
            EXPECT_EQ(screen->AvtarButton(row.open)->normal_file(), "Avtar_PopupBox.png") << "level " << row.level;
        }
        // The old screen has to go before the next pass opens one for another level.
        screen->remove_from_parent();
        run(0.1);
    }
}

// The choice goes into PlayerAvtar and "UDPlayerAvtar", which the next launch loads; reopened,
// the screen frames it.
TEST_F(AvtarScreenTest, AChosenAvatarSurvivesARestart) {
    WhichLevel = 140;
    setUDint("UDUnlockLevel", 140);
    auto* screen = open_screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(framed(*screen), 1);
    // The last avatar sits in the bottom row, which must be scrolled into view before a tap can
    // reach it.
    to_bottom(*screen);
    tap_node(*screen->AvtarButton(11));
    EXPECT_EQ(PlayerAvtar, 12);
    EXPECT_EQ(getUDint("UDPlayerAvtar"), 12);
    EXPECT_EQ(framed(*screen), 12);

    // Goes back into the hub, after which the avatar must still be 12 and framed in a newly opened
    // screen.
    to_hub();
    EXPECT_EQ(PlayerAvtar, 12);
    screen = open_screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(framed(*screen), 12);
}

TEST_F(AvtarScreenTest, LockedAvatarsAndTapsAfterDoneChooseNothing) {
    WhichLevel = 15;
    auto* screen = open_screen();
    ASSERT_NE(screen, nullptr);
    tap_node(*screen->AvtarButton(2));  // opens at 26
    EXPECT_EQ(PlayerAvtar, 1);

    tap_node(*screen->DoneButton());
    run(0.1);
    // This button is enabled at level 15, so the tap is refused only because Done was tapped 0.1 s
    // earlier.
    tap_node(*screen->AvtarButton(1));  // open, but the screen is closing
    EXPECT_EQ(PlayerAvtar, 1);
    EXPECT_EQ(getUDint("UDPlayerAvtar"), 1);
    run(0.4);
    EXPECT_EQ(newest_child<AvtarScreen>(root()), nullptr);
}

}  // namespace
