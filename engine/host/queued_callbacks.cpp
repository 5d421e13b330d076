/*
 * Posts each native callback to the queue as a small closure that later makes the same call on the
 * wrapped app.
 */
#include "engine/host/queued_callbacks.h"

namespace eng {

void QueuedCallbacks::on_reward_purchased(std::string key) {
    // Captures the app by reference rather than this wrapper, so a pending callback does not use
    // the wrapper. The key moves into the closure because the parameter is gone by the time it
    // runs; mutable lets it be moved out again.
    queue_.post([&app = app_, key = std::move(key)]() mutable { app.on_reward_purchased(std::move(key)); });
}
void QueuedCallbacks::on_reward_interstitial_purchased(std::string key) {
    queue_.post([&app = app_, key = std::move(key)]() mutable { app.on_reward_interstitial_purchased(std::move(key)); });
}
void QueuedCallbacks::on_ad_pause() {
    queue_.post([&app = app_] { app.on_ad_pause(); });
}
void QueuedCallbacks::on_ad_resume() {
    queue_.post([&app = app_] { app.on_ad_resume(); });
}
void QueuedCallbacks::on_rect_callback(bool loaded) {
    queue_.post([&app = app_, loaded] { app.on_rect_callback(loaded); });
}
void QueuedCallbacks::on_internet_callback(bool connected) {
    queue_.post([&app = app_, connected] { app.on_internet_callback(connected); });
}
void QueuedCallbacks::on_image_picker(std::string path) {
    queue_.post([&app = app_, path = std::move(path)]() mutable { app.on_image_picker(std::move(path)); });
}
void QueuedCallbacks::on_alert_did_dismiss(std::string alert_id, int which) {
    queue_.post([&app = app_, id = std::move(alert_id), which]() mutable { app.on_alert_did_dismiss(std::move(id), which); });
}

}  // namespace eng
