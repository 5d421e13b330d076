/*
 * Keeps each accepted volume for reading back; a refused one leaves the old value in place.
 */
#include "engine/services/null_audio.h"

namespace eng {

void NullAudio::set_music_volume(float volume) {
    if (sanitize_volume(volume, "music")) music_ = volume;
}

void NullAudio::set_effects_volume(float volume) {
    if (sanitize_volume(volume, "effects")) effects_ = volume;
}

}  // namespace eng
