#pragma once
// The library's host-facing surface. Every host (the Java glue, the desktop window, the
// headless runner, tests) drives the game only through these calls. Frame, touch, key, text
// and lifecycle calls come on the engine thread. The callbacks (rewards, ad pause, connectivity,
// photo pick, alert answers) may come on any thread, also while the app is in the background
// and no frame runs: an implementation may do there only what is safe from any thread (write
// the store, which is durable when the call returns) and hands everything that touches engine
// or game state to the engine thread (eng::MainQueue).
#include <cstdint>
#include <string>

namespace eng {

enum class HostTouchPhase { down, move, up, cancel };
// The keys of a text keyboard besides the text itself: delete the last character, end the
// entry (Return, the soft keyboard's done key), give it up (Escape, the keyboard dismissed).
enum class HostTextKey { backspace, done, cancel };

class HostApp {
public:
    virtual ~HostApp() = default;

    // Lifecycle, engine thread.
    virtual void on_load() = 0;                                  // the host entry, once per library load
    virtual void on_surface_created(int width_px, int height_px) = 0;
    virtual void on_frame() = 0;                                 // one frame of the frame loop
    virtual void on_touch(HostTouchPhase phase, int id, float x_px, float y_px) = 0;  // view pixels, y down
    virtual void on_back_key() = 0;
    virtual void on_background() = 0;
    virtual void on_foreground() = 0;
    // Text typed on the host's keyboard while the game edits a text field (UTF-8, appended),
    // and its editing keys. Nothing happens while no field edits.
    virtual void on_text_input(std::string utf8) = 0;
    virtual void on_text_key(HostTextKey key) = 0;

    // Native callbacks, any thread. Strings are copies owned by the callee.
    virtual void on_reward_purchased(std::string key) = 0;
    virtual void on_reward_interstitial_purchased(std::string key) = 0;
    virtual void on_ad_pause() = 0;
    virtual void on_ad_resume() = 0;
    virtual void on_rect_callback(bool loaded) = 0;
    virtual void on_internet_callback(bool connected) = 0;
    virtual void on_image_picker(std::string path) = 0;
    virtual void on_alert_did_dismiss(std::string alert_id, int which) = 0;

    // For a host that shows the pictures the library draws (the Java host), engine thread.
    // The memory of the host's picture of its surface: width x height pixels, rows top-down,
    // each a uint32 0xAARRGGBB (opaque) in the machine's byte order; it stays valid until the
    // next call. Null: no picture. A host that draws itself never calls these (the defaults).
    virtual void on_frame_buffer(std::uint32_t* /*pixels*/, int /*width*/, int /*height*/) {}
    // After on_frame: draws the frame into that memory; false when the picture there is the
    // same as before (nothing changed, no picture, the game has ended).
    [[nodiscard]] virtual bool present_frame() { return false; }
};

}  // namespace eng
