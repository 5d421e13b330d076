// What the window draws over the game for the simulated host, and where its alert buttons are.
#include <gtest/gtest.h>

#include "engine/graphics/bitmap.h"
#include "engine/host/host_app.h"
#include "engine/host/in_process_host.h"
#include "engine/host/java_names.h"
#include "hosts/common/sim_host.h"
#include "hosts/common/overlay.h"
#include "tests/engine/host/recording_host_app.h"

namespace {

class Overlay : public testing::Test {
protected:
    // Once installed on the bridge, the simulated host receives the static calls made there, and
    // draw_overlays then paints from its state. The app behind it is a recorder, so no game has to
    // run.
    Overlay() : host_(app_, "", "", [](const std::string&) {}) { host_.install(bridge_); }
    void call(const char* method, std::vector<std::string> args = {}) {
        // The signature follows from the argument list, none or one string, so this helper does
        // not fit methods that take more.
        bridge_.call_static(eng::java_class_path("AdActivity"), method, args.empty() ? "()V" : "(Ljava/lang/String;)V", args);
    }
    eng::testing::RecordingHostApp app_;
    eng::InProcessHost bridge_;
    hosts::SimulatedHost host_;
    eng::Bitmap frame_{320, 568};
};

TEST_F(Overlay, NothingShownLeavesTheGameAlone) {
    frame_.fill({10, 200, 30, 255});
    EXPECT_TRUE(hosts::draw_overlays(frame_, host_).empty());
    // This point lies inside the strip that a banner would cover, so a banner drawn without being
    // asked for would show here.
    EXPECT_EQ(frame_.pixel(160, 560), (eng::Color4{10, 200, 30, 255}));
}

TEST_F(Overlay, TheBannerCoversTheBottomStrip) {
    frame_.fill({255, 255, 255, 255});
    call("ShowBanner");
    (void)hosts::draw_overlays(frame_, host_);
    // At this width the banner takes rows 518 to 567 of 568, so row 566 is covered and row 500 is
    // above it.
    EXPECT_NE(frame_.pixel(2, 566), (eng::Color4{255, 255, 255, 255}));
    EXPECT_EQ(frame_.pixel(2, 500), (eng::Color4{255, 255, 255, 255})) << "a 320 x 50 banner is 50 px high at 320";
}

TEST_F(Overlay, TheAlertOffersItsButtonsConfirmRightmost) {
    (void)bridge_.call_static_string(
        eng::java_class_path(eng::java_alert_class), "showNativeAlert",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
        {"Exit", "Are you sure?", "", "Exit", "Keep Playing"});
    const auto buttons = hosts::draw_overlays(frame_, host_);
    ASSERT_EQ(buttons.size(), 2u);
    // The numbers are Android's dialog button codes: -1 is the positive button, -2 the negative
    // one. The list runs from left to right, which puts the positive button last.
    EXPECT_EQ(buttons[0].which, -2);
    EXPECT_EQ(buttons[1].which, -1);
    EXPECT_EQ(buttons[1].alert_id, "alert-1");
    EXPECT_LT(buttons[0].rect.max_x(), buttons[1].rect.min_x());
    EXPECT_GT(buttons[0].rect.min_x(), 0);
    EXPECT_LT(buttons[1].rect.max_x(), 320);
}

TEST_F(Overlay, AnAdCardHidesTheAlertUntilItEnds) {
    call("ShowFullScreenAd");
    (void)bridge_.call_static_string(
        eng::java_class_path(eng::java_alert_class), "showNativeAlert",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
        {"t", "m", "", "Yes", "No"});
    frame_.fill({255, 255, 255, 255});
    // The alert is already open under the card, but its buttons are not handed out, so a click on
    // the card cannot answer an alert that nobody sees.
    EXPECT_TRUE(hosts::draw_overlays(frame_, host_).empty());
    EXPECT_NE(frame_.pixel(160, 100), (eng::Color4{255, 255, 255, 255})) << "the card covers the window";
    // This is long enough for the ad to end. The alert is not requested again: it was kept open,
    // and both its buttons come back.
    host_.advance(2.5);
    EXPECT_EQ(hosts::draw_overlays(frame_, host_).size(), 2u);
}

}  // namespace
