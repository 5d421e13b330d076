/*
 * Turns play requests into AudioPlay entries without making sound. Both play methods call record,
 * which notes the state at that moment and looks the file up, then append the entry to plays_,
 * missing files included. The current track and the count of live effects are kept apart from that
 * list.
 */
#include "engine/services/recording_audio.h"

#include "engine/core/log.h"
#include "engine/services/file_system.h"

namespace eng {

RecordingAudio::RecordingAudio(std::shared_ptr<const FileSystem> files, TimeSource now)
    : files_(std::move(files)), now_(std::move(now)) {}

AudioPlay RecordingAudio::record(AudioPlay::Kind kind, std::string_view file, bool loop) {
    AudioPlay play;
    play.kind = kind;
    play.file = std::string(file);
    play.loop = loop;
    play.time = now_ ? now_() : 0.0;
    play.volume = kind == AudioPlay::Kind::music ? music_volume_ : effects_volume_;
    play.effects_paused = effects_paused_;
    // Without a file system only an empty name is missing.
    play.missing = files_ ? !files_->exists(file) : file.empty();
    if (play.missing)
        logf(LogLevel::warn, "audio", "sound file \"%.*s\" not found; nothing played", static_cast<int>(file.size()),
             file.data());
    return play;
}

void RecordingAudio::play_music(std::string_view file, bool loop) {
    AudioPlay play = record(AudioPlay::Kind::music, file, loop);
    // A missing file ends the current track as well.
    if (play.missing)
        music_.reset();
    else
        music_ = play;
    plays_.push_back(std::move(play));
}

void RecordingAudio::stop_music() { music_.reset(); }

void RecordingAudio::set_music_volume(float volume) {
    if (sanitize_volume(volume, "music")) music_volume_ = volume;
}

EffectId RecordingAudio::play_effect(std::string_view file, bool loop, float pitch, float pan, float gain) {
    AudioPlay play = record(AudioPlay::Kind::effect, file, loop);
    // Kept as given, with no clamping.
    play.pitch = pitch;
    play.pan = pan;
    play.gain = gain;
    if (!play.missing) {
        // Only found files use up an id; a missing one keeps 0.
        play.id = next_id_++;
        ++live_effects_;
    }
    const EffectId id = play.id;
    plays_.push_back(std::move(play));
    return id;
}

void RecordingAudio::set_effects_volume(float volume) {
    if (sanitize_volume(volume, "effects")) effects_volume_ = volume;
}

// The paused flag and the entries in plays_ stay as they are.
void RecordingAudio::stop_all_effects() { live_effects_ = 0; }

}  // namespace eng
