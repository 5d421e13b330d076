// Host callbacks arrive on the host's thread; through QueuedCallbacks they run on the engine
// thread at the start of the next frame, never on the host thread.
#include <gtest/gtest.h>

#include <thread>

#include "engine/host/queued_callbacks.h"

namespace eng {
namespace {

// Records each callback with the thread it ran on.
class ThreadRecordingApp final : public HostApp {
public:
    struct Call {
        std::string what;
        std::thread::id thread;
    };
    std::vector<Call> calls;

    void on_load() override { note("load"); }
    void on_surface_created(int w, int h) override { note("surface " + std::to_string(w) + "x" + std::to_string(h)); }
    void on_frame() override { note("frame"); }
    void on_touch(HostTouchPhase, int id, float, float) override { note("touch " + std::to_string(id)); }
    void on_back_key() override { note("back"); }
    void on_background() override { note("background"); }
    void on_foreground() override { note("foreground"); }
    void on_reward_purchased(std::string key) override { note("reward " + key); }
    void on_reward_interstitial_purchased(std::string key) override { note("interstitial " + key); }
    void on_ad_pause() override { note("pause"); }
    void on_ad_resume() override { note("resume"); }
    void on_rect_callback(bool loaded) override { note(loaded ? "rect 1" : "rect 0"); }
    void on_internet_callback(bool connected) override { note(connected ? "internet 1" : "internet 0"); }
    void on_image_picker(std::string path) override { note("photo " + path); }
    void on_alert_did_dismiss(std::string id, int which) override { note("alert " + id + " " + std::to_string(which)); }

private:
    void note(std::string what) { calls.push_back({std::move(what), std::this_thread::get_id()}); }
};

TEST(QueuedCallbacks, CallbacksFromTheHostThreadRunOnTheEngineThreadAtTheNextDrain) {
    ThreadRecordingApp app;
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
    EXPECT_TRUE(app.calls.empty()) << "a callback ran on the host thread";

    host_side.on_frame();  // lifecycle calls go straight through
    queue.drain();         // the start of the next frame
    std::vector<std::string> order;
    for (const auto& call : app.calls) {
        order.push_back(call.what);
        EXPECT_EQ(call.thread, engine_thread) << call.what;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"frame", "reward OneDayVideo", "interstitial ChangeTheme", "pause",
                                               "resume", "rect 1", "internet 0", "photo /sdcard/DCIM/p.jpg",
                                               "alert alert-1 -1"}));
}

TEST(QueuedCallbacks, AFlagWrittenBetweenTwoFramesIsSeenOnTheNext) {
    ThreadRecordingApp app;
    MainQueue queue;
    QueuedCallbacks host_side(app, queue);
    std::thread([&] { host_side.on_reward_purchased("DiamonsShop"); }).join();
    ASSERT_FALSE(queue.empty());
    queue.drain();
    ASSERT_EQ(app.calls.size(), 1u);
    EXPECT_EQ(app.calls[0].what, "reward DiamonsShop");
    queue.drain();
    EXPECT_EQ(app.calls.size(), 1u);
}

}  // namespace
}  // namespace eng
