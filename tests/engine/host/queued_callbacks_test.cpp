// Host callbacks arrive on the host's thread; through QueuedCallbacks they run on the engine
// thread at the start of the next frame, never on the host thread.
#include <gtest/gtest.h>

#include <thread>

#include "engine/host/queued_callbacks.h"
#include "recording_host_app.h"

namespace eng {
namespace {

using testing::RecordingHostApp;

TEST(QueuedCallbacks, CallbacksFromTheHostThreadRunOnTheEngineThreadAtTheNextDrain) {
    RecordingHostApp app;
    MainQueue queue;
    QueuedCallbacks host_side(app, queue);
    const auto engine_thread = std::this_thread::get_id();

    std::thread host([&] {
        host_side.on_reward_purchased("OneDayVideo");
        host_side.on_reward_interstitial_purchased("ChangeTheme");
        host_side.on_ad_pause();
        host_side.on_ad_resume();
        host_side.on_rect_callback(true);
        host_side.on_internet_callback(false);
        host_side.on_image_picker("/sdcard/DCIM/p.jpg");
        host_side.on_alert_did_dismiss("alert-1", -1);
    });
    host.join();
    EXPECT_TRUE(app.calls().empty()) << "a callback ran on the host thread";

    host_side.on_frame();  // lifecycle calls go straight through
    queue.drain();         // the start of the next frame
    std::vector<std::string> order;
    for (const auto& call : app.calls()) {
        order.push_back(call.what);
        EXPECT_EQ(call.thread, engine_thread) << call.what;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"frame", "reward OneDayVideo", "interstitial ChangeTheme", "pause",
                                               "resume", "rect true", "internet false", "photo /sdcard/DCIM/p.jpg",
                                               "alert alert-1 -1"}));
}

TEST(QueuedCallbacks, AFlagWrittenBetweenTwoFramesIsSeenOnTheNext) {
    RecordingHostApp app;
    MainQueue queue;
    QueuedCallbacks host_side(app, queue);
    std::thread([&] { host_side.on_reward_purchased("DiamonsShop"); }).join();
    ASSERT_FALSE(queue.empty());
    queue.drain();
    EXPECT_EQ(app.transcript(), "reward DiamonsShop\n");
    queue.drain();
    EXPECT_EQ(app.transcript(), "reward DiamonsShop\n");
}

}  // namespace
}  // namespace eng
