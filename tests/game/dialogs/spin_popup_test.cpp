// The spin wheel on the hub, on a fixed local clock and seeded random sources.
#include <gtest/gtest.h>

#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "engine/services/local_clock.h"
#include "engine/services/random.h"
#include "game/dialogs/spin_popup.h"
#include "game/shell/store.h"
#include "tests/game/screens/game_fixture.h"

namespace {

using Payout = SpinPopup::Payout;

TEST(SpinReward, LandingTable) {
    struct Row {
        int b;
        Payout payout;
        int diamonds;
    };
    const Row rows[] = {{0, Payout::nothing, 0},      {44, Payout::nothing, 0},     {45, Payout::diamonds, 5},
                        {59, Payout::diamonds, 5},    {60, Payout::diamonds, 2},    {89, Payout::diamonds, 2},
                        {90, Payout::extra_spin, 0},  {135, Payout::extra_spin, 0}, {136, Payout::diamonds, 5},
                        {179, Payout::diamonds, 5},   {180, Payout::nothing, 0},    {225, Payout::nothing, 0},
                        {226, Payout::diamonds, 10},  {269, Payout::diamonds, 10},  {270, Payout::extra_spin, 0},
                        {316, Payout::extra_spin, 0}, {317, Payout::diamonds, 100}, {359, Payout::diamonds, 100}};
    for (const Row& r : rows) {
        const auto reward = SpinPopup::RewardFor(r.b);
        EXPECT_EQ(reward.payout, r.payout) << r.b;
        EXPECT_EQ(reward.diamonds, r.diamonds) << r.b;
    }
}

class SpinPopupTest : public GameFixture {
protected:
    SpinPopupTest() {
        launch();
        setUDbool("Startfirst", true);  // the hub opens no daily tasks over the screen under test
        LoadingScreen::RedirectView(25, false);
        run(0.5);
        engine().services().clock = clock_;
    }
    SpinPopup* open() {
        auto popup = SpinPopup::create();
        root()->add_child(popup, 100);
        engine().frame();
        return popup.get();
    }
    // Seeds the shared twister so that the next spin from rotation 0 lands in [lo, hi].
    void steer_landing(int lo, int hi) {
        for (std::uint32_t seed = 1; seed < 100000; ++seed) {
            std::mt19937 t(seed);
            const int a = static_cast<int>(eng::uniform_int(t, 30000, 30360));
            const float r = (0.0f + static_cast<float>(0.85 * a)) + static_cast<float>(0.15 * a);
            const int b = static_cast<int>(r) % 360;
            if (b >= lo && b <= hi) {
                engine().services().random->seed_twister(seed);
                return;
            }
        }
        FAIL() << "no seed lands in " << lo << ".." << hi;
    }
    void spin_by_button(SpinPopup* p) {
        run(0.7);  // the buttons have popped in
        ASSERT_TRUE(p->SpinButton()->visible());
        tap_node(*p->SpinButton());
    }

    std::shared_ptr<eng::FixedClock> clock_ = std::make_shared<eng::FixedClock>(eng::LocalTime{2026, 3, 5, 12, 0, 0});
};

TEST_F(SpinPopupTest, TheDaysFreeSpinPaysItsLandingOnceAndThenTheVideoIsOffered) {
    SpinPopup* p = open();
    EXPECT_EQ(getUDint("LastDate"), 5);
    EXPECT_TRUE(p->SpinButton()->visible());
    EXPECT_FALSE(p->VideoButton()->visible());
    steer_landing(317, 359);  // 100 diamonds
    const int before = getUDint("UDDiamond");
    spin_by_button(p);
    run(5.0);
    EXPECT_TRUE(p->Spinning());
    EXPECT_EQ(getUDint("UDDiamond"), before);
    run(5.5);
    EXPECT_FALSE(p->Spinning());
    EXPECT_EQ(getUDint("UDDiamond"), before + 100);
    EXPECT_EQ(SpinPopup::RewardFor(p->SpinAngle()).diamonds, 100);
    EXPECT_EQ(static_cast<int>(p->Wheel()->rotation()) % 360, p->SpinAngle()) << "paid by where the wheel stands";
    EXPECT_TRUE(p->VideoButton()->visible());
    EXPECT_FALSE(p->SpinButton()->visible());
    run(3.0);
    EXPECT_EQ(getUDint("UDDiamond"), before + 100) << "paid once";
}

TEST_F(SpinPopupTest, DayRuleSameDayNextDayAndTheSameDayAMonthLater) {
    open()->remove_from_parent();  // first opening: the day's free spin is offered and recorded
    SpinPopup* p = open();
    EXPECT_TRUE(p->VideoButton()->visible()) << "same day, no spin owed";
    EXPECT_FALSE(p->SpinButton()->visible());
    p->remove_from_parent();
    clock_->set({2026, 4, 5, 9, 0, 0});
    p = open();
    EXPECT_TRUE(p->VideoButton()->visible()) << "the 5th of another month is the same day";
    p->remove_from_parent();
    clock_->set({2026, 4, 6, 9, 0, 0});
    p = open();
    EXPECT_TRUE(p->SpinButton()->visible()) << "a new day";
    EXPECT_EQ(getUDint("LastDate"), 6);
}

TEST_F(SpinPopupTest, PlusOneSpinOwesAFreeSpinAcrossAReopening) {
    SpinPopup* p = open();
    steer_landing(90, 135);
    spin_by_button(p);
    run(10.5);
    EXPECT_TRUE(getUDbool("setfreespin"));
    EXPECT_TRUE(p->SpinButton()->visible());
    EXPECT_FALSE(p->VideoButton()->visible());
    p->remove_from_parent();
    p = open();
    EXPECT_TRUE(p->SpinButton()->visible());
    steer_landing(0, 44);
    spin_by_button(p);
    EXPECT_TRUE(getUDbool("setfreespin")) << "spent as the spin starts, 0.2 s after the tap";
    run(0.25);
    EXPECT_FALSE(getUDbool("setfreespin")) << "the spin started clears the owed spin";
}

TEST_F(SpinPopupTest, AVideoTapSpinsOnceWhetherOrNotTheVideoPays) {
    open()->remove_from_parent();
    SpinPopup* p = open();
    host_->clear_calls();
    run(0.7);
    steer_landing(226, 269);
    const int before = getUDint("UDDiamond");
    tap_node(*p->VideoButton());
    run(0.3);
    EXPECT_EQ(calls("ShowRewardAd"), 1);
    EXPECT_TRUE(p->Spinning());
    EXPECT_FALSE(getUDbool("rewardAdSpin"));
    run(10.5);
    EXPECT_EQ(getUDint("UDDiamond"), before + 10);
}

TEST_F(SpinPopupTest, ASpinTornDownMidTurnIsPaidOnceFromItsLanding) {
    SpinPopup* p = open();
    steer_landing(317, 359);
    const int before = getUDint("UDDiamond");
    spin_by_button(p);
    run(4.0);
    p->remove_from_parent();  // as the scene switch of the hub's back key does
    engine().frame();
    EXPECT_EQ(getUDint("UDDiamond"), before + 100);
    run(10.0);
    EXPECT_EQ(getUDint("UDDiamond"), before + 100);
}

TEST_F(SpinPopupTest, NoThanksClosesAndTapsOnTheWheelReachNothing) {
    SpinPopup* p = open();
    const eng::NodeRef<SpinPopup> ref(p);
    tap_node(*p->Wheel());
    run(3.5);
    EXPECT_FALSE(p->Spinning());
    tap_node(*p->NoThanks());
    run(0.5);
    EXPECT_TRUE(ref.expired());
}

}  // namespace
