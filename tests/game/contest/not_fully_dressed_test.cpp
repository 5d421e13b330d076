/*
 * Puts the dialog on the top panel as a failed submit does, in a bare engine that holds just a
 * room layer, the panel and the dialog. The tests step time and tap, since the dialog pauses the
 * panel only at the end of its fade and its button answers later still. The outcome is read back
 * from the panel: its pause state, its children and its buttons.
 */
#include <gtest/gtest.h>

#include "engine/graphics/sprite.h"
#include "game/contest/not_fully_dressed.h"
#include "game/shell/top_panel.h"
#include "tests/game/screens/game_fixture.h"

namespace {

class NotFullyDressedTest : public GameFixture {
protected:
    NotFullyDressedTest() {
        bare_engine();
        room = eng::Layer::create();
        panel = TopPanel::create();
        scene()->add_child(room);
        room->add_child(panel, 100);
        panel->ShowSubmitParts(false);  // as the panel leaves them on a failed submit
        dialog = NotFullyDressed::create();
        panel->add_child(dialog, 100);
    }
    // The fixture's own pointer outlives closing, so the panel's children tell whether the dialog
    // is still up.
    [[nodiscard]] bool open() const { return panel->child_by_name("NotFullyDressed") != nullptr; }

    std::shared_ptr<eng::Layer> room;
    std::shared_ptr<TopPanel> panel;
    std::shared_ptr<NotFullyDressed> dialog;
};

TEST_F(NotFullyDressedTest, DoneActsFrom0Point8SecondsAndClosesOnce) {
    run(0.55);
    EXPECT_FALSE(panel->paused());
    run(0.1);
    EXPECT_TRUE(panel->paused()) << "paused at the end of the 0.6 s fade";
    tap_node(*dialog->DoneButton());
    run(0.5);
    EXPECT_TRUE(open()) << "Done was still growing";
    tap_node(*dialog->DoneButton());
    tap_node(*dialog->DoneButton());
    run(0.45);
    EXPECT_FALSE(open());
    EXPECT_FALSE(panel->paused());
    EXPECT_TRUE(panel->SubmitButton()->visible());
    EXPECT_TRUE(panel->BackButton()->visible());
    EXPECT_EQ(effects("tap_sound.mp3"), 1) << "the second quick tap did nothing";
}

TEST_F(NotFullyDressedTest, TapsOutsideDoneReachNothingBeneath) {
    run(1.0);
    engine().tap(panel->SettingButton()->to_world_space({10, 10}));
    run(0.5);
    EXPECT_TRUE(open());
    EXPECT_EQ(panel->child_by_name("SettingPopup"), nullptr);
}

}  // namespace
