#pragma once
// What a node's draw() receives from the renderer. The Cairo context's matrix maps the node's
// own content space (points, y up, origin at the lower-left of its content) to the target's
// pixels, so a node draws its content rectangle (0, 0, width, height) and nothing else.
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

}  // namespace eng
