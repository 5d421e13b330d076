#pragma once
// What a node's draw() receives from the renderer. The Cairo context's matrix maps the node's
// own content space (points, y up, origin at the lower-left of its content) to the target's
// pixels, so a node draws its content rectangle (0, 0, width, height) and nothing else.
#include <algorithm>
#include <cmath>

#include "engine/core/types.h"

typedef struct _cairo cairo_t;

namespace eng {

class Engine;

struct DrawContext {
    cairo_t* cr = nullptr;
    Engine* engine = nullptr;
    float opacity = 1.0f;  // the node's own opacity, 0..1 (no cascade); 1 when `shape`
    bool shape = false;    // drawing a stencil's shape: opacity ignored, down the whole subtree
    Color3 color;          // the node's tint, multiplied into its pixels (white = unchanged)
    Affine world;          // the same mapping as cr's matrix: content space to target pixels
    Affine root;           // world (design) space to target pixels, for nodes drawn elsewhere (stencils)
};

// Whether Cairo can draw through this content-to-pixels mapping: finite and invertible (a
// scale of 0 on an axis is not), with an inverse that fits the 2D library's fixed-point
// pattern matrices (16.16: below 32768), which a node popping in from scale 0 (2e-6 on its
// first step) does not. Cairo puts its context into an error state for good when given a
// matrix it cannot use, and then draws nothing more into it that frame, so every node and
// part of a node checks its mapping before it hands it over. What the check refuses covers
// far less than a pixel.
[[nodiscard]] inline bool drawable_transform(const Affine& m) {
    const float det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || !(std::abs(det) > 1e-12f) || !std::isfinite(m.tx) || !std::isfinite(m.ty)) return false;
    const float largest = std::max(std::max(std::abs(m.a), std::abs(m.b)), std::max(std::abs(m.c), std::abs(m.d)));
    constexpr float kMaxInverse = 16384.0f;
    return largest < kMaxInverse * std::abs(det);
}

}  // namespace eng
