#pragma once
// An audio player that plays nothing and remembers everything it was asked: what, when (from
// the time source it was given), at which volume, and whether effects were paused at the time.
// Tests and the headless runner inspect plays().
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/audio_player.h"

namespace eng {

class FileSystem;

struct AudioPlay {
    enum class Kind { music, effect };
    Kind kind = Kind::effect;
    std::string file;
    bool loop = false;
    float pitch = 1.0f, pan = 0.0f, gain = 1.0f;
    float volume = 1.0f;     // the music or effects volume in force when it started
    double time = 0.0;       // from the time source, seconds
    bool missing = false;    // the file was not on the search path: nothing played
    bool effects_paused = false;
    EffectId id = 0;         // effects that played; 0 otherwise
};

class RecordingAudio final : public AudioPlayer {
public:
    using TimeSource = std::function<double()>;
    // Without a file system every file counts as present; without a time source times are 0.
    explicit RecordingAudio(std::shared_ptr<const FileSystem> files = nullptr, TimeSource now = nullptr);

    void play_music(std::string_view file, bool loop) override;
    void stop_music() override;
    void set_music_volume(float volume) override;
    [[nodiscard]] float music_volume() const override { return music_volume_; }

    EffectId play_effect(std::string_view file, bool loop, float pitch, float pan, float gain) override;
    void set_effects_volume(float volume) override;
    [[nodiscard]] float effects_volume() const override { return effects_volume_; }
    void pause_all_effects() override {
        effects_paused_ = true;
        ++effect_pauses_;
    }
    void resume_all_effects() override {
        effects_paused_ = false;
        ++effect_resumes_;
    }
    void stop_all_effects() override;

    [[nodiscard]] const std::vector<AudioPlay>& plays() const { return plays_; }
    // The track playing now, if any (a missing file leaves none).
    [[nodiscard]] const std::optional<AudioPlay>& current_music() const { return music_; }
    [[nodiscard]] bool effects_paused() const { return effects_paused_; }
    // How many times the effects were paused and resumed.
    [[nodiscard]] int effect_pauses() const { return effect_pauses_; }
    [[nodiscard]] int effect_resumes() const { return effect_resumes_; }
    // Effects started since the last stop_all_effects (looping ones keep "playing" until then).
    [[nodiscard]] std::size_t live_effects() const { return live_effects_; }
    void clear() { plays_.clear(); }

private:
    [[nodiscard]] AudioPlay record(AudioPlay::Kind kind, std::string_view file, bool loop);

    std::shared_ptr<const FileSystem> files_;
    TimeSource now_;
    float music_volume_ = 1.0f;
    float effects_volume_ = 1.0f;
    bool effects_paused_ = false;
    int effect_pauses_ = 0, effect_resumes_ = 0;
    EffectId next_id_ = 1;
    std::size_t live_effects_ = 0;
    std::optional<AudioPlay> music_;
    std::vector<AudioPlay> plays_;
};

}  // namespace eng
