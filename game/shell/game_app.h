#pragma once
// Layers: engine < shell < progress < dialogs < contest < room, screens < scene_table, layer_openers.
//
// The game as its hosts see it: one object that owns the engine and the application delegate
// and takes every call a host makes. The Java glue, the desktop window, the headless runner
// and the tests all drive the game through these entry points and nothing else.
//
//   GameApp app(services);            // the engine is built with the host's services
//   app.on_load();                    // the host entry, when the library is loaded
//   app.on_surface_created(w, h);     // the device frame in pixels: the game launches
//   app.on_frame(); ...               // one call per frame; touches and the back key between
//
// Lifecycle, frame and input calls come on the engine thread (the thread that calls on_frame).
// The callbacks may come on any thread. Those that only write store flags (rewards, the
// rectangle ad, connectivity, the photo pick) write them before they return, on the calling
// thread, so a reward paid in the background survives the process; ad pause and resume and
// the alert answers are posted to the engine's main queue and take effect at the start of the
// next frame (host_callbacks.h says what each one does).
#include <memory>

#include "engine/core/engine.h"
#include "engine/host/host_app.h"

class AppDelegate;

class GameApp final : public eng::HostApp {
public:
    explicit GameApp(eng::Services services);
    ~GameApp() override;
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // The host entry: makes the application delegate and draws WhichModel. A second entry in
    // the same process destroys the old delegate before it makes the new one; the game is
    // launched only once.
    void on_load() override;
    // The first call launches the game (GL context attributes, then the launch); later calls
    // (a surface made again) only tell the engine the new frame size.
    void on_surface_created(int width_px, int height_px) override;
    // One frame; then the host's keyboard follows the engine's: AppActivity.showKeyboard(text so
    // far) when an edit box begins editing, AppActivity.hideKeyboard() when none edits any more.
    void on_frame() override;
    // View pixels, y down, mapped onto the stretched design.
    void on_touch(eng::HostTouchPhase phase, int id, float x_px, float y_px) override;
    void on_back_key() override;
    void on_background() override;
    void on_foreground() override;
    // To the edit box being edited, through the engine's keyboard (eng::EditKeyboard).
    void on_text_input(std::string utf8) override;
    void on_text_key(eng::HostTextKey key) override;

    void on_reward_purchased(std::string key) override;
    void on_reward_interstitial_purchased(std::string key) override;
    void on_ad_pause() override;
    void on_ad_resume() override;
    void on_rect_callback(bool loaded) override;
    void on_internet_callback(bool connected) override;
    void on_image_picker(std::string path) override;
    void on_alert_did_dismiss(std::string alert_id, int which) override;

    [[nodiscard]] eng::Engine& engine() { return engine_; }
    [[nodiscard]] bool launched() const { return launched_; }

private:
    // The store the flag callbacks write, from any thread: set once here, never replaced.
    [[nodiscard]] eng::KeyValueStore* flag_store(const char* callback) const;

    const std::shared_ptr<eng::KeyValueStore> flags_;
    eng::Engine engine_;
    std::unique_ptr<AppDelegate> delegate_;  // made by the host entry
    bool launched_ = false;
    bool keyboard_shown_ = false;  // the host was last told to show its keyboard
};
