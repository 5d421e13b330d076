#include "game/shell/app_delegate.h"

#include "engine/core/engine.h"
#include "engine/graphics/texture.h"
#include "engine/services/audio_player.h"
#include "engine/services/file_system.h"
#include "game/shell/game_services.h"
#include "game/shell/globals.h"
#include "game/shell/main_screen.h"
#include "game/shell/player_values.h"
#include "game/shell/scene_targets.h"
#include "game/shell/screen_fit.h"
#include "game/shell/store.h"

namespace {

// Loud enough to keep the music stream alive in the background, never 0.
constexpr float kBackgroundVolume = 1e-8f;

// Decoded pictures kept at once, with the nodes' kept copies of scaled pictures. Only what is
// on screen is decoded: a screen draws 10-17 MiB (a theme room 10.5-11.7 MiB, the
// title screen 11 MiB, with the settings dialog 17 MiB: bench_render), so the budget holds
// several screens for going back to them. Past it the pictures used longest ago are let go; a
// new scene lets the old scene's go past half of it. With the program, its fonts and frame
// pictures the whole process stays near 120 MB at most (bench_memory; the goal is 150 MB).
constexpr std::size_t kTextureBudget = std::size_t{80} << 20;

void set_volumes(float effects, float music) {
    GameAudio().set_effects_volume(effects);
    GameAudio().set_music_volume(music);
}

}  // namespace

AppDelegate::~AppDelegate() = default;

void AppDelegate::init_gl_context_attrs() {
    eng::GLContextAttrs attrs;
    attrs.red = attrs.green = attrs.blue = attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisampling = 0;
    eng::Application::set_gl_context_attrs(attrs);
}

bool AppDelegate::did_finish_launching() {
    // The frame in pixels: the engine reports it until a design resolution is set.
    const eng::Size frame = engine_.win_size();
    if (!engine_.has_view()) engine_.create_view("Tavro");
    engine_.set_display_stats(false);
    engine_.set_frame_interval(static_cast<double>(1.0f / 60.0f));
    engine_.set_design_resolution(kDesignSize, eng::ResolutionPolicy::exact_fit);
    engine_.module<eng::TextureCache>().set_budget(kTextureBudget);
    engine_.set_projection_2d();

    ApplyScreenFit(frame);
    WriteFirstInstallDefaults();
    LoadGlobalsFromStore();
    PayOwedAtLaunch();
    setUDint("SpinCTR", 0);

    GameAudio().play_music("BgMusic.mp3", true);
    set_volumes(SoundVolume, MusicVolume);
    if (auto& files = engine_.services().files) files->append_search_path(files->writable_dir());

    engine_.run_with_scene(MainScreen::createScene());
    return true;
}

void AppDelegate::did_enter_background() {
    engine_.stop_loop();
    set_volumes(kBackgroundVolume, kBackgroundVolume);
}

void AppDelegate::will_enter_foreground() {
    engine_.start_loop();
    set_volumes(SoundVolume, MusicVolume);
}
