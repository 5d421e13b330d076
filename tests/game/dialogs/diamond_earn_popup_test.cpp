/*
 * Follows the free-diamonds offer from opening to payment. A tap on watch asks the host for an ad,
 * the reward arrives as a flag in the store, and the waiting offer sees the flag, clears it and
 * sends the diamonds flying. The credit comes on landing, or earlier if the offer is torn down in
 * mid-flight. Tests start from 100 diamonds, so the balance tells which mode paid and how often.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/dialogs/daily_task.h"
#include "game/dialogs/diamond_earn_popup.h"
#include "game/shell/currency.h"
#include "game/shell/store.h"
#include "tests/game/screens/game_fixture.h"

namespace {

class DiamondEarnPopupTest : public GameFixture {
protected:
    DiamondEarnPopupTest() {
        bare_engine();
        screen = eng::Layer::create();
        scene()->add_child(screen);
        setUDint("UDDiamond", 100);
    }
    // ChangePopup() has to follow create(), as the amount is 0 until a mode is set. The screen
    // owns the offer, so the pointer is good only until the offer is removed.
    DiamondEarnPopup* open(int mode = FreeDiamonds) {
        auto offer = DiamondEarnPopup::create();
        screen->add_child(offer, 100);
        offer->ChangePopup(mode);
        return offer.get();
    }
    [[nodiscard]] DiamondEarnPopup* shown() const {
        return dynamic_cast<DiamondEarnPopup*>(screen->child_by_name("DiamondEarnPopup"));
    }
    // Taps watch once it has popped in; the video is asked for 0.4 s later.
    void watch(DiamondEarnPopup& offer) {
        run(0.65);
        tap_node(*offer.VideoButton());
        run(0.45);
    }
    void reward() { setUDbool(DiamondEarnPopup::kRewardKey, true); }

    std::shared_ptr<eng::Layer> screen;
};

TEST_F(DiamondEarnPopupTest, ModesSetAmountTextAndTitle) {
    auto offer = DiamondEarnPopup::create();
    EXPECT_EQ(offer->Amount(), 0) << "until ChangePopup";
    struct Row {
        int mode, amount;
        const char* text;
        const char* title;
    };
    // Mode -3 gets the same offer as mode 1, so a value outside the two named modes falls back to
    // the 400 diamonds.
    for (const Row& r : {Row{0, 250, "You are running out of Diamond do you want free 250 diamonds?", "NED_Title.png"},
                         Row{1, 400, "Watch short Video to get free 400 diamonds", "Free_Title.png"},
                         Row{-3, 400, "Watch short Video to get free 400 diamonds", "Free_Title.png"}}) {
        DiamondEarnPopup* o = open(r.mode);
        EXPECT_EQ(o->Amount(), r.amount) << r.mode;
        EXPECT_EQ(o->OfferText()->text(), r.text) << r.mode;
        EXPECT_EQ(o->Title()->file(), r.title) << r.mode;
        o->remove_from_parent();
    }
}

TEST_F(DiamondEarnPopupTest, AWatchedVideoPaysOnceWhenTheDiamondsLandAndTheOfferGoesAFlightLater) {
    DiamondEarnPopup* offer = open();
    watch(*offer);
    EXPECT_EQ(calls("ShowRewardAd"), 1);
    EXPECT_TRUE(offer->Waiting());
    tap_node(*offer->VideoButton());
    run(0.45);
    EXPECT_EQ(calls("ShowRewardAd"), 2) << "a second tap asks the host for another video";
    tap_node(*offer->VideoButton());
    run(0.2);  // a third request is on its way when the reward comes

    reward();
    engine().frame();
    EXPECT_FALSE(getUDbool(DiamondEarnPopup::kRewardKey)) << "cleared as it is seen";
    run(0.7);
    EXPECT_EQ(calls("ShowRewardAd"), 2) << "the first reward ends the offer: no request after it";
    EXPECT_EQ(GetDiamond(), 100) << "not before the diamonds land";
    // Nothing is paid 0.7 s after the reward was seen and everything is at 0.8 s, so the flight
    // ends in between. The offer stays up after the landing.
    run(0.1);
    EXPECT_EQ(GetDiamond(), 500);
    EXPECT_EQ(DailyTask::Count(EarnGems), 400);
    EXPECT_EQ(effects("KeyDiamondCollect.mp3"), 1);
    ASSERT_NE(shown(), nullptr);
    reward();  // a late second reward is not this offer's to pay
    run(0.7);
    EXPECT_EQ(shown(), nullptr) << "gone at twice the flight time";
    EXPECT_EQ(GetDiamond(), 500);
    EXPECT_TRUE(getUDbool(DiamondEarnPopup::kRewardKey)) << "left for the next offer";
}

TEST_F(DiamondEarnPopupTest, AStaleRewardPaysOnlyOnceTheVideoIsAskedFor) {
    reward();
    DiamondEarnPopup* offer = open(OutOfDiamonds);
    // The old flag sits unread until the video is asked for, and then counts as this offer's
    // reward: 100 + 250 = 350.
    run(0.6);
    EXPECT_TRUE(getUDbool(DiamondEarnPopup::kRewardKey)) << "no poll before the request";
    tap_node(*offer->VideoButton());
    run(0.4);
    engine().frame();
    EXPECT_FALSE(getUDbool(DiamondEarnPopup::kRewardKey));
    run(0.8);
    EXPECT_EQ(GetDiamond(), 350);
}

TEST_F(DiamondEarnPopupTest, TornDownDuringTheFlightStillPaysExactlyOnce) {
    struct Row {
        const char* how;
        std::function<void()> tear_down;
    };
    // Each entry looks up its target when called, so it acts on the screen and engine rebuilt for
    // its round. The fixture also holds the screen, so taking the screen out of the scene does not
    // by itself destroy it.
    const std::vector<Row> rows = {
        {"removed", [this] { shown()->remove_from_parent(); }},
        {"its screen removed", [this] { screen->remove_from_parent(); }},
        {"scene replaced", [this] { engine().replace_scene(eng::Scene::create()); }},
        {"engine gone", [this] { engine_.reset(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.how);
        bare_engine();
        screen = eng::Layer::create();
        scene()->add_child(screen);
        setUDint("UDDiamond", 100);
        DiamondEarnPopup* offer = open();
        watch(*offer);
        reward();
        run(0.3);  // seen and cleared; the diamonds are in the air
        ASSERT_EQ(GetDiamond(), 100);
        r.tear_down();
        // The extra second gives a landing that outlived the tear-down time to pay again, which
        // would show as 900.
        if (engine_) run(1.0);
        EXPECT_EQ(store_->get_int("UDDiamond"), 500);
        // Diamonds go back to 100 for each row but the gem counter does not, so it climbs 400,
        // 800, 1200, 1600. Both are read through store_, as the last row leaves no engine.
        EXPECT_EQ(store_->get_int("DCTask4"), 400 * (&r - rows.data() + 1));
        EXPECT_FALSE(store_->get_bool(DiamondEarnPopup::kRewardKey));
    }
}

TEST_F(DiamondEarnPopupTest, NoThanksClosesFrom3Point1Seconds) {
    DiamondEarnPopup* offer = open();
    // The first tap comes at 2.95 s and must be ignored. The second comes at 3.45 s, past the 3.1
    // s mark, and the offer is gone 0.45 s later.
    run(2.95);
    tap_node(*offer->NoThanks());
    run(0.5);
    ASSERT_NE(shown(), nullptr) << "still popping in";
    tap_node(*offer->NoThanks());
    run(0.45);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(calls("ShowRewardAd"), 0);
}

}  // namespace
