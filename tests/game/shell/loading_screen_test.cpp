/*
 * Exercises the switch from one screen to another through LoadingScreen::RedirectView, with the
 * ads and banners it asks of the host. When ads are allowed and no switch is pending, an even
 * InterstitialCTR puts the loading scene in between and an odd one switches directly; a completed
 * switch adds one. SceneToReplace holds the target while the loading scene runs and is 0
 * otherwise. The tests set the counter, redirect, advance the clock with run() and then look at
 * the root, the recorded host calls and these statics.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "engine/core/log.h"
#include "engine/graphics/clipping_node.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/progress_timer.h"
#include "game/shell/globals.h"
#include "game/shell/loading_screen.h"
#include "tests/game/screens/game_fixture.h"

namespace {

class LoadingScreenTest : public GameFixture {
protected:
    // Each test thus starts on "MainScreen" with the app already running.
    LoadingScreenTest() { launch(); }

    // Switches through RedirectView and lets the replacement happen.
    void redirect(int target, bool ad) {
        // The replacement takes effect in the next frame, so the old root would still be showing
        // without the frame() call.
        LoadingScreen::RedirectView(target, ad);
        engine().frame();
    }
    // What the scene's root calls itself: a theme room or screen class.
    [[nodiscard]] std::string showing() {
        // Some screens are plain layers whose kind says nothing, so their name is used instead.
        const std::string kind = root_kind();
        return kind == "Layer" ? root_name() : kind;
    }
};

TEST_F(LoadingScreenTest, CounterParityDecidesTheLoadingSceneForAdAllowedSwitches) {
    struct Step {
        int target;
        bool ad;
        int counter_before;
        bool through_loading;
        std::string lands_on;
    };
    // Play, then two loops hub -> room -> hub, then the hub's back key.
    const Step steps[] = {
        {25, false, 0, false, "StartScreen"}, {2, true, 1, false, "CasualView"}, {25, true, 2, true, "StartScreen"},
        {4, true, 3, false, "BeachView"},     {25, true, 4, true, "StartScreen"}, {30, true, 5, false, "MainScreen"},
    };
    // The steps form a chain, each leaving the counter one higher for the next. The first is
    // direct despite the even 0 because it does not allow an ad; target 25 at counter 2 does, and
    // goes through the loading scene.
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "target " << s.target << " with the counter at " << s.counter_before);
        ASSERT_EQ(InterstitialCTR, s.counter_before);
        host_->clear_calls();
        {
            // The capture ends with the block, so it holds the lines of the redirect alone.
            eng::LogCapture log;
            redirect(s.target, s.ad);
            EXPECT_EQ(log.contains("InterstitialCTR==Call Ad"), s.through_loading);
        }
        if (s.through_loading) {
            EXPECT_EQ(showing(), "LoadingScreen");
            EXPECT_EQ(InterstitialCTR, s.counter_before) << "the loading scene does not count";
            EXPECT_EQ(LoadingScreen::SceneToReplace, s.target);
            // Just past the 4.1 s at which the loading scene switches.
            run(4.2);
            EXPECT_EQ(calls("ShowFullScreenAd"), 1);
        } else {
            EXPECT_EQ(calls("ShowFullScreenAd"), 0);
        }
        run(0.3);  // the fade
        EXPECT_EQ(showing(), s.lands_on);
        EXPECT_EQ(InterstitialCTR, s.counter_before + 1);
        EXPECT_EQ(LoadingScreen::SceneToReplace, 0);
        EXPECT_FALSE(LoadingScreen::RIsAsShow);
    }
}

TEST_F(LoadingScreenTest, BannerAndFadeOfEachDirectSwitch) {
    struct Case {
        int target;
        const char* banner;
        double fade;  // 0: no transition
    };
    for (const Case& c : {Case{30, "HideBanner", 0.2}, Case{25, "ShowBanner", 0.2}, Case{1, "ShowBanner", 0.0},
                          Case{5, "ShowBanner", 0.0}}) {
        InterstitialCTR = 1;  // odd: a direct switch
        host_->clear_calls();
        // Called without the helper so that the host calls are checked before a frame runs: the
        // banner is asked for within the call itself.
        LoadingScreen::RedirectView(c.target, true);
        ASSERT_FALSE(host_->calls().empty());
        EXPECT_EQ(host_->calls().front().method, c.banner) << c.target;
        engine().frame();
        // Null when the switch has no transition, which the next line turns into a duration of 0.
        const eng::Transition* fade = engine().transition();
        EXPECT_EQ(fade ? fade->duration : 0.0, c.fade) << c.target;
        // Outlasts the 0.2 s fade, so that the next case does not start inside it.
        run(0.3);
    }
}

TEST_F(LoadingScreenTest, LoadingSceneAsksForAdsThenSwitchesAt4Point1SecondsToTheFirstTarget) {
    InterstitialCTR = 2;
    RunningView = 2;
    host_->clear_calls();
    redirect(RunningView, true);
    ASSERT_EQ(showing(), "LoadingScreen");
    EXPECT_EQ(calls("ShowBanner"), 1);
    // Target 2 leads to "CasualView" and 4 to "BeachView", so the root at the end tells which
    // value was kept.
    RunningView = 4;  // a theme change meanwhile does not move the pending switch

    // The runs add up to 0.9, 1.1, 3.9, 4.05 and 4.15 s. They bracket the three events: the ad
    // set-up near 1 s, the full-screen ad near 4 s and the switch at 4.1 s.
    run(0.9);
    EXPECT_EQ(calls("LoadBannerAndInterstitialInit"), 0);
    run(0.2);
    EXPECT_EQ(calls("LoadBannerAndInterstitialInit"), 1);
    run(2.8);  // 3.9 s
    EXPECT_EQ(calls("ShowFullScreenAd"), 0);
    run(0.15);  // 4.05 s
    EXPECT_EQ(calls("ShowFullScreenAd"), 1);
    EXPECT_EQ(showing(), "LoadingScreen");
    run(0.1);  // past 4.1 s, and the replacement's frame
    EXPECT_EQ(showing(), "CasualView");
    EXPECT_EQ(InterstitialCTR, 3);
}

TEST_F(LoadingScreenTest, LoadingSceneShowsItsProgressBarAndLetsTouchesThrough) {
    InterstitialCTR = 0;
    redirect(25, true);
    ASSERT_EQ(showing(), "LoadingScreen");
    auto* layer = dynamic_cast<LoadingScreen*>(root());
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->scale_x(), mrXscale);
    eng::ProgressTimer* bar = layer->ProgressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->describe(), "LoadingProgressup.png");
    // With the midpoint on the left edge and change along x alone, the bar fills from left to
    // right at its full height.
    EXPECT_EQ(bar->midpoint(), (eng::Vec2{0.0f, 0.5f}));
    EXPECT_EQ(bar->bar_change_rate(), (eng::Vec2{1.0f, 0.0f}));
    EXPECT_EQ(bar->parent()->describe(), "LoadingProgressback.png");
    run(2.0);
    // Two of the four seconds have passed; one point of tolerance is 0.04 s, enough for the frame
    // steps.
    EXPECT_NEAR(bar->percentage(), 50.0f, 1.0f);
    eng::LogCapture log;
    engine().tap({320, 568});
    EXPECT_TRUE(log.contains("Vec2(320,568);"));
    engine().back_key();
    // This makes 3 s in all, still before the timed switch, so a different root could come from
    // the tap or the back key alone.
    run(1.0);
    EXPECT_EQ(showing(), "LoadingScreen") << "neither a touch nor the back key does anything";
}

TEST_F(LoadingScreenTest, ACallWhileOneIsPendingSwitchesAtOnceAndTheLoadingSceneGoesWithIt) {
    InterstitialCTR = 2;
    redirect(25, true);
    ASSERT_EQ(showing(), "LoadingScreen");
    run(1.0);
    host_->clear_calls();
    // The counter is still 2, which would normally mean the loading scene again; the pending
    // target is what makes this switch direct.
    redirect(3, true);  // pending: direct, whatever the parity
    EXPECT_EQ(showing(), "GlamView");
    // One more than before, not two: the abandoned switch to 25 is not counted.
    EXPECT_EQ(InterstitialCTR, 3);
    EXPECT_EQ(LoadingScreen::SceneToReplace, 0);
    // Longer than the whole loading time, so a timer that survived the replaced scene would fire
    // within it.
    run(5.0);
    EXPECT_EQ(showing(), "GlamView");
    EXPECT_EQ(calls("ShowFullScreenAd"), 0);
    EXPECT_EQ(InterstitialCTR, 3);
}

TEST_F(LoadingScreenTest, HostAdPauseHoldsTheSwitchUntilResume) {
    InterstitialCTR = 0;
    redirect(25, true);
    // The pause has to fall into the short gap between the ad request near 4 s and the switch at
    // 4.1 s.
    run(4.02);  // the interstitial has been asked for
    ASSERT_EQ(calls("ShowFullScreenAd"), 1);
    app_->on_ad_pause();  // the host shows its ad and pauses the game
    // Far more than the 0.08 s left before the switch, so the timer must really be held.
    run(3.0);
    EXPECT_EQ(showing(), "LoadingScreen");
    app_->on_ad_resume();
    // Covers the remaining 0.08 s and the 0.2 s fade.
    run(0.4);
    EXPECT_EQ(showing(), "StartScreen");
}

TEST_F(LoadingScreenTest, UnknownTargetsSwitchNothingAndChangeNothing) {
    for (int target : {7, 0, -1, 24, 31}) {
        // An even counter with ads allowed would lead to the loading scene if the target were
        // accepted.
        InterstitialCTR = 2;
        LoadingScreen::SceneToReplace = 0;
        // A completed switch leaves this false, so starting from true makes an unwanted change
        // visible.
        LoadingScreen::RIsAsShow = true;
        host_->clear_calls();
        eng::LogCapture log;
        redirect(target, true);
        run(5.0);
        EXPECT_EQ(showing(), "MainScreen") << target;
        EXPECT_EQ(InterstitialCTR, 2) << target;
        EXPECT_EQ(LoadingScreen::SceneToReplace, 0) << target;
        EXPECT_TRUE(LoadingScreen::RIsAsShow) << target;
        EXPECT_EQ(calls("ShowBanner") + calls("ShowFullScreenAd"), 0) << target;
        int lines = 0;
        for (const auto& line : log.lines()) lines += line.find("RedirectView") != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1) << target;
    }
}

TEST_F(LoadingScreenTest, LoadingSceneArtAndTheShineRunningAlongTheBar) {
    InterstitialCTR = 0;
    redirect(25, true);
    auto* layer = dynamic_cast<LoadingScreen*>(root());
    ASSERT_NE(layer, nullptr);

    struct Part {
        const char* file;
        eng::Vec2 position;
    };
    const Part parts[] = {{"Loadingbg.jpg", {320, 568}}, {"MS_Title.png", {320, 568}}, {"LoadingProgressback.png", {320, 120}}};
    // Fails here before the loop can index past the children.
    ASSERT_EQ(layer->children().size(), std::size(parts));
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        const eng::Node& n = *layer->children()[i];
        EXPECT_EQ(n.describe(), parts[i].file);
        EXPECT_EQ(n.position(), parts[i].position) << parts[i].file;
        EXPECT_EQ(n.local_z(), 1) << parts[i].file;
    }

    // The bar sits at its back's centre; the shine is clipped to the bar's own picture.
    eng::ProgressTimer* bar = layer->ProgressBar();
    const eng::Size back = bar->parent()->content_size();
    // A child's position is relative to its parent, so half the back's size is its centre.
    EXPECT_EQ(bar->position(), (eng::Vec2{back.width / 2, back.height / 2}));
    ASSERT_EQ(bar->children().size(), 1u);
    auto* clip = dynamic_cast<eng::ClippingNode*>(bar->children().front().get());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->local_z(), 1);
    EXPECT_EQ(clip->anchor(), (eng::Vec2{1, 1}));
    EXPECT_EQ(clip->position(), (eng::Vec2{bar->content_size().width / 2, bar->content_size().height / 2}));
    EXPECT_FLOAT_EQ(clip->alpha_threshold(), 0.1f);
    ASSERT_NE(clip->stencil(), nullptr);
    EXPECT_EQ(clip->stencil()->describe(), "LoadingProgressup.png");

    ASSERT_EQ(clip->children().size(), 1u);
    auto* shine = dynamic_cast<eng::ParticleSystem*>(clip->children().front().get());
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->describe(), "LoadingShine.plist");
    EXPECT_EQ(shine->local_z(), 1);
    // The move covers 519 points, from -260 to 259, in 4 s. That is about 2.2 points per frame at
    // 60 frames a second, hence the tolerance of 2.5.
    EXPECT_NEAR(shine->position().x, -260.0f, 2.5f) << "one frame into its move";
    EXPECT_EQ(shine->position().y, 5.0f);
    EXPECT_TRUE(shine->active());
    EXPECT_FALSE(shine->auto_remove_on_finish());
    run(2.0);
    EXPECT_NEAR(shine->position().x, 0.0f, 6.0f) << "halfway along in 2 of its 4 s";
    // Reaches 4.05 s: the 4 s move is over, so the end position is exact, and the switch at 4.1 s
    // has not yet replaced the layer that owns these raw pointers.
    run(2.05);
    EXPECT_EQ(shine->position(), (eng::Vec2{259, 5}));
    EXPECT_FLOAT_EQ(bar->percentage(), 100.0f);
}

}  // namespace
