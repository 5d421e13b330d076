/*
 * Checks how a pausing dialog freezes the game around it, on a small hand-built node tree.
 * PauseGame() starts at the dialog's grandparent and pauses the nodes up to three levels below it,
 * leaving out the dialog itself, and also pauses the sound effects; ResumeGame() undoes both. The
 * tests read the paused flags, let actions run across a pause, and cover nodes paused earlier,
 * nodes added later and a dialog that has no grandparent.
 */
#include <gtest/gtest.h>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "game/dialogs/dialog_pause.h"
#include "tests/game/screens/game_fixture.h"

namespace {

// The smallest concrete dialog: it adds only a way to create one, so the tests see the base
// class's behaviour alone.
class Dialog : public PausingDialog {
public:
    static std::shared_ptr<Dialog> create() { return make<Dialog>(); }
};

// scene (grandparent)
//  |- screen (level 1, the dialog's parent)
//  |   |- button (2) - b3 (3) - b4 (4) - b5 (5)
//  |   `- dialog (2) - panel (3) - close (4)
//  `- other (1) - other_child (2)
class DialogPauseTest : public GameFixture {
protected:
    // The nodes are built by the member initialisers; this body only links them, after
    // bare_engine() has provided the scene.
    DialogPauseTest() {
        bare_engine();
        scene()->add_child(screen);
        screen->add_child(button);
        button->add_child(b3);
        b3->add_child(b4);
        b4->add_child(b5);
        screen->add_child(dialog, 100);
        dialog->add_child(panel);
        panel->add_child(close);
        scene()->add_child(other);
        other->add_child(other_child);
    }
    // Called from the member initialisers below, before the constructor body, so it must not rely
    // on the scene.
    std::shared_ptr<eng::Node> make() { return eng::Node::create(); }

    std::shared_ptr<eng::Layer> screen = eng::Layer::create();
    std::shared_ptr<eng::Node> button = make(), b3 = make(), b4 = make(), b5 = make();
    std::shared_ptr<Dialog> dialog = Dialog::create();
    std::shared_ptr<eng::Node> panel = make(), close = make();
    std::shared_ptr<eng::Layer> other = eng::Layer::create();
    std::shared_ptr<eng::Node> other_child = make();
};

TEST_F(DialogPauseTest, PauseFreezesThreeLevelsBelowTheGrandparentButNotTheDialog) {
    audio_->play_effect("tap_sound.mp3", false, 1, 0, 1);
    dialog->PauseGame();
    struct Expect {
        const char* name;
        eng::Node* node;
        bool paused;
    };
    // Level 3 is the last one paused, so b3 stops while b4 and b5 do not. The dialog is skipped
    // but its children are not: panel is paused at level 3, and close escapes only because it is
    // at level 4.
    const Expect expected[] = {
        {"scene", scene(), false}, {"screen", screen.get(), true}, {"button", button.get(), true},
        {"b3", b3.get(), true},    {"b4", b4.get(), false},        {"b5", b5.get(), false},
        {"dialog", dialog.get(), false}, {"panel", panel.get(), true}, {"close", close.get(), false},
        {"other", other.get(), true},    {"other_child", other_child.get(), true},
    };
    for (const Expect& e : expected) EXPECT_EQ(e.node->paused(), e.paused) << e.name;
    EXPECT_TRUE(audio_->effects_paused());

    dialog->ResumeGame();
    for (const Expect& e : expected) EXPECT_FALSE(e.node->paused()) << e.name;
    EXPECT_FALSE(audio_->effects_paused());
}

TEST_F(DialogPauseTest, ActionsAboveTheFourthLevelStandStillAndContinueAfterResume) {
    b3->run_action(eng::act::move_by(1.0, {100, 0}));
    // The same move on both sides of the depth limit: b3 is at level 3, b4 at level 4.
    b4->run_action(eng::act::move_by(1.0, {100, 0}));
    run(0.5);
    dialog->PauseGame();
    run(1.0);
    // Half of the move was done before the pause, hence 50; the tolerance of 2 allows for 0.02 s
    // of frame steps.
    EXPECT_NEAR(b3->position().x, 50, 2);
    EXPECT_FLOAT_EQ(b4->position().x, 100) << "level 4 keeps running";
    dialog->ResumeGame();
    // Covers the 0.5 s that b3 still had to go, so the action continues where it stopped instead
    // of starting over.
    run(0.6);
    EXPECT_FLOAT_EQ(b3->position().x, 100);
}

TEST_F(DialogPauseTest, ResumeWakesNodesPausedEarlierAndLaterNodesAreNotPaused) {
    other_child->pause();  // paused before the dialog opened
    dialog->PauseGame();
    auto late = make();
    // At level 2 this node would have been paused had it been there already: the pause marks the
    // nodes it finds at that moment.
    screen->add_child(late);
    EXPECT_FALSE(late->paused());
    dialog->ResumeGame();
    EXPECT_FALSE(other_child->paused()) << "pausing is a flag, not a count";
}

TEST_F(DialogPauseTest, ADialogWithoutAScreenBeneathDoesNothing) {
    auto loose = Dialog::create();
    scene()->add_child(loose);  // parent: the scene; no grandparent
    // Must exist before PauseGame() to catch its message.
    eng::LogCapture log;
    loose->PauseGame();
    EXPECT_FALSE(scene()->paused());
    EXPECT_FALSE(screen->paused());
    EXPECT_TRUE(log.contains("nothing done"));
}

}  // namespace
