/*
 * Plays music and effects through SDL_mixer, or stays silent when no audio device opens. The
 * constructor sets device only once the mixer is open, and later playback depends on it, while
 * volumes are kept either way. Files are resolved by find; effects are then loaded once into
 * chunks and reused, whereas music is loaded anew on each play and freed on stop.
 */
#include "engine/services/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/file_system.h"

namespace eng {
namespace {
constexpr const char* kTag = "audio";
constexpr int kChannels = 32;

// A volume of 0..1 maps to 0..MIX_MAX_VOLUME, which is 128: 0.3 gives 38.4, rounded to 38.
int mixer_volume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }
}  // namespace

struct SdlAudio::Impl {
    std::shared_ptr<const FileSystem> files;
    bool device = false;
    float music_volume = 1.0f;
    float effects_volume = 1.0f;
    Mix_Music* music = nullptr;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks;  // loaded effects by path, kept for reuse
    // Gain of the effect last started on each channel, needed to recompute its volume when the
    // effects volume changes.
    std::vector<float> channel_gain = std::vector<float>(kChannels, 1.0f);
    std::vector<EffectId> channel_id = std::vector<EffectId>(kChannels, 0);
    EffectId next_id = 1;

    std::optional<std::string> find(std::string_view file) const {
        auto path = files ? files->resolve(file) : std::nullopt;
        if (!path)
            logf(LogLevel::warn, kTag, "sound file \"%.*s\" not found; nothing played", static_cast<int>(file.size()),
                 file.data());
        return path ? std::optional(path->string()) : std::nullopt;
    }

    Mix_Chunk* chunk(const std::string& path) {
        if (auto it = chunks.find(path); it != chunks.end()) return it->second;
        Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
        if (!loaded) logf(LogLevel::warn, kTag, "cannot load sound %s: %s", path.c_str(), Mix_GetError());
        chunks.emplace(path, loaded);  // a failed load is remembered too, so it is logged once
        return loaded;
    }

    void apply_channel_volume(int channel) {
        Mix_Volume(channel, mixer_volume(effects_volume * channel_gain[static_cast<std::size_t>(channel)]));
    }
};

SdlAudio::SdlAudio(std::shared_ptr<const FileSystem> files) : impl_(std::make_unique<Impl>()) {
    impl_->files = std::move(files);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf(LogLevel::warn, kTag, "no audio (%s); sounds are silent", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logf(LogLevel::warn, kTag, "no audio device (%s); sounds are silent", Mix_GetError());
        // Undone here because the destructor returns early when device is false.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Must match the size of the per-channel vectors, which are indexed by channel number.
    Mix_AllocateChannels(kChannels);
    impl_->device = true;
}

SdlAudio::~SdlAudio() {
    if (!impl_->device) return;
    // Playback stops first, then music and chunks are freed while the mixer is still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (impl_->music) Mix_FreeMusic(impl_->music);
    for (auto& [path, chunk] : impl_->chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::has_device() const { return impl_->device; }

void SdlAudio::play_music(std::string_view file, bool loop) {
    // Runs before the lookup, so a missing or unloadable file leaves silence rather than the
    // previous track.
    stop_music();
    auto path = impl_->find(file);
    if (!path || !impl_->device) return;
    impl_->music = Mix_LoadMUS(path->c_str());
    if (!impl_->music) {
        logf(LogLevel::warn, kTag, "cannot load music %s: %s", path->c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixer_volume(impl_->music_volume));
    // Here the number counts plays, so 1 is once and -1 repeats without end.
    Mix_PlayMusic(impl_->music, loop ? -1 : 1);
}

void SdlAudio::stop_music() {
    if (!impl_->device || !impl_->music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(impl_->music);
    impl_->music = nullptr;
}

void SdlAudio::set_music_volume(float volume) {
    if (!sanitize_volume(volume, "music")) return;
    impl_->music_volume = volume;
    if (impl_->device) Mix_VolumeMusic(mixer_volume(volume));
}

float SdlAudio::music_volume() const { return impl_->music_volume; }

EffectId SdlAudio::play_effect(std::string_view file, bool loop, float /*pitch*/, float pan, float gain) {
    auto path = impl_->find(file);
    // Tested after find, so a missing file is logged even without a device.
    if (!path || !impl_->device) return 0;
    Mix_Chunk* chunk = impl_->chunk(*path);
    if (!chunk) return 0;
    // Here the number counts extra repeats, so 0 plays once. The first -1 asks for any free
    // channel.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy
    const auto c = static_cast<std::size_t>(channel);
    // Set before apply_channel_volume reads it; otherwise the channel would keep the gain of its
    // previous effect.
    impl_->channel_gain[c] = std::isnan(gain) ? 1.0f : std::clamp(gain, 0.0f, 1.0f);
    impl_->apply_channel_volume(channel);
    const float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: pan 0.5 gives left 128 and right 255, pan 0 gives 255 for
    // both.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p))),
                   static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p))));
    impl_->channel_id[c] = impl_->next_id++;
    return impl_->channel_id[c];
}

void SdlAudio::set_effects_volume(float volume) {
    if (!sanitize_volume(volume, "effects")) return;
    impl_->effects_volume = volume;
    // Covers channels already playing, so they change at once, each with its own gain.
    if (impl_->device)
        for (int channel = 0; channel < kChannels; ++channel) impl_->apply_channel_volume(channel);
}

float SdlAudio::effects_volume() const { return impl_->effects_volume; }

void SdlAudio::pause_all_effects() {
    if (impl_->device) Mix_Pause(-1);
}

void SdlAudio::resume_all_effects() {
    if (impl_->device) Mix_Resume(-1);
}

void SdlAudio::stop_all_effects() {
    // The loaded chunks stay in memory for the next play.
    if (impl_->device) Mix_HaltChannel(-1);
}

}  // namespace eng
