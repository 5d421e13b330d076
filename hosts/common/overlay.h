#pragma once
// What the simulated phone host shows on top of the game, as a phone's screen would: the
// banner strip, the interstitial and rewarded-video cards, and the native alert with its
// buttons. Drawn with Cairo into a picture of the screen at any size (everything is laid out
// in proportion to it): the window shows it, and the headless runner's shots include it.
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace eng {
class Bitmap;
}

namespace hosts {

class SimulatedHost;

struct AlertButton {
    eng::Rect rect;  // pixels of the picture drawn on, y down
    std::string alert_id;
    int which = 0;  // the platform code the host answers with
};

// Draws the host's overlays; returns the clickable buttons of the alert on top (if any).
[[nodiscard]] std::vector<AlertButton> draw_overlays(eng::Bitmap& frame, const SimulatedHost& host);

}  // namespace hosts
