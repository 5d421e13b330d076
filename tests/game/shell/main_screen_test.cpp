/*
 * Drives a launched game through its title screen with simulated taps, back presses and alert
 * answers, and checks what reaches the host, the audio, the log and the scene root. The
 * constructor launches the game, so a test begins on the title screen, moves the clock with
 * run_until() or run(), acts, and looks at the result. The buttons and the back key do nothing
 * during the entrance, so tests of them first run to 2.1 s. Tests that answer a dialog register
 * the host's alert method first, because the ids come from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/host/java_names.h"
#include "engine/graphics/sprite.h"
#include "game/shell/globals.h"
#include "game/shell/main_screen.h"
#include "game/shell/store.h"
#include "tests/game/screens/game_fixture.h"

namespace {

class MainScreenTest : public GameFixture {
protected:
    MainScreenTest() { launch(); }

    // Null when the root is another screen. Fetch it again after launch() or a return from the
    // hub, since both make a new screen.
    [[nodiscard]] MainScreen* title() { return dynamic_cast<MainScreen*>(root()); }
    // Time since the title screen was made (the launch made it before its first frame).
    void run_until(double since_creation) { run(since_creation - (engine().time() - created_)); }

    // The host alert class answers each dialog with a new id.
    void give_host_an_alert_class() {
        host_->register_method(eng::java_class_path(eng::java_alert_class), "showNativeAlert",
                               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/"
                               "lang/String;)Ljava/lang/String;",
                               [this](const std::vector<std::string>&) {
                                   // A later on_alert_did_dismiss() must name this id: the first
                                   // dialog gets "alert1", the second "alert2".
                                   return std::optional<std::string>("alert" + std::to_string(++alerts_));
                               });
    }

    // Nothing sets it after this, so screen time is the engine's own clock. Times given to
    // run_until() within one launch must rise: at 1.5 s, run_until(1.8) runs 0.3 s, while an
    // earlier time would give run() a negative span.
    double created_ = 0;
    int alerts_ = 0;
};

TEST_F(MainScreenTest, PlayIsInertDuringStartUpThenGoesToTheHub0Point2SecondsAfterTheTap) {
    ASSERT_NE(title(), nullptr);
    run_until(1.5);
    {
        eng::LogCapture log;
        engine().tap({323, 266});  // where Play comes to rest
        EXPECT_TRUE(log.contains("MainScreen - Vec2(323,266);")) << "every touch end is logged";
    }
    run_until(1.8);
    // With the button at rest, the refused tap below shows the layer's lock at work, not the
    // button's own animation.
    ASSERT_FALSE(title()->SettingsButton()->busy()) << "settings is at rest from 1.7 s";
    tap_node(*title()->SettingsButton());  // the layer's start-up lock still holds
    run_until(2.1);
    EXPECT_EQ(InterstitialCTR, 0) << "the tap at 1.5 s did nothing";
    EXPECT_EQ(title()->child_by_name("SettingPopup"), nullptr) << "nor the one at 1.8 s";
    EXPECT_EQ(effects("tap_sound.mp3"), 0);

    host_->clear_calls();
    tap_node(*title()->PlayButton());
    EXPECT_EQ(effects("tap_sound.mp3"), 1);
    EXPECT_EQ(calls("ShowBanner"), 1);
    run(0.15);
    EXPECT_EQ(calls("HideBanner"), 0) << "the per-frame banner hiding stopped with the tap";
    EXPECT_EQ(root_kind(), "MainScreen");
    tap_node(*title()->PlayButton());  // Play pulses and waits: refused
    EXPECT_EQ(effects("tap_sound.mp3"), 1);
    run(0.1);
    // The tap was 0.25 s ago, and the check before this one came at 0.15 s, so the 0.2 s wait ends
    // between the two.
    EXPECT_EQ(InterstitialCTR, 1) << "direct: Play never allows advertising";
    run(0.3);
    EXPECT_EQ(root_kind(), "StartScreen");
    EXPECT_EQ(calls("ShowFullScreenAd"), 0);
}

// The gap is 72 on this screen, so settings slides at y 1149 from x -353 to 52, and privacy rises
// at x 525 from y -310 to -34. At 0.9 s the parts checked still wait; at 2.05 s they are at rest
// and the touch lock is off.
TEST_F(MainScreenTest, EntranceBringsEveryPartToItsRestingPlace) {
    launch(1080, 2340);  // a tall phone: the top and bottom parts move out by the y gap
    ASSERT_GT(mrYGap, 10.0f);
    MainScreen* t = title();
    EXPECT_EQ(t->SettingsButton()->position(), (eng::Vec2{-353, 1077 + mrYGap}));
    EXPECT_EQ(t->PrivacyButton()->position(), (eng::Vec2{525, -238 - mrYGap}));
    EXPECT_EQ(t->Title()->position(), (eng::Vec2{323, 851 - mrYGap}));
    run_until(0.9);
    EXPECT_EQ(t->PlayButton()->position(), (eng::Vec2{-323, 266}));
    EXPECT_EQ(t->Title()->scale_x(), 0.0f);
    EXPECT_EQ(t->Door()->file(), "MS_door_0.png");
    run_until(2.05);
    EXPECT_EQ(t->PlayButton()->position(), (eng::Vec2{323, 266}));
    EXPECT_EQ(t->SettingsButton()->position(), (eng::Vec2{52, 1077 + mrYGap}));
    EXPECT_EQ(t->PrivacyButton()->position(), (eng::Vec2{525, 38 - mrYGap}));
    EXPECT_EQ(t->Title()->position(), (eng::Vec2{323, 951 + mrYGap}));
    EXPECT_FLOAT_EQ(t->Title()->scale_x(), 1.0f);
    EXPECT_EQ(t->SecondCharacter()->position(), (eng::Vec2{394, 589}));
    EXPECT_EQ(t->Door()->file(), "MS_door_4.png");
    EXPECT_FALSE(t->IsTouchLocked());
}

TEST_F(MainScreenTest, EntranceStartsEachPartOnTimeAndBacksOutPastItsRestingPlace) {
    launch(1080, 2340);
    MainScreen* t = title();
    // How far along its way each part is: 0 where it waits, 1 at rest; a back-out ease goes past 1.
    struct Part {
        const char* name;
        // Maps the part's own property onto one scale, so a single loop can check them. For Play,
        // x -323 gives 0 / 646 = 0 and x 323 gives 646 / 646 = 1. The second character moves left,
        // from 567 to 394, so its x is subtracted from the start.
        std::function<float()> progress;
        double starts;  // seconds after creation
        bool backs_out;
    };
    const float gap = mrYGap;
    const Part parts[] = {
        {"title", [t] { return t->Title()->scale_x(); }, 1.2, true},
        {"settings", [t] { return (t->SettingsButton()->position().x + 353) / 405; }, 1.2, true},
        {"privacy", [t, gap] { return (t->PrivacyButton()->position().y + 238 + gap) / 276; }, 1.2, true},
        {"play", [t] { return (t->PlayButton()->position().x + 323) / 646; }, 1.5, true},
        {"second character", [t] { return (567 - t->SecondCharacter()->position().x) / 173; }, 1.0, false},
    };
    std::vector<float> before(std::size(parts), 0), peak(std::size(parts), 0);
    // Steps single frames, because an overshoot is brief and a check after a longer run would miss
    // the peak.
    while (engine().time() - created_ < 2.1) {
        engine().frame();
        const double now = engine().time() - created_;
        for (std::size_t i = 0; i < std::size(parts); ++i) {
            const float p = parts[i].progress();
            // Frames within 0.01 s of the start are left out, so rounding in the clock can't count
            // as an early move. The absolute value also catches a part that moves backwards.
            if (now < parts[i].starts - 0.01) before[i] = std::max(before[i], std::abs(p));
            peak[i] = std::max(peak[i], p);
        }
    }
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        EXPECT_EQ(before[i], 0.0f) << parts[i].name << " moved early";
        EXPECT_NEAR(parts[i].progress(), 1.0f, 1e-4f) << parts[i].name;
        if (parts[i].backs_out)
            EXPECT_GT(peak[i], 1.02f) << parts[i].name;
        else
            EXPECT_LE(peak[i], 1.0f + 1e-4f) << parts[i].name;
    }
}

TEST_F(MainScreenTest, StartUpHidesTheBannerClearsStartfirstAndAsksForTheUpdateOncePerProcess) {
    EXPECT_GE(calls("HideBanner"), 1);
    EXPECT_FALSE(getUDbool("Startfirst"));
    // The checks at 0.95 s and 1.05 s pin the update request to about 1 s after creation; the
    // later ones put LoadBannerAndInterstitialInit between 1.05 s and 2.05 s.
    run_until(0.95);
    EXPECT_EQ(calls("inAppUpdate"), 0);
    run_until(1.05);
    EXPECT_EQ(calls("inAppUpdate"), 1);
    EXPECT_EQ(calls("LoadBannerAndInterstitialInit"), 0);
    run_until(2.05);
    EXPECT_EQ(calls("LoadBannerAndInterstitialInit"), 1);

    // To the hub and back by its back key: a new title screen, no second update request.
    setUDbool("Startfirst", true);
    // Startfirst has just been set to true, so the false read after the return shows that it was
    // cleared again on the way.
    tap_node(*title()->PlayButton());
    run(0.6);
    ASSERT_EQ(root_kind(), "StartScreen");
    engine().back_key();
    run(0.3);
    ASSERT_EQ(root_kind(), "MainScreen");
    EXPECT_FALSE(getUDbool("Startfirst"));
    run(2.0);
    EXPECT_EQ(calls("inAppUpdate"), 1);

    launch();  // a new process asks again
    run(1.1);
    EXPECT_EQ(calls("inAppUpdate"), 1) << "counted on the new host";
}

TEST_F(MainScreenTest, BackKeyAsksToQuitWithTheHostsButtonOrder) {
    give_host_an_alert_class();
    engine().back_key();
    EXPECT_EQ(calls("showNativeAlert"), 0) << "inert during start-up";

    run_until(2.1);
    host_->clear_calls();
    engine().back_key();
    run(0.1);
    engine().back_key();  // 0.1 s later: still locked by the first press
    EXPECT_EQ(calls("showNativeAlert"), 1);
    const auto all = host_->calls();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0].method, "HideBanner");
    const auto& alert = all[1];
    EXPECT_EQ(alert.method, "showNativeAlert");
    // The host gets title, message, other, confirm and cancel in that order, so Exit is the
    // confirm button (-1) and Keep Playing the cancel button (-2).
    EXPECT_EQ(alert.args, (std::vector<std::string>{"Exit", "Are you sure you want to quit the game?", "", "Exit",
                                                    "Keep Playing"}));
    EXPECT_EQ(NativeAlert::pendingCount(), 1u);
}

TEST_F(MainScreenTest, QuitAnswersKeepPlayingOrEndTheEngine) {
    give_host_an_alert_class();
    run_until(2.1);
    engine().back_key();
    app_->on_alert_did_dismiss("alert1", -2);  // "Keep Playing", from the host's thread
    // Gives the answer a frame to take effect and lets the back key's lock run out; 0.1 s after a
    // press it still holds.
    run(0.3);
    EXPECT_FALSE(engine().quit_requested());
    EXPECT_EQ(root_kind(), "MainScreen");

    engine().back_key();
    app_->on_alert_did_dismiss("alert2", -1);  // "Exit"
    EXPECT_FALSE(engine().quit_requested()) << "the answer waits for the engine thread";
    engine().frame();
    EXPECT_TRUE(engine().quit_requested());
}

TEST_F(MainScreenTest, AQuitAnswerAfterTheTitleScreenIsGoneDoesNothing) {
    give_host_an_alert_class();
    run_until(2.1);
    engine().back_key();
    ASSERT_EQ(NativeAlert::pendingCount(), 1u) << "the quit answer waits under the host's id";
    LoadingScreen::RedirectView(SceneTarget::Hub, false);
    run(0.5);
    ASSERT_EQ(root_kind(), "StartScreen");
    eng::LogCapture log;
    app_->on_alert_did_dismiss("alert1", -1);  // Exit
    run(0.1);
    EXPECT_EQ(NativeAlert::pendingCount(), 0u) << "the answer was taken";
    // The count alone can't tell a discarded answer from a delivered one; the log line shows that
    // the callback was reached and found its screen gone.
    EXPECT_TRUE(log.contains("answer for a screen that is gone")) << "and reached the bound callback";
    EXPECT_FALSE(engine().quit_requested());
}

TEST_F(MainScreenTest, SettingsOpensOverTheTitleScreenAndFreezesIt) {
    give_host_an_alert_class();
    run_until(2.1);
    tap_node(*title()->SettingsButton());
    run(0.15);
    EXPECT_EQ(title()->child_by_name("SettingPopup"), nullptr);
    run(0.1);
    eng::Node* popup = title()->child_by_name("SettingPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->local_z(), 100);

    run(1.3);  // the backdrop has faded in: the title screen is paused
    EXPECT_TRUE(title()->paused());
    // The paused title screen must not react: no quit dialog comes up, and the tap on Play changes
    // nothing even after 0.5 s, longer than Play's own 0.2 s wait.
    engine().back_key();
    EXPECT_EQ(calls("showNativeAlert"), 0);
    tap_node(*title()->PlayButton());  // swallowed by the popup, and the title screen is paused
    run(0.5);
    EXPECT_EQ(root_kind(), "MainScreen");
    EXPECT_EQ(InterstitialCTR, 0);
}

TEST_F(MainScreenTest, PrivacyOpensTheFixedSecureAddress) {
    run_until(2.1);
    tap_node(*title()->PrivacyButton());
    run(0.15);
    EXPECT_TRUE(urls_->opened().empty());
    run(0.1);
    ASSERT_EQ(urls_->opened().size(), 1u);
    const std::string url = urls_->opened().front();
    EXPECT_EQ(url, MainScreen::PrivacyPolicyUrl());
    // With position 0, rfind can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(url.rfind("https://", 0), 0u);
    EXPECT_TRUE(url.ends_with("/p/blog-page.html")) << url;
}

}  // namespace
