// The game for the Java host: the JNI glue (hosts/jni) calls this once, from JNI_OnLoad, and
// drives the app it returns. Built only into the shared library the Java host loads, never
// into the game library, so the desktop and headless hosts keep their own services.
#include <memory>
#include <random>

#include "engine/core/log.h"
#include "engine/host/java_names.h"
#include "engine/services/audio_player.h"
#include "engine/services/file_system.h"
#include "engine/services/local_clock.h"
#include "engine/services/random.h"
#include "engine/services/sqlite_store.h"
#include "engine/services/url_opener.h"
#include "game/shell/game_app.h"
#include "hosts/jni/host_app_factory.h"

namespace {

// The phone build has no sound output of its own yet: it keeps the volumes and plays nothing.
class SilentAudio final : public eng::AudioPlayer {
public:
    void play_music(std::string_view, bool) override {}
    void stop_music() override {}
    void set_music_volume(float v) override {
        if (eng::sanitize_volume(v, "music")) music_ = v;
    }
    [[nodiscard]] float music_volume() const override { return music_; }
    eng::EffectId play_effect(std::string_view, bool, float, float, float) override { return 0; }
    void set_effects_volume(float v) override {
        if (eng::sanitize_volume(v, "effects")) effects_ = v;
    }
    [[nodiscard]] float effects_volume() const override { return effects_; }
    void pause_all_effects() override {}
    void resume_all_effects() override {}
    void stop_all_effects() override {}

private:
    float music_ = 1.0f, effects_ = 1.0f;
};

}  // namespace

std::unique_ptr<eng::HostApp> dressup_create_host_app(std::shared_ptr<eng::HostBridge> host) {
    eng::Services services;
    auto files = std::make_shared<eng::FileSystem>();
    services.store = eng::SqliteStore::open(files->writable_dir() / "store.db");
    services.files = files;
    services.audio = std::make_shared<SilentAudio>();
    // A new model, roulette and outfit draw in every process: the shared twister starts from
    // the device's entropy, not from the generator's fixed default seed.
    auto random = std::make_shared<eng::RandomSources>();
    random->seed_twister(random->entropy().next());
    random->seed_crand(random->entropy().next());
    services.random = random;
    services.clock = std::make_shared<eng::SystemClock>();
    services.urls = std::make_shared<eng::HostUrlOpener>(host, eng::java_class_path("AppActivity"));
    services.host = std::move(host);
    return std::make_unique<GameApp>(std::move(services));
}
