/*
 * Brings a requested volume into range in place.
 */
#include "engine/services/audio_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {

bool sanitize_volume(float& volume, const char* what) {
    // Tested first because a NaN fails both of std::clamp's comparisons and would pass through.
    if (std::isnan(volume)) {
        logf(LogLevel::warn, "audio", "ignored a %s volume that is not a number", what);
        return false;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    return true;
}

}  // namespace eng
