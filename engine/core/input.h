#pragma once
#include "engine/core/types.h"

namespace eng {

// Key codes handed to key listeners.
enum KeyCode : int {
    kKeyBack = 6,  // the device back key
    kKeyEnter = 35,
    kKeyBackspace = 7,
};

enum class TouchPhase { began, moved, ended, cancelled };

// One finger, in world (design) coordinates.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previous;
    Vec2 start;
    TouchPhase phase = TouchPhase::began;
};

}  // namespace eng
