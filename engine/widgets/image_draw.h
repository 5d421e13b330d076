#pragma once
// Drawing of a widget's private images (sprites that are not in the tree) inside the widget's
// own draw(), so the widget's children stack over them as over any node's own content.
#include "engine/core/types.h"

namespace eng {

class Node;
struct DrawContext;

// Draws `image` with its lower-left corner at `at` in the widget's content space, limited to
// `clip` (content space) when given. Uses the widget's opacity and tint from `ctx`.
void draw_image_at(const DrawContext& ctx, const Node* image, Vec2 at, const Rect* clip = nullptr);

// Centred in a box of size `box` at the content origin.
inline Vec2 centred_in(Size box, Size image) {
    return {(box.width - image.width) * 0.5f, (box.height - image.height) * 0.5f};
}

}  // namespace eng
