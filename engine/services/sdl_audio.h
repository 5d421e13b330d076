#pragma once
// The desktop host's audio player, on SDL2_mixer. Files are found through the FileSystem.
// Without an audio device (or without SDL audio at all) it stays silent and says so once in
// the log; every call still works and the volumes still read back.
// SDL_mixer has no pitch control: the pitch argument is accepted and not applied.
#include <memory>

#include "engine/services/audio_player.h"

namespace eng {

class FileSystem;

class SdlAudio final : public AudioPlayer {
public:
    explicit SdlAudio(std::shared_ptr<const FileSystem> files);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    [[nodiscard]] bool has_device() const;

    void play_music(std::string_view file, bool loop) override;
    void stop_music() override;
    void set_music_volume(float volume) override;
    [[nodiscard]] float music_volume() const override;

    EffectId play_effect(std::string_view file, bool loop, float pitch, float pan, float gain) override;
    void set_effects_volume(float volume) override;
    [[nodiscard]] float effects_volume() const override;
    void pause_all_effects() override;
    void resume_all_effects() override;
    void stop_all_effects() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
