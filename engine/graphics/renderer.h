#pragma once
// The software renderer: draws node trees into Cairo targets.
//
// Walk: a node that is not visible is skipped with its whole subtree. Otherwise its children of
// negative local z are drawn first, then the node itself, then its other children, each child
// in children() order (local z, then arrival). Every node is drawn with its full transform,
// its own opacity and its own tint (no cascade; the tint multiplies the pixels, white leaves
// them as they are). A node with a singular transform (scale 0) draws nothing, and neither
// do its children.
//
// Global z: a node's drawing pass is its own global z when that is non-zero, else its parent's
// pass. Passes are drawn in ascending order, each in walk order, so a popup of global z 1 is
// drawn over everything of pass 0 wherever it sits in the tree (matching input, which serves a
// higher global z first). Passes are sorted within one draw_tree call; the subtree of a
// clipping node is one such call, so its content never escapes its clip.
#include <array>
#include <optional>
#include <span>

#include "engine/core/node.h"
#include "engine/core/types.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/draw_context.h"

namespace eng {

class Engine;

// A node kind whose children are drawn clipped to a rectangle of its own content space
// (scroll views). The node itself is drawn unclipped, in walk order (children of negative z
// behind it). Global z passes of the children are sorted among the children only.
class ClipsChildren {
public:
    virtual ~ClipsChildren() = default;
    // Nothing: the children are drawn unclipped.
    [[nodiscard]] virtual std::optional<Rect> children_clip_rect() const = 0;
};

// A node kind that draws its children itself (clipping nodes): the renderer calls its draw()
// and does not walk into it. Use draw_children() for the ordinary walk of the children.
class DrawsOwnChildren {
public:
    virtual ~DrawsOwnChildren() = default;
};

// Whether the nodes' opacity applies. A clipping stencil is drawn with it ignored: it cuts by
// the shape (the pictures' own alpha), so an invisible-looking stencil at opacity 0 still cuts.
enum class Opacity { applied, ignored };

// Draws `node` and its subtree into ctx.cr. `parent_to_target` maps the node's parent space to
// target pixels; `world_to_target` maps design space to target pixels.
void draw_tree(cairo_t* cr, Engine* engine, const Node& node, const Affine& parent_to_target,
               const Affine& world_to_target, Opacity opacity = Opacity::applied);
// The ordinary walk of `node`'s children, with ctx as the node's own drawing context.
void draw_children(const DrawContext& ctx, const Node& node);

// Design space (y up) stretched onto a w x h pixel target (y down), both axes independently.
[[nodiscard]] Affine design_to_pixels(Size design, int width, int height);

// How a target of another size than the design gets the picture.
enum class Stretch {
    // Drawn at the design size (1:1, the fast path for most sprites), then the finished picture
    // is scaled (bilinear) to the target once: much cheaper for window frames, a little softer.
    // Targets under half the design size on an axis are drawn directly (cheaper and sharper).
    via_design_size,
    // Every node drawn straight at the target's scale: sharpest, costs more per sprite.
    direct,
};

// Draws the engine's picture into `target` at its size (an empty target gets the engine's
// frame size): black, then the running scene with the design size stretched to the target on
// both axes independently, or during a scene fade the outgoing scene for the first half, and
// the fade's black over it. Afterwards the texture cache is trimmed to its budget, or, on the
// first frame of another scene, the old scene's pictures are let go (trim_for_new_scene).
void render_scene(Engine& engine, Bitmap& target, Stretch stretch = Stretch::via_design_size);
[[nodiscard]] Bitmap render_scene(Engine& engine, int width, int height, Stretch stretch = Stretch::via_design_size);

// ---- damage tracking ----
//
// render_changes keeps one picture of the engine's up to date, drawing only what changed:
//   - `target` is the picture the last call drew (the caller keeps it and draws nothing into
//     it). Another picture, another size or stretch, a scene change, a fade or a new design
//     resolution draw the whole picture, as render_scene does.
//   - Nothing changed since the last call (Engine::changed() is false): nothing is drawn, and
//     the call costs a few comparisons.
//   - Otherwise the tree is walked once: every node whose drawing changed (engine.h: "Damage")
//     adds where its ink was and where it is now, a removed or hidden subtree where it was.
//     The region's bounding rectangle, padded for anti-aliasing (kInkPadding pixels) and, on
//     the stretched path, for the bilinear filter's reach, is painted black and drawn again
//     through a clip, on the stretched path into the kept design-size picture and then
//     stretched into the target within it only. Nodes outside it are not drawn at all. A
//     rectangle over half the picture draws the whole.
//   - The result equals a full redraw but for the kept scaled copies' rounding (a node that
//     stays put keeps the pixels it was first drawn with: 1 to 3 in 255 on a few edge pixels).
// Scene pictures are trimmed to the texture budget after each call that draws, as after
// render_scene.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // target pixels, y down
};

struct FrameUpdate {
    enum class Kind { nothing, part, whole };
    Kind kind = Kind::nothing;
    // For a part: the rectangles of the target drawn again (now always one: the damaged
    // rectangles are drawn as their bounding one).
    std::array<PixelRect, DamageRegion::kCapacity> rects{};
    int count = 0;
    [[nodiscard]] std::span<const PixelRect> parts() const { return {rects.data(), static_cast<std::size_t>(count)}; }
    [[nodiscard]] bool drawn() const { return kind != Kind::nothing; }
};

inline constexpr int kInkPadding = 2;

[[nodiscard]] FrameUpdate render_changes(Engine& engine, Bitmap& target, Stretch stretch = Stretch::via_design_size);

}  // namespace eng
