#pragma once
// Capture: draws nodes into an off-screen picture, at once (synchronously).
//
// The target is a w x h picture of design points (one point = one pixel) placed by its
// position like a node of anchor (0.5, 0.5): create() places it at (w/2, h/2), so it covers the
// design rectangle (0, 0, w, h). It is meant to stay out of the tree.
//
//   begin();                 clears to transparent
//   draw_tree(room);         the node and everything on it, with its full world transform,
//                            as on screen (nothing if it or an ancestor is hidden)
//   draw_alone(character);   the node and its subtree with its own local transform only, as
//                            if its parent were the target's lower-left corner (the scale
//                            and position of its ancestors do not apply)
//   end();
//   image() / save_png(path) the upright picture; the PNG has no alpha channel (RGB)
// Visibility is read at drawing time, so nodes hidden for the capture are left out.
#include <filesystem>
#include <memory>

#include "engine/core/node.h"
#include "engine/graphics/bitmap.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace eng {

class RenderTarget : public Node {
public:
    [[nodiscard]] static std::shared_ptr<RenderTarget> create(int width, int height);
    ~RenderTarget() override;

    void begin();
    void begin_with_clear(Color4 clear);
    void draw_tree(Node* node);
    void draw_alone(Node* node);
    void end();
    [[nodiscard]] bool capturing() const { return cr_ != nullptr; }

    [[nodiscard]] const Bitmap& image() const { return image_; }
    // RGB, the colour composed over black. False (logged) when the file cannot be written.
    [[nodiscard]] bool save_png(const std::filesystem::path& path) const;

    // Shows the captured picture when it is put in a tree after all.
    void draw(DrawContext& ctx) const override;
    [[nodiscard]] Rect ink_bounds() const override { return {0, 0, content_size().width, content_size().height}; }
    [[nodiscard]] const char* kind() const override { return "RenderTarget"; }

private:
    void draw_with(const Node& node, const Affine& parent_to_target);
    [[nodiscard]] Affine world_to_target() const;

    Bitmap image_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace eng
