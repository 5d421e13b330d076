// The in-room theme chooser and the theme-change confirmation it opens.
#include <gtest/gtest.h>

#include "engine/graphics/sprite.h"
#include "game/screens/level_change_popup.h"
#include "game/dialogs/theme_change_confirmation.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "tests/game/screens/game_fixture.h"

namespace {

// Puts the chooser on a bare layer that plays the running room, theme 3. The confirmation is a
// child of the chooser, and a paid video reaches it only through a stored key that it polls.
class ThemeChangeTest : public GameFixture {
protected:
    ThemeChangeTest() {
        bare_engine();
        InterstitialCTR = 1;  // switches go direct
        room = eng::Layer::create();
        // The tests recognise the old room by this name, and so can tell whether the switch has
        // happened yet.
        room->set_name("GlamView");
        scene()->add_child(room);
        RunningView = 3;
    }
    // The room owns the chooser; the plain pointer is valid only until the chooser removes itself.
    LevelChangePopup* open_chooser() {
        auto chooser = LevelChangePopup::create();
        room->add_child(chooser, 100);
        return chooser.get();
    }
    // Null means that no confirmation is open, which the tests use both for a tap without effect
    // and for a popup that has closed.
    [[nodiscard]] static ThemeChangeConfirmation* confirmation_on(const eng::Node& node) {
        for (const auto& c : node.children())
            if (auto* t = dynamic_cast<ThemeChangeConfirmation*>(c.get())) return t;
        return nullptr;
    }
    // Chooses theme `view` on a chooser that has popped in and waits for its confirmation.
    ThemeChangeConfirmation* choose(LevelChangePopup& chooser, int view) {
        // Themes count from 1 and buttons from 0, so theme 4 is ThemeButton(3). The result is null
        // if no confirmation came up, so callers check it before use.
        tap_node(*chooser.ThemeButton(view - 1));
        run(0.45);
        return confirmation_on(chooser);
    }
    // Stands for the host reporting a paid video. Storing the key does nothing by itself; a frame
    // has to run before the popup can see it.
    void reward() { setUDbool(ThemeChangeConfirmation::kRewardKey, true); }

    std::shared_ptr<eng::Layer> room;
};

TEST_F(ThemeChangeTest, TheRunningThemeIsMarkedAndInertTheOthersGetBadgesAt1Point5Seconds) {
    // Set before the chooser opens, since the chooser marks the running theme; theme 5 is button
    // index 4 in the checks below.
    RunningView = 5;
    LevelChangePopup* chooser = open_chooser();
    run(1.4);
    EXPECT_FALSE(chooser->SelectedMarker()->visible());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(chooser->Badge(i)->visible()) << i;
    run(0.5);
    EXPECT_TRUE(chooser->SelectedMarker()->visible());
    EXPECT_EQ(chooser->SelectedMarker()->position(), eng::Vec2(290, 138));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(chooser->Badge(i)->visible(), i != 4) << i;
        // Tag 1 marks the running theme's button and -1 the ones that can be chosen.
        EXPECT_EQ(chooser->ThemeButton(i)->tag(), i == 4 ? 1 : -1) << i;
    }
    // Counted before the tap, so that only a sound made by the tap itself would change the number.
    const int sounds = effects("tap_sound.mp3");
    tap_node(*chooser->ThemeButton(4));
    run(0.5);
    EXPECT_EQ(effects("tap_sound.mp3"), sounds) << "no effect, no sound";
    EXPECT_EQ(confirmation_on(*chooser), nullptr);
}

TEST_F(ThemeChangeTest, APaidVideoSwitchesToTheChosenRoomAndLeavesRunningViewToIt) {
    LevelChangePopup* chooser = open_chooser();
    run(2.0);
    ThemeChangeConfirmation* confirm = choose(*chooser, 4);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->TargetTheme(), 4);
    EXPECT_EQ(confirm->ThemePicture()->file(), "MatchPopupVieww4.png");

    tap_node(*confirm->VideoButton());
    run(0.2);
    EXPECT_EQ(calls("ShowRewardAd"), 0) << "asked 0.3 s after the tap";
    run(0.15);
    EXPECT_EQ(calls("ShowRewardAd"), 1);
    run(0.1);  // the button's pulse is over
    // The first request is still unanswered, and the button does not lock while it waits, so two
    // videos can be under way for one popup.
    tap_node(*confirm->VideoButton());
    run(0.35);
    EXPECT_EQ(calls("ShowRewardAd"), 2) << "a second tap asks the host for another video";

    reward();
    engine().frame();
    EXPECT_FALSE(getUDbool(ThemeChangeConfirmation::kRewardKey));
    EXPECT_EQ(confirmation_on(*chooser), nullptr) << "the first reward ends the popup";
    // The popup that polled the key is gone, so nothing uses up this second reward and it stays in
    // the store.
    reward();  // the other video pays too
    engine().frame();
    EXPECT_TRUE(getUDbool(ThemeChangeConfirmation::kRewardKey)) << "stored for the next request";
    // The chooser's mark moves to theme 4 at once, while RunningView stays 3 until the new room
    // takes over. Code that needs the room now running must not go by the mark.
    EXPECT_EQ(chooser->MarkedTheme(), 4);
    EXPECT_EQ(chooser->ThemeButton(3)->tag(), 1);
    EXPECT_EQ(chooser->ThemeButton(2)->tag(), -1);
    EXPECT_TRUE(chooser->Badge(2)->visible());
    EXPECT_FALSE(chooser->Badge(3)->visible());
    EXPECT_EQ(chooser->SelectedMarker()->position(), chooser->ThemeButton(3)->position());
    EXPECT_EQ(effects("SelectedSfx.mp3"), 1);
    EXPECT_EQ(RunningView, 3) << "the glam room still runs: RunningView stays its own";
    EXPECT_TRUE(chooser->IsTouchLocked());
    run(0.9);
    EXPECT_EQ(root_name(), "GlamView");
    run(0.2);
    EXPECT_EQ(root_kind(), "BeachView") << "the beach room 1 s after the change";
}

TEST_F(ThemeChangeTest, AStaleRewardChangesTheThemeOnTheFirstPollAfterTheVideoTap) {
    // Stored before the chooser even exists, as if left over from an earlier request.
    reward();
    LevelChangePopup* chooser = open_chooser();
    run(2.0);
    ThemeChangeConfirmation* confirm = choose(*chooser, 1);
    ASSERT_NE(confirm, nullptr);
    run(0.5);
    EXPECT_TRUE(getUDbool(ThemeChangeConfirmation::kRewardKey)) << "no poll before the tap";
    tap_node(*confirm->VideoButton());
    // Runs past the 0.3 s between the tap and the request, after which the popup polls and finds
    // the old reward.
    run(0.35);
    engine().frame();
    EXPECT_EQ(chooser->MarkedTheme(), 1);
    EXPECT_FALSE(getUDbool(ThemeChangeConfirmation::kRewardKey));
}

TEST_F(ThemeChangeTest, ClosingTheConfirmationChangesNothingAndLeavesALateRewardStored) {
    LevelChangePopup* chooser = open_chooser();
    run(2.0);
    ThemeChangeConfirmation* confirm = choose(*chooser, 2);
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(chooser->IsTouchLocked()) << "the chooser is open and usable under it";
    tap_node(*confirm->VideoButton());
    run(0.5);
    tap_node(*confirm->CloseButton());
    run(0.35);
    EXPECT_EQ(confirmation_on(*chooser), nullptr);
    // Arrives after the popup has closed. With no popup left to poll, the key must stay set and
    // the theme must not change.
    reward();
    run(0.5);
    EXPECT_TRUE(getUDbool(ThemeChangeConfirmation::kRewardKey));
    EXPECT_EQ(chooser->MarkedTheme(), 3);
    EXPECT_EQ(RunningView, 3);

    tap_node(*chooser->CloseButton());
    run(0.45);
    EXPECT_TRUE(room->children().empty()) << "the chooser removed itself";
    EXPECT_EQ(root_name(), "GlamView");
}

}  // namespace
