#pragma once
// Flip-book animation over separate image files.
#include <string>
#include <vector>

#include "engine/core/action.h"

namespace eng::act {

// Shows each file for `per_frame` seconds on the target sprite (set_texture, so the content
// size follows each picture) and leaves the last one showing. Duration = count x per_frame.
// Wrap in repeat_forever for endless glows. A target that is no Sprite is left alone.
IntervalPtr animate(std::vector<std::string> files, double per_frame);

}  // namespace eng::act
