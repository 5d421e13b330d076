#include <gtest/gtest.h>

#include "game/screens/start_screen.h"
#include "game/shell/globals.h"
#include "game/shell/loading_screen.h"
#include "tests/game/screens/game_fixture.h"

namespace {

class StartScreenTest : public GameFixture {
protected:
    StartScreenTest() {
        launch();
        LoadingScreen::RedirectView(SceneTarget::Hub, false);  // the title screen's Play: counter 1
        run(0.5);
    }
};

TEST_F(StartScreenTest, HubIsAScaledRootOnTheRunningCountrysBackground) {
    ASSERT_EQ(root_kind(), "StartScreen");
    EXPECT_FLOAT_EQ(root()->scale_x(), mrXscale);
    EXPECT_FLOAT_EQ(root()->scale_y(), mrYscale);
    ASSERT_FALSE(root()->children().empty());
    EXPECT_EQ(root()->children().front()->describe(), "SS_BG_1.jpg");
}

TEST_F(StartScreenTest, BackKeyLeavesForTheTitleScreenThroughTheSwitcher) {
    // Counter 1 (odd): straight to the title screen, advancing the counter.
    engine().back_key();
    run(0.3);
    EXPECT_EQ(root_kind(), "MainScreen");
    EXPECT_EQ(InterstitialCTR, 2);

    // Counter even: the same key goes through the loading scene, then fades to the title screen.
    LoadingScreen::RedirectView(SceneTarget::Hub, false);
    run(0.5);
    ASSERT_EQ(InterstitialCTR, 3);
    InterstitialCTR = 4;
    engine().back_key();
    engine().frame();
    EXPECT_EQ(root_kind(), "LoadingScreen");
    host_->clear_calls();
    run(4.5);
    EXPECT_EQ(root_kind(), "MainScreen");
    EXPECT_GE(calls("HideBanner"), 1);
    EXPECT_EQ(calls("ShowBanner"), 0);
}

TEST_F(StartScreenTest, PausedHubIgnoresTheBackKey) {
    root()->pause();  // as a dialog over the hub does
    engine().back_key();
    run(0.5);
    EXPECT_EQ(root_kind(), "StartScreen");
    EXPECT_EQ(InterstitialCTR, 1);
}

}  // namespace
