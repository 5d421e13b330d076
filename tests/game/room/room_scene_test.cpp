// The theme room's scene: what set-up builds, the entrance timeline, the touch lock and the
// listeners, driven through the scene switcher, the engine's touches and the virtual clock.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/log.h"
#include "engine/services/random.h"
#include "game/shell/globals.h"
#include "game/shell/scene_targets.h"
#include "game/shell/store.h"
#include "room_fixture.h"

namespace {

class RoomScene : public RoomFixture {};

// One row per theme: the room to enter and how many ads requests its entrance should make.
struct Entrance {
    int theme;
    int ads_calls;
};

class RoomEntrance : public RoomFixture, public testing::WithParamInterface<Entrance> {};

// Locked until 2.0 s with taps recording only their point; the ads request at 1.0 s (none in
// the western room); the model fades in from 1.5 s to 2.0 s, hidden layers included.
TEST_P(RoomEntrance, Timeline) {
    const Entrance e = GetParam();
    launch();
    // Launching may have made host calls of its own, so the count starts from the room's entry.
    host_->clear_calls();
    enter(e.theme);
    ThemeRoom* r = room();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->IsHeld());
    // Keeps a layer that starts hidden, to show at the end that the fade raises its opacity to 255
    // without making it visible. Every room needs at least one such layer for this test.
    eng::Sprite* hidden = nullptr;
    for (const auto& l : r->CharacterLayers)
        if (!l->visible()) hidden = l.get();
    ASSERT_NE(hidden, nullptr);

    // Checked at 0.9 s and again at 1.1 s, on both sides of the request at 1.0 s.
    run(0.9);
    EXPECT_EQ(calls("LoadBannerAndInterstitialInit"), 0);
    {
        eng::LogCapture log;
        // The room is still locked, yet the tap is logged and its point stored; the lock stops
        // what a tap would trigger, not its recording.
        engine().tap({100, 700});
        EXPECT_TRUE(log.contains("C-Vec2(100,"));
        EXPECT_NEAR(r->TouchPoint.x, 100, 0.01);
    }
    run(0.2);  // 1.1 s
    EXPECT_EQ(calls("LoadBannerAndInterstitialInit"), e.ads_calls);
    EXPECT_EQ(r->CharacterNode->opacity(), 0);
    // Strictly between 0 and 255 proves a gradual fade; a model switched on at once would fail one
    // of the two checks.
    run(0.5);  // 1.6 s: fading
    EXPECT_GT(r->CharacterNode->opacity(), 0);
    EXPECT_LT(r->CharacterNode->opacity(), 255);
    EXPECT_TRUE(r->IsHeld());
    // The lock must hold at 1.9 s and be gone at 2.1 s, which pins its end to within 0.1 s of 2.0
    // s.
    run(0.3);  // 1.9 s
    EXPECT_TRUE(r->IsHeld());
    run(0.2);  // 2.1 s
    EXPECT_FALSE(r->IsHeld());
    EXPECT_FALSE(r->HasPendingEnableTouch());
    EXPECT_EQ(r->CharacterNode->opacity(), 255);
    for (const auto& l : r->CharacterLayers) EXPECT_EQ(l->opacity(), 255) << image_of(l.get());
    EXPECT_FALSE(hidden->visible()) << "hidden layers stay hidden";
    // Three more seconds without a further call show that the request is not repeated.
    run(3.0);
    EXPECT_EQ(calls("LoadBannerAndInterstitialInit"), e.ads_calls);
}

INSTANTIATE_TEST_SUITE_P(Themes, RoomEntrance,
                         testing::Values(Entrance{1, 1}, Entrance{2, 1}, Entrance{3, 1}, Entrance{4, 1}, Entrance{5, 0}));

TEST_F(RoomScene, HoldTouchOFFReplacesAPendingUnlockShorterOrLonger) {
    struct Case {
        float first, second;  // holds 0.5 s apart
        double locked_until;  // seconds after the second hold
    };
    // In the first case the second hold, made at 0.5 s, ends at 0.7 s, before the first would have
    // ended at 1.0 s. In the second case it ends at 2.5 s, and an unlock left over from the first
    // hold would open the room too early, at 1.0 s.
    for (const Case& c : {Case{1.0f, 0.2f, 0.2}, Case{1.0f, 2.0f, 2.0}}) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        enter(4);
        ThemeRoom* r = room();
        run(2.5);
        ASSERT_FALSE(r->IsHeld());
        r->HoldTouchOFF(c.first);
        run(0.5);
        r->HoldTouchOFF(c.second);
        // Looks 0.1 s before and 0.1 s after the expected unlock.
        run(c.locked_until - 0.1);
        EXPECT_TRUE(r->IsHeld());
        run(0.2);
        EXPECT_FALSE(r->IsHeld());
        // Runs past the moment the first hold's unlock was due, in case it still had an effect.
        run(c.first);
        EXPECT_FALSE(r->IsHeld()) << "the dropped unlock left no lock behind";
    }
    // EnableTouch also drops what is pending.
    ThemeRoom* r = room();
    r->HoldTouchOFF(5.0f);
    r->EnableTouch();
    EXPECT_FALSE(r->IsHeld());
    EXPECT_FALSE(r->HasPendingEnableTouch());
}

TEST_F(RoomScene, ReEntryDrawsANewBackgroundAndRebuildsEveryLayer) {
    launch();
    auto& twister = engine().services().random->twister();
    for (int visit = 0; visit < 4; ++visit) {
        SCOPED_TRACE(visit);
        // Drawing from a copy leaves the engine's own generator where it is, so the room draws the
        // same number. This holds only while the background is the first thing drawn from the
        // generator after this line; an earlier draw during entry would break the prediction.
        std::mt19937 copy = twister;
        const int expected = static_cast<int>(eng::uniform_int(copy, 1, 5));
        ViewItemApply[1][20] = true;  // the Indian Tikka of an earlier visit
        // 39 is not a category id of this theme, so the check below shows that entry clears the
        // row beyond the ids in use.
        ViewItemApply[0][39] = true;
        enter(1);
        ThemeRoom* r = room();
        EXPECT_EQ(image_of(r->RoomBg.get()), "I_bg" + std::to_string(expected) + ".jpg");
        EXPECT_FALSE(ViewItemApply[1][20]);
        EXPECT_FALSE(ViewItemApply[0][39]);
        const room::ThemeRecord& theme = r->Theme();
        for (std::size_t i = 0; i < theme.layers.size(); ++i) {
            // Tag and opacity are read right after entry, before the fade at 1.5 s, so each layer
            // must still be at 0.
            EXPECT_EQ(r->CharacterLayers[i]->tag(), 0);
            EXPECT_EQ(r->CharacterLayers[i]->opacity(), 0);
            EXPECT_EQ(image_of(r->CharacterLayers[i].get()), room::LayerStartFile(theme, theme.layers[i], WhichModel));
        }
        // What this visit changes must not reach the next one.
        run(2.5);
        // The next pass of the loop looks for tag 0 and the start file on this layer, so a layer
        // carried over from this visit would be caught there.
        r->CharacterLayer(0)->set_tag(7);
        r->CharacterLayer(0)->set_texture("I_D_Choli_5.png");
        r->CharacterLayer(1)->set_visible(true);
    }
}

TEST_F(RoomScene, MovesAreRecordedAndACancelledTouchActsAsEnded) {
    enter(2);
    ThemeRoom* r = room();
    run(2.5);
    {
        eng::LogCapture log;
        engine().touch_down(0, {300, 400});
        engine().touch_move(0, {310, 420});
        // The touch arrives in screen units and is divided by the room's scale, so the expected y
        // is 420 / mrYscale and not 420.
        EXPECT_NEAR(r->TouchPoint.y, 420 / mrYscale, 0.01) << "moves are recorded in the room's space";
        // The cancel carries a point of its own, which must be logged and stored just as the point
        // of an ended touch is.
        engine().touch_cancel(0, {320, 440});
        EXPECT_TRUE(log.contains("C-Vec2(320,"));
        EXPECT_NEAR(r->TouchPoint.x, 320, 0.01);
    }
}

// A room whose set-up always fails, built on a valid theme record so that init is the only thing
// that goes wrong.
class FailingRoom : public ThemeRoom {
public:
    FailingRoom() : ThemeRoom(*room::FindTheme(4)) {}
    bool init() override { return false; }
};

// The beach room made to fail its set-up: on a switch through the loading scene the player
// ends on the hub, with one line naming the room.
TEST_F(RoomScene, ARoomThatCannotBeSetUpGivesNoSceneAndOneLogLine) {
    bare_engine();
    {
        eng::LogCapture log;
        EXPECT_EQ(RoomSceneOf(eng::Node::make<FailingRoom>(), 4), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("theme room 4"));
    }
    struct Restore {
        ~Restore() { SetSceneMakerForTest(SceneTarget::BeachView, nullptr); }
    } restore;
    SetSceneMakerForTest(SceneTarget::BeachView, [] { return RoomSceneOf(eng::Node::make<FailingRoom>(), 4); });
    launch();
    setUDbool("Startfirst", true);  // the hub opens no daily tasks
    InterstitialCTR = 0;            // even: through the loading scene
    eng::LogCapture log;
    LoadingScreen::RedirectView(SceneTarget::BeachView, true);
    run(0.5);
    EXPECT_EQ(root_kind(), "LoadingScreen");
    run(4.2);  // the bar, the interstitial, the switch 0.1 s later, the hub's fade
    EXPECT_EQ(root_kind(), "StartScreen") << "on to the hub";
    EXPECT_EQ(room(), nullptr);
    int lines = 0;
    for (const auto& line : log.lines()) lines += line.find("theme room 4") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
