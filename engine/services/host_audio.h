#pragma once
// The phone's audio: every call goes to a static method of the host's class at `class_path`
// ("org/example/dressup/AppActivity"), so the host plays the game's sounds with its platform's
// player. The host bridge carries strings only, so numbers and flags travel as text: a flag as
// "true" / "false" (Boolean.parseBoolean), a number in C locale with enough digits to read back
// the same float (Float.parseFloat). The methods, all "(...)V" with String parameters:
//
//   playMusic(file, loop)                    file: the full path of the track found on the search path
//   stopMusic()
//   setMusicVolume(volume)                   0..1, as kept (1e-8 stays 1e-8)
//   playEffect(file, loop, pitch, pan, gain)
//   setEffectsVolume(volume)
//   pauseAllEffects(), resumeAllEffects(), stopAllEffects()
//
// A method the host lacks does nothing (the bridge's rule). A file not on the search path is
// not sent: it plays nothing, as on every player. Volumes are kept here (clamped, NaN refused)
// so the game reads back what it set whatever the host does. Engine thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/services/audio_player.h"

namespace eng {

class FileSystem;
class HostBridge;

class HostAudio final : public AudioPlayer {
public:
    HostAudio(std::shared_ptr<HostBridge> host, std::shared_ptr<const FileSystem> files, std::string class_path);

    void play_music(std::string_view file, bool loop) override;
    void stop_music() override;
    void set_music_volume(float volume) override;
    [[nodiscard]] float music_volume() const override { return music_; }

    EffectId play_effect(std::string_view file, bool loop, float pitch, float pan, float gain) override;
    void set_effects_volume(float volume) override;
    [[nodiscard]] float effects_volume() const override { return effects_; }
    void pause_all_effects() override;
    void resume_all_effects() override;
    void stop_all_effects() override;

private:
    [[nodiscard]] std::string path_of(std::string_view file) const;  // empty: not found (logged)
    void call(const char* method, const char* signature, std::vector<std::string> args = {});

    std::shared_ptr<HostBridge> host_;
    std::shared_ptr<const FileSystem> files_;
    std::string class_path_;
    float music_ = 1.0f, effects_ = 1.0f;
    EffectId last_effect_ = 0;
};

// "true" / "false", and a float as text that reads back to the same float.
[[nodiscard]] std::string host_flag(bool value);
[[nodiscard]] std::string host_number(float value);

}  // namespace eng
