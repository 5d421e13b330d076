#pragma once
// Damage: where the picture has to be drawn again since the last frame drawn with damage
// tracking (renderer.h: render_changes). See "Damage" in engine.h for who records what.
//
// A DamageRegion is a few rectangles in design space (y up). It never allocates: past its
// capacity a new rectangle is merged into the one it grows least, so the region only ever
// covers more than what was added, never less. A rectangle that is not finite stands for the
// whole picture.
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/types.h"

namespace eng {

class DamageRegion {
public:
    static constexpr int kCapacity = 8;

    void add(const Rect& r);
    void add(const DamageRegion& other);
    void add_everything() { everything_ = true; }
    void clear() {
        count_ = 0;
        everything_ = false;
    }
    [[nodiscard]] bool empty() const { return count_ == 0 && !everything_; }
    [[nodiscard]] bool everything() const { return everything_; }
    [[nodiscard]] std::span<const Rect> rects() const { return {rects_.data(), static_cast<std::size_t>(count_)}; }

private:
    std::array<Rect, kCapacity> rects_{};
    int count_ = 0;
    bool everything_ = false;
};

// The smallest rectangle holding both (an empty one holds nothing).
[[nodiscard]] Rect united(const Rect& a, const Rect& b);
// Their common part; empty when they do not overlap.
[[nodiscard]] Rect intersected(const Rect& a, const Rect& b);
[[nodiscard]] bool overlap(const Rect& a, const Rect& b);

// What the last frame drawn with damage tracking showed of one node, kept on the node and
// read and written by the renderer only.
struct DrawnMark {
    Affine world;                   // content space to design space, as drawn
    Rect ink;                       // where the node's own drawing went (design space)
    std::uint32_t version = 0;      // the node's version as drawn
    std::uint32_t order = 0;        // its stacking version as drawn
    std::uint64_t stamp = 0;        // its kind's drawn_stamp() as drawn
    bool drawn = false;             // it was drawn (in the shown scene, visible)
    bool subtree_drawn = false;     // it or a node below it was drawn
};

}  // namespace eng
