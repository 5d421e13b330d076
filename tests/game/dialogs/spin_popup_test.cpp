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

// Checks the first and last degree of each band from 0 to 359, so a boundary moved by one degree
// fails. The bands differ in width: 60 to 89 pays 2 diamonds over 30 degrees, 317 to 359 pays 100
// over 43.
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
    // Seeds the shared twister so that the next spin, turning by a drawn angle of 30000..30360
    // degrees from the wheel's present rotation, stops well inside [lo, hi].
    void steer_landing(const SpinPopup* p, int lo, int hi) {
        const double from = p->Wheel()->rotation();
        for (std::uint32_t seed = 1; seed < 100000; ++seed) {
            std::mt19937 t(seed);
            const int b = static_cast<int>(from + static_cast<double>(eng::uniform_int(t, 30000, 30360))) % 360;
            if (b >= lo + 3 && b <= hi - 3) {
                engine().services().random->seed_twister(seed);
                return;
            }
        }
        FAIL() << "no seed lands in " << lo << ".." << hi;
    }
    // What the wheel's stopping place pays: diamonds, or -1 for the "+1 spin".
    [[nodiscard]] static int landing_pays(const SpinPopup* p) {
        const int b = static_cast<int>(p->Wheel()->rotation()) % 360;
        struct Range {
            int lo, hi, pays;
        };
        for (const Range& r : {Range{0, 44, 0}, Range{45, 59, 5}, Range{60, 89, 2}, Range{90, 135, -1}, Range{136, 179, 5},
                               Range{180, 225, 0}, Range{226, 269, 10}, Range{270, 316, -1}, Range{317, 359, 100}})
            if (b >= r.lo && b <= r.hi) return r.pays;
        return -2;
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
    steer_landing(p, 317, 359);
    const int before = getUDint("UDDiamond");
    spin_by_button(p);
    run(0.25);
    EXPECT_FALSE(p->SpinButton()->visible()) << "the spin has started";
    run(9.85);  // 0.1 s before the turn's end
    EXPECT_TRUE(p->Spinning());
    EXPECT_EQ(getUDint("UDDiamond"), before);
    EXPECT_FALSE(p->VideoButton()->visible());
    run(0.2);
    EXPECT_FALSE(p->Spinning());
    const float turned = p->Wheel()->rotation();
    EXPECT_GE(turned, 30000.0f);
    EXPECT_LE(turned, 30361.0f);
    ASSERT_EQ(landing_pays(p), 100) << "the wheel stands at " << turned;
    EXPECT_EQ(getUDint("UDDiamond"), before + 100);
    EXPECT_TRUE(p->VideoButton()->visible());
    EXPECT_FALSE(p->SpinButton()->visible());
    run(3.0);
    EXPECT_EQ(getUDint("UDDiamond"), before + 100) << "paid once";
}

// A second spin turns on from where the first stopped, and pays by that place: the wheel's
// rotation is never reduced.
TEST_F(SpinPopupTest, ASecondSpinTurnsOnFromTheFirstsStopAndPaysWhereItStands) {
    SpinPopup* p = open();
    steer_landing(p, 90, 135);  // "+1 spin"
    spin_by_button(p);
    run(10.5);
    const float first = p->Wheel()->rotation();
    ASSERT_EQ(landing_pays(p), -1);
    EXPECT_TRUE(p->SpinButton()->visible()) << "a free spin owed";
    run(2.0);  // the 12 s touch lock is over
    steer_landing(p, 226, 269);
    const int before = getUDint("UDDiamond");
    tap_node(*p->SpinButton());
    run(10.5);
    const float second = p->Wheel()->rotation();
    EXPECT_GE(second - first, 30000.0f);
    EXPECT_LE(second - first, 30361.0f);
    ASSERT_EQ(landing_pays(p), 10) << "the wheel stands at " << second;
    EXPECT_EQ(getUDint("UDDiamond"), before + 10);
    EXPECT_TRUE(p->VideoButton()->visible());
}

TEST_F(SpinPopupTest, DayRuleSameDayNextDayAndTheSameDayAMonthLater) {
    open()->remove_from_parent();  // first opening: the day's free spin is offered and recorded
    SpinPopup* p = open();
    EXPECT_TRUE(p->VideoButton()->visible()) << "same day, no spin owed";
    EXPECT_FALSE(p->SpinButton()->visible());
    p->remove_from_parent();
    // The date moves while no popup is open, because the choice between free spin and video is
    // made on opening.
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
    steer_landing(p, 90, 135);
    spin_by_button(p);
    run(10.5);
    ASSERT_EQ(landing_pays(p), -1);
    EXPECT_TRUE(getUDbool("setfreespin"));
    EXPECT_TRUE(p->SpinButton()->visible());
    EXPECT_FALSE(p->VideoButton()->visible());
    p->remove_from_parent();
    p = open();
    EXPECT_TRUE(p->SpinButton()->visible());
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
    steer_landing(p, 226, 269);
    const int before = getUDint("UDDiamond");
    tap_node(*p->VideoButton());
    run(0.15);
    EXPECT_FALSE(p->Spinning()) << "the request goes out 0.2 s after the tap";
    EXPECT_EQ(calls("ShowRewardAd"), 0);
    run(0.15);
    EXPECT_EQ(calls("ShowRewardAd"), 1);
    EXPECT_TRUE(p->Spinning()) << "unpaid, the wheel spins all the same";
    EXPECT_FALSE(p->VideoButton()->visible());
    run(10.5);
    ASSERT_EQ(landing_pays(p), 10);
    EXPECT_EQ(getUDint("UDDiamond"), before + 10);
}

// A reward the host reported for an earlier request is granted by the next video tap on the
// frame after it, and that tap's own request leaves one more spin for the tap after.
TEST_F(SpinPopupTest, AStaleRewardSpinsOnTheFrameAfterTheTapAndTheNextTapSpinsAtOnce) {
    open()->remove_from_parent();
    SpinPopup* p = open();
    run(0.7);
    steer_landing(p, 0, 44);  // nothing, so the video button comes back
    app_->on_reward_purchased("rewardAdSpin");
    run(0.1);
    EXPECT_FALSE(p->Spinning()) << "nothing polls the key before a video tap";
    tap_node(*p->VideoButton());
    engine().frame();
    EXPECT_TRUE(p->Spinning()) << "granted on the first frame after the tap";
    run(12.5);  // the spin and the touch lock are over
    ASSERT_FALSE(p->Spinning());
    ASSERT_TRUE(p->VideoButton()->visible());
    tap_node(*p->VideoButton());
    engine().frame();
    EXPECT_TRUE(p->Spinning()) << "the earlier tap's own request has already granted this one";
}

TEST_F(SpinPopupTest, ASpinTornDownMidTurnIsPaidOnceFromItsLanding) {
    SpinPopup* p = open();
    steer_landing(p, 317, 359);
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
    run(3.0);  // "No Thanks" pops in only at 3.1 s
    EXPECT_EQ(p->NoThanks()->scale(), 0.0f);
    tap_node(*p->NoThanks());
    run(0.3);
    EXPECT_FALSE(ref.expired()) << "a tap before it is in does nothing";
    EXPECT_FALSE(p->Spinning());
    run(0.2);  // 3.5 s
    EXPECT_FLOAT_EQ(p->NoThanks()->scale(), 1.0f);
    tap_node(*p->NoThanks());
    run(0.15);
    EXPECT_FALSE(ref.expired());
    run(0.1);
    EXPECT_TRUE(ref.expired()) << "removed 0.2 s after the tap";
}

}  // namespace
