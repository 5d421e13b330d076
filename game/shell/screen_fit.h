#pragma once
// How the 640 x 1136 design, stretched to the whole screen, is given its shape back: scene
// roots scale by (xscale, yscale), and art pinned to a screen edge moves out by the margins.
#include "engine/core/types.h"

inline constexpr eng::Size kDesignSize{640.0f, 1136.0f};

struct ScreenFit {
    float xscale = 1.0f, yscale = 1.0f;
    float xmaxgap = 0.0f, ymaxgap = 0.0f;  // margin to the side / top and bottom edges, scene units
    float xgap = 0.0f, ygap = 0.0f;        // the margin less 90 device pixels; the whole margin when narrower
};

// All in 32-bit floats, as the art was placed. A frame without a positive width and height
// (no view yet) is taken as the design size, so no value becomes infinite.
[[nodiscard]] ScreenFit ComputeScreenFit(eng::Size frame_px);

// Writes SCREEN_SIZE and the six mr* globals for this frame, with one log line per value
// ("%f" and, in brackets, which value it is).
void ApplyScreenFit(eng::Size frame_px);
