#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/sprite.h"
#include "game/screens/country_unlock_popup.h"
#include "game/screens/start_screen.h"
#include "game/shell/currency.h"
#include "game/shell/globals.h"
#include "game/shell/loading_screen.h"
#include "game/shell/store.h"
#include "tests/game/screens/hub_screens_fixture.h"

namespace {

// A win has just moved the player into `country`; the hub is entered and its arrival decision
// opens the reward at 1 s.
class CountryUnlockPopupTest : public HubScreensTest {
protected:
    CountryUnlockPopup* arrive(int country) {
        launch();
        setUDint("UDUnlockLevel", getCountryBunch(country - 1) + 1);  // the country's first level
        setUDint("RunningCountry", country);
        setUDbool("NewCountryUnlock", true);
        launch();  // the country as launch loads it
        setUDbool("Startfirst", true);
        LoadingScreen::RedirectView(SceneTarget::Hub, false);
        engine().frame();
        run(1.05);
        return newest_child<CountryUnlockPopup>(root());
    }
    CountryUnlockPopup* popup() { return newest_child<CountryUnlockPopup>(root()); }
};

TEST_F(CountryUnlockPopupTest, ArrivingPaysTheCountrysRewardWhenTheDiamondsLand) {
    struct Row {
        int country;
        int reward;
    };
    for (const Row& r : {Row{2, 750}, Row{5, 1000}, Row{11, 1000}}) {
        CountryUnlockPopup* p = arrive(r.country);
        ASSERT_NE(p, nullptr) << r.country;
        EXPECT_EQ(p->Flag()->file(), StoreKey("CountryUnlockFlag%d.png", r.country));
        const int before = GetDiamond();
        run(1.6);  // 1.65 s after it opened
        EXPECT_EQ(GetDiamond(), before) << "not before the flight lands";
        EXPECT_TRUE(getUDbool("NewCountryUnlock"));
        run(0.2);
        EXPECT_EQ(GetDiamond(), before + r.reward) << r.country;
        EXPECT_FALSE(getUDbool("NewCountryUnlock"));
        auto* hub = dynamic_cast<StartScreen*>(root());
        engine().frame();
        EXPECT_EQ(hub->DiamondLabel()->text(), std::to_string(before + r.reward));
        run(5);
        EXPECT_EQ(GetDiamond(), before + r.reward) << "once";
    }
}

// Touches are dead until 1.3 s and swallowed always; a Done tap closes it 0.4 s later.
TEST_F(CountryUnlockPopupTest, DoneClosesItOnceTheLockEnds) {
    CountryUnlockPopup* p = arrive(3);
    ASSERT_NE(p, nullptr);
    run(1.0);  // 1 s open, 2 s into the hub: the hub's own lock is over
    tap_node(*p->DoneButton());
    auto* hub = dynamic_cast<StartScreen*>(root());
    tap_node(*hub->SettingButton());  // beneath the popup: swallowed
    run(0.5);
    ASSERT_NE(popup(), nullptr) << "the tap at 1 s did nothing";
    EXPECT_EQ(root()->children().back()->kind(), std::string("CountryUnlockPopup"));
    tap_node(*p->DoneButton());
    run(0.3);
    EXPECT_NE(popup(), nullptr);
    run(0.2);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(getUDbool("NewCountryUnlock"));
}

// The reward is paid exactly once, however early the popup goes.
TEST_F(CountryUnlockPopupTest, AnEarlyExitStillPaysTheRewardOnce) {
    struct Row {
        const char* how;
        double after;  // seconds after the popup opened
        int leave;     // 0 back key, 1 Done, 2 scene switch to a room
    };
    for (const Row& r : {Row{"back key", 0.5, 0}, Row{"Done just after the lock", 1.31, 1}, Row{"scene switch", 0.2, 2}}) {
        CountryUnlockPopup* p = arrive(2);
        ASSERT_NE(p, nullptr) << r.how;
        const int before = GetDiamond();
        run(r.after - 0.05);
        if (r.leave == 0) engine().back_key();
        if (r.leave == 1) tap_node(*p->DoneButton());
        if (r.leave == 2) LoadingScreen::RedirectView(SceneTarget::BeachView, false);
        run(1.0);
        EXPECT_EQ(popup(), nullptr) << r.how;
        EXPECT_EQ(GetDiamond(), before + 750) << r.how;
        EXPECT_FALSE(getUDbool("NewCountryUnlock")) << r.how;
        run(2.0);
        EXPECT_EQ(GetDiamond(), before + 750) << r.how << ": once";
    }
}

// The reward stays owed until it is credited: a hub left before its arrival decisions leaves
// it for the next entry; once paid it is not offered again, and a popup opened with nothing
// owed pays nothing.
TEST_F(CountryUnlockPopupTest, TheRewardIsOwedUntilItIsCredited) {
    launch();
    setUDint("UDUnlockLevel", 4);
    setUDint("RunningCountry", 2);
    setUDbool("NewCountryUnlock", true);
    to_hub();
    const int before = GetDiamond();
    engine().back_key();  // at 0.5 s, before the decisions
    run(1.0);
    ASSERT_EQ(root_kind(), "MainScreen");
    EXPECT_TRUE(getUDbool("NewCountryUnlock"));
    EXPECT_EQ(GetDiamond(), before);
    to_hub();
    run(0.6);
    ASSERT_NE(popup(), nullptr) << "still owed";
    run(2.0);
    EXPECT_EQ(GetDiamond(), before + 750);
    to_hub();
    run(1.0);
    EXPECT_EQ(popup(), nullptr);
    ASSERT_NE(open<CountryUnlockPopup>("CountryUnlockPopup"), nullptr);
    run(3.0);
    EXPECT_EQ(GetDiamond(), before + 750);
}

}  // namespace
