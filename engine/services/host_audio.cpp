/*
 * Forwards sound requests to static methods of a host class, each argument sent as text. Play
 * requests first resolve the file through path_of and stop there if it is not found; volume
 * setters store the checked value before sending it, and the rest forward directly. Nothing comes
 * back from the host, so effect ids are counted here and do not prove that a sound started.
 */
#include "engine/services/host_audio.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/host/host_bridge.h"
#include "engine/services/file_system.h"

namespace eng {

std::string host_flag(bool value) { return value ? "true" : "false"; }

std::string host_number(float value) {
    char text[32];
    // 0.1f becomes "0.1". The shortest form of any float fits in 32 characters, so the error
    // result is not tested.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;  // shortest round trip, C locale
    return std::string(text, end);
}

HostAudio::HostAudio(std::shared_ptr<HostBridge> host, std::shared_ptr<const FileSystem> files, std::string class_path)
    : host_(std::move(host)), files_(std::move(files)), class_path_(std::move(class_path)) {}

std::string HostAudio::path_of(std::string_view file) const {
    // Without a file system every name counts as not found.
    auto found = files_ ? files_->resolve(file) : std::nullopt;
    if (!found) {
        logf(LogLevel::warn, "audio", "sound %.*s not found; not played", static_cast<int>(file.size()), file.data());
        return {};
    }
    return found->string();
}

void HostAudio::call(const char* method, const char* signature, std::vector<std::string> args) {
    // Without a host the call is dropped, yet volumes are still kept and ids still handed out.
    if (host_) host_->call_static(class_path_, method, signature, args);
}

void HostAudio::play_music(std::string_view file, bool loop) {
    std::string path = path_of(file);
    if (!path.empty()) call("playMusic", "(Ljava/lang/String;Ljava/lang/String;)V", {std::move(path), host_flag(loop)});
}

void HostAudio::stop_music() { call("stopMusic", "()V"); }

void HostAudio::set_music_volume(float volume) {
    if (!sanitize_volume(volume, "music")) return;
    music_ = volume;
    call("setMusicVolume", "(Ljava/lang/String;)V", {host_number(volume)});
}

EffectId HostAudio::play_effect(std::string_view file, bool loop, float pitch, float pan, float gain) {
    std::string path = path_of(file);
    if (path.empty()) return 0;
    call("playEffect", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {std::move(path), host_flag(loop), host_number(pitch), host_number(pan), host_number(gain)});
    // The first id is 1; a counter that comes round to 0 is stepped once more.
    if (++last_effect_ == 0) ++last_effect_;  // 0 means nothing playing
    return last_effect_;
}

void HostAudio::set_effects_volume(float volume) {
    if (!sanitize_volume(volume, "effects")) return;
    effects_ = volume;
    call("setEffectsVolume", "(Ljava/lang/String;)V", {host_number(volume)});
}

void HostAudio::pause_all_effects() { call("pauseAllEffects", "()V"); }
void HostAudio::resume_all_effects() { call("resumeAllEffects", "()V"); }
void HostAudio::stop_all_effects() { call("stopAllEffects", "()V"); }

}  // namespace eng
