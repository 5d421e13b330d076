#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/color_layer.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/contest/player_match_screen.h"
#include "game/dialogs/daily_task.h"
#include "game/dialogs/diamond_earn_popup.h"
#include "game/dialogs/setting_popup.h"
#include "game/dialogs/spin_popup.h"
#include "game/progress/diamond_gain.h"
#include "game/screens/country_unlock_popup.h"
#include "game/screens/level_screen.h"
#include "game/screens/model_selection.h"
#include "game/screens/profile_screen.h"
#include "game/screens/start_screen.h"
#include "game/shell/currency.h"
#include "game/shell/globals.h"
#include "game/shell/loading_screen.h"
#include "game/shell/store.h"
#include "tests/game/screens/hub_screens_fixture.h"

namespace {

class StartScreenTest : public HubScreensTest {
protected:
    StartScreenTest() {
        launch();
        setUDbool("Startfirst", true);  // no daily tasks by themselves unless a test asks
        LoadingScreen::RedirectView(SceneTarget::Hub, false);  // the title screen's Play: counter 1
        run(0.5);
    }
    // A new process on the same store, then the hub: the title screen stores "Startfirst"
    // false, so `startfirst` says what the hub finds.
    void reenter(bool startfirst = true) {
        launch();
        setUDbool("Startfirst", startfirst);
        LoadingScreen::RedirectView(SceneTarget::Hub, false);
        engine().frame();
    }
    StartScreen* hub() { return dynamic_cast<StartScreen*>(root()); }
    // The screens and popups open on the hub (its children at z 100).
    int layers_on_hub() {
        int n = 0;
        for (const auto& child : root()->children()) n += child->local_z() == StartScreen::kLayerZ ? 1 : 0;
        return n;
    }
    template <class L>
    int count_on_hub() {
        int n = 0;
        for (const auto& child : root()->children()) n += dynamic_cast<L*>(child.get()) ? 1 : 0;
        return n;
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

// The stored balance, level, avatar and country at creation; the entrance shows the hidden
// parts at 1 s; the balance label follows a gain on the next frame.
TEST_F(StartScreenTest, ShowsTheStoredValuesAndFollowsTheBalance) {
    setUDint("UDDiamond", 1234);
    setUDint("UDUnlockLevel", 20);
    setUDint("RunningCountry", 4);
    setUDint("UDPlayerAvtar", 7);
    reenter();
    StartScreen* h = hub();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->DiamondLabel()->text(), "1234");
    EXPECT_EQ(h->LevelLabel()->text(), "20");
    EXPECT_EQ(h->CountryNameLabel()->text(), "Paris");
    EXPECT_EQ(h->CountryIcon()->file(), "SS_CountryIcon_4.png");
    EXPECT_EQ(h->ProfilePicture()->file(), "SS_Profile_7.png");
    EXPECT_EQ(getUDint("PreviousCountry"), 4);
    EXPECT_FALSE(h->PlayButton()->visible());
    EXPECT_FALSE(h->CountryNameLabel()->visible());
    run(2.0);
    EXPECT_TRUE(h->PlayButton()->visible());
    EXPECT_FLOAT_EQ(h->PlayButton()->scale(), 1.0f);
    EXPECT_TRUE(h->IconPanel()->visible());
    IncDiamond(66, Reward::diamond_offer);
    engine().frame();
    EXPECT_EQ(h->DiamondLabel()->text(), "1300");
}

// Every button opens its screen 0.2 s after its tap, once taps are live (2 s).
TEST_F(StartScreenTest, EachButtonOpensItsScreenAfterItsDelay) {
    WhichLevel = 13;  // the Spin button shows
    setUDint("UDUnlockLevel", 13);
    struct Row {
        const char* name;
        eng::Sprite* (StartScreen::*button)() const;
        bool (*opened)(eng::Node*);
        bool pulses = true;  // the tap pulse; the country icon only sounds
    };
    const std::vector<Row> rows = {
        {"Model", &StartScreen::ModelButton, [](eng::Node* r) { return newest_child<ModelSelection>(r) != nullptr; }},
        {"Spin", &StartScreen::SpinButton, [](eng::Node* r) { return newest_child<SpinPopup>(r) != nullptr; }},
        {"DailyTask", &StartScreen::DailyTaskButton, [](eng::Node* r) { return newest_child<DailyTask>(r) != nullptr; }},
        {"play", &StartScreen::PlayButton, [](eng::Node* r) { return newest_child<PlayerMatchScreen>(r) != nullptr; }},
        {"profile", &StartScreen::ProfilePicture, [](eng::Node* r) { return newest_child<ProfileScreen>(r) != nullptr; }},
        {"diamonds", &StartScreen::DiamondPanel,
         [](eng::Node* r) {
             auto* offer = newest_child<DiamondEarnPopup>(r);
             return offer && offer->Amount() == 400;
         }},
        {"Setting", &StartScreen::SettingButton, [](eng::Node* r) { return newest_child<SettingPopup>(r) != nullptr; }},
        {"country", &StartScreen::CountryIcon, [](eng::Node* r) { return newest_child<LevelScreen>(r) != nullptr; },
         false},
    };
    for (const Row& row : rows) {
        reenter();
        run(2.1);
        StartScreen* h = hub();
        ASSERT_NE(h, nullptr);
        eng::Sprite* button = (h->*row.button)();
        const float scale = button->scale_x();
        audio_->clear();
        tap_node(*button);
        EXPECT_EQ(effects("tap_sound.mp3"), 1) << row.name << ": the tap sound at once";
        run(0.1);
        if (row.pulses) {
            EXPECT_GT(button->scale_x(), scale * 1.02f) << row.name << ": the tap pulse";
        } else {
            EXPECT_FLOAT_EQ(button->scale_x(), scale) << row.name << ": no pulse";
        }
        EXPECT_FALSE(row.opened(root())) << row.name << ": not before 0.2 s";
        run(0.15);
        EXPECT_TRUE(row.opened(root())) << row.name;
        EXPECT_EQ(root()->children().back()->local_z(), StartScreen::kLayerZ) << row.name;
    }
}

TEST_F(StartScreenTest, SpinButtonBelowLevel13IsHiddenAndCannotBeTapped) {
    WhichLevel = 12;
    setUDint("UDUnlockLevel", 12);
    reenter();
    run(2.1);
    ASSERT_FALSE(hub()->SpinButton()->visible());
    tap_node(*hub()->SpinButton());
    run(0.5);
    EXPECT_EQ(count_on_hub<SpinPopup>(), 0);
}

// Taps do nothing for the first 2 s (the play button is shown by then); the back key works at once.
TEST_F(StartScreenTest, TapsAreDeadForTwoSecondsWhileTheBackKeyWorks) {
    reenter();
    run(1.9);
    tap_node(*hub()->SettingButton());
    tap_node(*hub()->ModelButton());
    run(0.5);
    EXPECT_EQ(count_on_hub<SettingPopup>(), 0);
    EXPECT_EQ(count_on_hub<ModelSelection>(), 0);
    tap_node(*hub()->SettingButton());
    run(0.3);
    EXPECT_EQ(count_on_hub<SettingPopup>(), 1);

    reenter();
    run(0.25);  // the fade in is over (no input reaches a scene while it fades)
    engine().back_key();
    run(0.3);
    EXPECT_EQ(root_kind(), "MainScreen");
}

TEST_F(StartScreenTest, TheInAppReviewIsAskedForOnceAfterTheThirdWin) {
    setUDint("RateUsCounter", 2);
    reenter();
    EXPECT_EQ(calls("showInappRating"), 0);
    setUDint("RateUsCounter", 3);
    reenter();
    EXPECT_EQ(calls("showInappRating"), 1);
    EXPECT_TRUE(getUDbool("RateUsDone"));
    setUDint("RateUsCounter", 9);
    reenter();
    EXPECT_EQ(calls("showInappRating"), 0) << "never again, whatever the counter";
}

// The arrival decisions, 1 s after the hub starts: at most one of them, the first that applies.
TEST_F(StartScreenTest, ArrivalDecisionTable) {
    struct Row {
        const char* what;
        bool new_country;
        int model_ctr;
        bool model_seen;
        int spin_ctr;
        int level;
        bool startfirst;
        // expected
        bool reward;
        int walkthrough;
        bool daily;
        int model_ctr_after, spin_ctr_after;
    };
    const std::vector<Row> rows = {
        {"new country with ModelCTR 3", true, 3, false, 0, 5, true, true, 0, false, 3, 0},
        {"ModelCTR 3", false, 3, false, 0, 5, true, false, 1, false, 0, 0},
        {"ModelCTR 5, model screen seen", false, 5, true, 0, 5, true, false, 0, false, 5, 0},
        {"SpinCTR 6 at level 12", false, 0, false, 6, 12, true, false, 0, false, 0, 6},
        {"SpinCTR 5 at level 13", false, 0, false, 5, 13, true, false, 2, false, 0, 0},
        {"Startfirst false", false, 0, false, 0, 5, false, false, 0, true, 0, 0},
        {"Startfirst false behind the Model walkthrough", false, 4, false, 0, 5, false, false, 1, false, 0, 0},
        {"nothing", false, 2, false, 4, 13, true, false, 0, false, 2, 4},
    };
    for (const Row& r : rows) {
        launch();
        setUDbool("NewCountryUnlock", r.new_country);
        setUDint("ModelCTR", r.model_ctr);
        setUDbool("IsModelOpenOnce", r.model_seen);
        setUDint("SpinCTR", r.spin_ctr);
        WhichLevel = r.level;
        LoadingScreen::RedirectView(SceneTarget::Hub, false);
        setUDbool("Startfirst", r.startfirst);
        engine().frame();
        run(0.9);
        ASSERT_EQ(hub()->ActiveWalkThrough(), 0) << r.what << ": nothing before 1 s";
        run(0.2);
        EXPECT_EQ(count_on_hub<CountryUnlockPopup>(), r.reward ? 1 : 0) << r.what;
        EXPECT_EQ(hub()->ActiveWalkThrough(), r.walkthrough) << r.what;
        EXPECT_EQ(count_on_hub<DailyTask>(), r.daily ? 1 : 0) << r.what;
        EXPECT_EQ(getUDint("ModelCTR"), r.model_ctr_after) << r.what;
        EXPECT_EQ(getUDint("SpinCTR"), r.spin_ctr_after) << r.what;
        EXPECT_EQ(getUDbool("Startfirst"), r.startfirst || r.daily) << r.what;
    }
    // The daily tasks open once per title-screen visit: a second entry without it opens none.
    setUDint("ModelCTR", 0);
    setUDbool("Startfirst", false);
    LoadingScreen::RedirectView(SceneTarget::Hub, false);
    run(1.3);
    ASSERT_EQ(count_on_hub<DailyTask>(), 1);
    LoadingScreen::RedirectView(SceneTarget::Hub, false);
    run(1.3);
    EXPECT_EQ(count_on_hub<DailyTask>(), 0);
}

// While the Model walkthrough shows only the Model button answers; its tap finishes the
// walkthrough for good and opens the chooser 0.2 s later.
TEST_F(StartScreenTest, AWalkthroughLetsOnlyItsButtonThroughAndEndsForGoodOnItsTap) {
    setUDint("ModelCTR", 3);
    reenter();
    run(2.1);
    StartScreen* h = hub();
    ASSERT_EQ(h->ActiveWalkThrough(), StartScreen::kModelWalkThrough);
    EXPECT_EQ(h->FocusNode()->position(), h->ModelButton()->position());
    EXPECT_EQ(h->DimLayer()->opacity(), 200);
    EXPECT_EQ(h->Hand()->position(), h->ModelButton()->position());
    for (eng::Sprite* other : {h->PlayButton(), h->ProfilePicture(), h->SettingButton(), h->DailyTaskButton(),
                               h->DiamondPanel(), h->CountryIcon()})
        tap_node(*other);
    run(0.5);
    EXPECT_EQ(layers_on_hub(), 0) << "nothing opened";
    EXPECT_EQ(h->ActiveWalkThrough(), StartScreen::kModelWalkThrough);

    tap_node(*h->ModelButton());
    EXPECT_TRUE(getUDbool("walkThrough_of_item_1_finished"));
    EXPECT_EQ(h->ActiveWalkThrough(), 0);
    EXPECT_EQ(h->DimLayer()->opacity(), 0);
    run(0.25);
    EXPECT_EQ(count_on_hub<ModelSelection>(), 1);

    setUDint("ModelCTR", 3);
    setUDbool("IsModelOpenOnce", false);
    reenter();
    run(1.2);
    EXPECT_EQ(hub()->ActiveWalkThrough(), 0) << "a finished walkthrough never shows again";
}

TEST_F(StartScreenTest, HideWalkThroughWithNoneRunningStoresNothing) {
    reenter();
    run(2.1);
    tap_node(*hub()->DailyTaskButton());  // calls hideWalkThrough with no walkthrough running
    hub()->hideWalkThrough();
    run(0.3);
    for (const auto& [key, value] : store_->entries()) EXPECT_EQ(key.find("walkThrough_of_item_"), std::string::npos) << key;
}

}  // namespace
