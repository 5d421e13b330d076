#pragma once
// Drawing of a widget's private images (sprites that are not in the tree) inside the widget's
// own draw(), so the widget's children stack over them as over any node's own content.
#include <initializer_list>

#include "engine/core/damage.h"
#include "engine/core/node.h"
#include "engine/core/types.h"

namespace eng {

struct DrawContext;

// Draws `image` with its lower-left corner at `at` in the widget's content space, limited to
// `clip` (content space) when given. Uses the widget's opacity and tint from `ctx`.
void draw_image_at(const DrawContext& ctx, const Node* image, Vec2 at, const Rect* clip = nullptr);

// Centred in a box of size `box` at the content origin.
inline Vec2 centred_in(Size box, Size image) {
    return {(box.width - image.width) * 0.5f, (box.height - image.height) * 0.5f};
}

// The box and every one of `images` centred in it (those that are there): where a widget that
// draws its pictures centred can put pixels.
inline Rect centred_ink(Size box, std::initializer_list<const Node*> images) {
    Rect all{0, 0, box.width, box.height};
    for (const Node* image : images)
        if (image) {
            const Size s = image->content_size();
            const Vec2 at = centred_in(box, s);
            all = united(all, Rect{at.x, at.y, s.width, s.height});
        }
    return all;
}

}  // namespace eng
