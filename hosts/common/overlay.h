#pragma once
// What the simulated phone host shows with the game, as a phone's screen would: the banner
// strip, the interstitial and rewarded-video cards, and the native alert with its buttons.
// Drawn with Cairo into a picture of the screen at any size (everything is laid out in
// proportion to it): the window shows it, and the headless runner's shots include it.
//
// The banner goes below the game's frame by default: the window and the shots grow by the
// strip's height, so nothing the game places is hidden, and the strip stays there (empty) while
// no banner shows, so the picture keeps one size. BannerPlace::overlay draws it over the
// frame's bottom instead, as a phone's banner view covers the game.
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace eng {
class Bitmap;
}

namespace hosts {

class SimulatedHost;

enum class BannerPlace { below, overlay };

// The strip of a standard 320 x 50 banner as wide as the frame, in pixels.
[[nodiscard]] int banner_strip_height(int frame_width);
// The height of the whole picture: the frame's, plus the strip when it goes below.
[[nodiscard]] int screen_height(int frame_width, int frame_height, BannerPlace place);

struct AlertButton {
    eng::Rect rect;  // pixels of the picture drawn on, y down
    std::string alert_id;
    int which = 0;  // the platform code the host answers with
};

// Draws the host's overlays over the game's frame (the banner only with BannerPlace::overlay);
// returns the clickable buttons of the alert on top (if any).
[[nodiscard]] std::vector<AlertButton> draw_overlays(eng::Bitmap& frame, const SimulatedHost& host,
                                                     BannerPlace place = BannerPlace::overlay);
// The strip below the frame: rows `top` to the end of `picture`, the banner when it shows, else
// an empty strip.
void draw_banner_below(eng::Bitmap& picture, int top, const SimulatedHost& host);

}  // namespace hosts
