#pragma once
// An audio player that plays nothing. It keeps the volumes it is given (clamped, NaN refused,
// as every player does), so the game's volume rules still hold where there is no sound output:
// the phone build until its host provides one, and the fallback of a game without a player.
#include "engine/services/audio_player.h"

namespace eng {

class NullAudio final : public AudioPlayer {
public:
    void play_music(std::string_view, bool) override {}
    void stop_music() override {}
    void set_music_volume(float volume) override;
    [[nodiscard]] float music_volume() const override { return music_; }

    EffectId play_effect(std::string_view, bool, float, float, float) override { return 0; }
    void set_effects_volume(float volume) override;
    [[nodiscard]] float effects_volume() const override { return effects_; }
    void pause_all_effects() override {}
    void resume_all_effects() override {}
    void stop_all_effects() override {}

private:
    float music_ = 1.0f, effects_ = 1.0f;
};

}  // namespace eng
