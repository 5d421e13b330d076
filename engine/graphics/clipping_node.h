#pragma once
// Shows its children only where a stencil node draws (or, inverted, only where it does not).
//
// The stencil is any node (usually a sprite). It is not a child: a stencil that sits in the
// tree elsewhere is drawn with its own world transform, so the hole follows that node; a
// stencil without a parent is placed in the clipping node's space like a child. A stencil
// pixel passes where its alpha exceeds the threshold (0..1); the alpha is the pictures' own,
// whatever the stencil's (and its children's) opacity, so a stencil faded to 0 still cuts. A
// hidden stencil (visible false) draws nothing. Without a stencil nothing passes
// (inverted: everything). Drawing only: input and layout ignore the clip. Content size 0.
#include <memory>

#include "engine/core/node.h"
#include "engine/graphics/renderer.h"

namespace eng {

class ClippingNode : public Node, public DrawsOwnChildren {
public:
    [[nodiscard]] static std::shared_ptr<ClippingNode> create(std::shared_ptr<Node> stencil = nullptr);

    void set_stencil(std::shared_ptr<Node> stencil) {
        stencil_ = std::move(stencil);
        mark_subtree_changed();
    }
    [[nodiscard]] Node* stencil() const { return stencil_.get(); }
    void set_alpha_threshold(float t) {
        if (change(alpha_threshold_, t)) mark_subtree_changed();
    }
    [[nodiscard]] float alpha_threshold() const { return alpha_threshold_; }
    void set_inverted(bool v) {
        if (change(inverted_, v)) mark_subtree_changed();
    }
    [[nodiscard]] bool inverted() const { return inverted_; }

    void draw(DrawContext& ctx) const override;
    // The stencil's look and place: when they change, the children are drawn again.
    [[nodiscard]] std::uint64_t drawn_stamp() const override;
    [[nodiscard]] const char* kind() const override { return "ClippingNode"; }

private:
    std::shared_ptr<Node> stencil_;
    float alpha_threshold_ = 0.0f;
    bool inverted_ = false;
};

}  // namespace eng
