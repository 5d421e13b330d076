// The game for the Java host: the JNI glue calls this once and drives the app it returns.
// Built only into the shared library the Java host loads (game_library.cmake), never into the
// game library, so the desktop and headless hosts keep their own services and their own way of
// showing frames and ending.
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/host/java_names.h"
#include "engine/services/file_system.h"
#include "engine/services/host_audio.h"
#include "engine/services/standard_services.h"
#include "engine/services/url_opener.h"
#include "game/shell/game_app.h"
#include "hosts/common/frame.h"
#include "hosts/jni/host_app_factory.h"

namespace {

// GameApp as a phone runs it: the frame is drawn into the host's picture, and once the game
// asks the engine to end (the title screen's quit answer) nothing runs any more: frames,
// touches and keys do nothing, and the host hears it once through AppActivity.gameDidExit().
// The callbacks still write their store flags: a reward paid while the host finishes its
// activity is kept.
class PhoneGame final : public eng::HostApp {
public:
    PhoneGame(eng::Services services, std::shared_ptr<eng::HostBridge> host)
        : game_(std::move(services)), host_(std::move(host)) {}

    void on_load() override { game_.on_load(); }
    void on_surface_created(int width_px, int height_px) override {
        if (!ended_) game_.on_surface_created(width_px, height_px);
    }
    void on_frame() override {
        if (ended_) return;
        game_.on_frame();
        if (!game_.engine().quit_requested()) return;
        ended_ = true;
        eng::logf(eng::LogLevel::info, "main", "the game ended: telling the host");
        if (host_) host_->call_static(eng::java_class_path("AppActivity"), "gameDidExit", "()V");
    }
    void on_touch(eng::HostTouchPhase phase, int id, float x_px, float y_px) override {
        if (!ended_) game_.on_touch(phase, id, x_px, y_px);
    }
    void on_back_key() override {
        if (!ended_) game_.on_back_key();
    }
    void on_background() override {
        if (!ended_) game_.on_background();
    }
    void on_foreground() override {
        if (!ended_) game_.on_foreground();
    }
    void on_text_input(std::string utf8) override {
        if (!ended_) game_.on_text_input(std::move(utf8));
    }
    void on_text_key(eng::HostTextKey key) override {
        if (!ended_) game_.on_text_key(key);
    }

    void on_reward_purchased(std::string key) override { game_.on_reward_purchased(std::move(key)); }
    void on_reward_interstitial_purchased(std::string key) override {
        game_.on_reward_interstitial_purchased(std::move(key));
    }
    void on_ad_pause() override { game_.on_ad_pause(); }
    void on_ad_resume() override { game_.on_ad_resume(); }
    void on_rect_callback(bool loaded) override { game_.on_rect_callback(loaded); }
    void on_internet_callback(bool connected) override { game_.on_internet_callback(connected); }
    void on_image_picker(std::string path) override { game_.on_image_picker(std::move(path)); }
    void on_alert_did_dismiss(std::string alert_id, int which) override {
        game_.on_alert_did_dismiss(std::move(alert_id), which);
    }

    void on_frame_buffer(std::uint32_t* pixels, int width, int height) override {
        presenter_.set_pixels(pixels, width, height);
    }

    // Draws what the headless runner's shots draw at the picture's size, but only where the
    // frame changed, into a picture of our own, and copies those pixels over: an unchanged
    // frame returns false at once and costs the host no copy to its view.
    bool present_frame() override {
        if (ended_ || !game_.launched()) return false;
        return presenter_.present(game_.engine());
    }

private:
    GameApp game_;
    std::shared_ptr<eng::HostBridge> host_;
    bool ended_ = false;
    hosts::FramePresenter presenter_;
};

std::shared_ptr<eng::FileSystem> host_files(const HostSetup& setup) {
    std::shared_ptr<eng::FileSystem> files;
    if (setup.writable_dir.empty()) {
        files = std::make_shared<eng::FileSystem>();
        ENG_WARN("main", "the host named no writable folder: using %s", files->writable_dir().c_str());
    } else {
        files = std::make_shared<eng::FileSystem>(setup.writable_dir);
    }
    if (setup.asset_dirs.empty())
        ENG_WARN("main", "the host named no asset folders: pictures and sounds are looked for in %s only",
                 files->writable_dir().c_str());
    for (const auto& dir : setup.asset_dirs) files->append_search_path(dir);
    return files;
}

}  // namespace

// The standard services, but for the folders the host named, the host's player for the
// sounds, and web addresses to the host's AppActivity.openURL. Random sources come from the
// device's entropy, so every process draws a new model, roulette and outfit.
std::unique_ptr<eng::HostApp> dressup_create_host_app(std::shared_ptr<eng::HostBridge> host, const HostSetup& setup) {
    const std::string activity = eng::java_class_path("AppActivity");
    eng::Services chosen;
    chosen.files = host_files(setup);
    chosen.audio = std::make_shared<eng::HostAudio>(host, chosen.files, activity);
    chosen.urls = std::make_shared<eng::HostUrlOpener>(host, activity);
    chosen.host = host;
    return std::make_unique<PhoneGame>(eng::complete_services(std::move(chosen)), std::move(host));
}
