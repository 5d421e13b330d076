#pragma once
// A layer filled with one colour. The colour is the node's colour and its alpha the node's
// opacity, so fades and tints animate it like any node. Design size unless given.
#include <memory>

#include "engine/core/node.h"

namespace eng {

class ColorLayer : public Layer {
public:
    [[nodiscard]] static std::shared_ptr<ColorLayer> create(Color4 color);
    [[nodiscard]] static std::shared_ptr<ColorLayer> create(Color4 color, Size size);

    void draw(DrawContext& ctx) const override;
    [[nodiscard]] Rect ink_bounds() const override { return {0, 0, content_size().width, content_size().height}; }
    [[nodiscard]] const char* kind() const override { return "ColorLayer"; }
};

}  // namespace eng
