/*
 * Checks the exit dialog's timing and its two ways out. The buttons start to take taps at
 * different moments while they pop in, and the room beneath is paused once the fade ends. The
 * first accepted tap locks the dialog: No closes it and resumes the room, Yes switches to the hub
 * and leaves the old room paused.
 */
#include <gtest/gtest.h>

#include "engine/graphics/sprite.h"
#include "game/dialogs/exit_popup.h"
#include "game/shell/globals.h"
#include "tests/game/screens/game_fixture.h"

namespace {

// scene - room (grandparent) - panel (parent) - dialog
class ExitPopupTest : public GameFixture {
protected:
    // The dialog goes in last, so it already has the parent and grandparent that pausing works on.
    ExitPopupTest() {
        bare_engine();
        room = eng::Layer::create();
        panel = eng::Layer::create();
        scene()->add_child(room);
        room->add_child(panel, 100);
        dialog = ExitPopup::create();
        panel->add_child(dialog, 100);
    }
    // Asks the panel, because the fixture's own pointer keeps the dialog alive after it has
    // closed.
    [[nodiscard]] bool open() const { return panel->child_by_name("ExitPopup") != nullptr; }

    std::shared_ptr<eng::Layer> room, panel;
    std::shared_ptr<ExitPopup> dialog;
};

TEST_F(ExitPopupTest, NoTakesTapsFrom0Point6YesFrom0Point8AndTheRoomPausesAt0Point8) {
    EXPECT_EQ(dialog->name(), "ExitPopup");
    EXPECT_EQ(effects("pop up open.mp3"), 1);
    run(0.55);
    tap_node(*dialog->NoButton());
    tap_node(*dialog->YesButton());
    EXPECT_FALSE(dialog->IsTouchLocked()) << "both still at scale 0";
    // No tap sound proves that neither button took the tap.
    EXPECT_EQ(effects("tap_sound.mp3"), 0);
    run(0.2);  // 0.75 s: No is popping in, Yes not yet
    EXPECT_FALSE(panel->paused());
    tap_node(*dialog->YesButton());
    EXPECT_FALSE(dialog->IsTouchLocked());
    tap_node(*dialog->NoButton());
    EXPECT_TRUE(dialog->IsTouchLocked()) << "No already counts while it grows";
    run(0.1);
    EXPECT_TRUE(panel->paused()) << "the fade has ended";
    EXPECT_FALSE(dialog->paused());
    tap_node(*dialog->NoButton());
    // This is 0.45 s after the first tap but only 0.35 s after the second, so the dialog would
    // still be open if the second had restarted the wait.
    run(0.35);
    EXPECT_FALSE(open()) << "closed 0.4 s after the first tap";
    EXPECT_FALSE(panel->paused());
    EXPECT_EQ(effects("tap_sound.mp3"), 1) << "the second tap was ignored";
}

TEST_F(ExitPopupTest, YesLeavesForTheHubOnceAndNeverResumes) {
    InterstitialCTR = 1;  // odd: no interstitial on this switch
    run(1.0);
    tap_node(*dialog->YesButton());
    tap_node(*dialog->YesButton());
    run(0.3);
    EXPECT_EQ(root_kind(), "Layer") << "still the room";
    run(0.2);
    EXPECT_EQ(root_kind(), "StartScreen");
    EXPECT_EQ(InterstitialCTR, 2) << "one switch";
    // The fixture's pointer keeps the old panel readable after the scene has changed.
    EXPECT_TRUE(panel->paused()) << "the old room was never resumed";
}

}  // namespace
