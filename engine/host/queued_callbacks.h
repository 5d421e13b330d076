#pragma once
// Wraps a HostApp so that its native callbacks, which the host makes on its own threads, run
// on the engine thread: each callback is posted to the engine's MainQueue and runs at the
// next drain (the start of the next frame). Lifecycle calls already come on the engine
// thread and go straight through. `app` must outlive every drain of `queue`.
#include "engine/core/main_queue.h"
#include "engine/host/host_app.h"

namespace eng {

class QueuedCallbacks final : public HostApp {
public:
    QueuedCallbacks(HostApp& app, MainQueue& queue) : app_(app), queue_(queue) {}

    void on_load() override { app_.on_load(); }
    void on_surface_created(int width_px, int height_px) override { app_.on_surface_created(width_px, height_px); }
    void on_frame() override { app_.on_frame(); }
    void on_touch(HostTouchPhase phase, int id, float x_px, float y_px) override { app_.on_touch(phase, id, x_px, y_px); }
    void on_back_key() override { app_.on_back_key(); }
    void on_background() override { app_.on_background(); }
    void on_foreground() override { app_.on_foreground(); }

    void on_reward_purchased(std::string key) override;
    void on_reward_interstitial_purchased(std::string key) override;
    void on_ad_pause() override;
    void on_ad_resume() override;
    void on_rect_callback(bool loaded) override;
    void on_internet_callback(bool connected) override;
    void on_image_picker(std::string path) override;
    void on_alert_did_dismiss(std::string alert_id, int which) override;

private:
    HostApp& app_;
    MainQueue& queue_;
};

}  // namespace eng
