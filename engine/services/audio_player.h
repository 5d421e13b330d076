#pragma once
// Music and sound effects. One music track at a time; any number of effects. Volumes are
// 0..1 and kept exactly as given inside that range (the game parks music at 1e-8 while in
// the background, which must not turn into 0). A volume outside the range is clamped; a NaN
// is refused with a log line. A file that cannot be found plays nothing.
// Used from the engine thread.
#include <cstdint>
#include <string_view>

namespace eng {

using EffectId = std::uint32_t;  // 0: nothing is playing under this id

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Replaces the running track.
    virtual void play_music(std::string_view file, bool loop) = 0;
    virtual void stop_music() = 0;
    virtual void set_music_volume(float volume) = 0;
    [[nodiscard]] virtual float music_volume() const = 0;

    // pitch 1 is the recorded pitch, pan -1 left .. 1 right, gain 0..1 on top of the effects volume.
    virtual EffectId play_effect(std::string_view file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                 float gain = 1.0f) = 0;
    virtual void set_effects_volume(float volume) = 0;
    [[nodiscard]] virtual float effects_volume() const = 0;
    virtual void pause_all_effects() = 0;
    virtual void resume_all_effects() = 0;
    virtual void stop_all_effects() = 0;
};

// The volume an implementation keeps: clamped into 0..1; nothing for a NaN (logged).
[[nodiscard]] bool sanitize_volume(float& volume, const char* what);

}  // namespace eng
