/*
 * Folds changed areas into a short list of rectangles that do not overlap one another. The free
 * functions do the rectangle arithmetic, and add() uses them to merge a new rectangle into the
 * list. Once the region stands for everything, further rectangles are ignored until clear().
 */
#include "engine/core/damage.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
bool finite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}
float area(const Rect& r) { return r.empty() ? 0.0f : r.size.width * r.size.height; }
}  // namespace

Rect united(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const float x0 = std::min(a.min_x(), b.min_x()), y0 = std::min(a.min_y(), b.min_y());
    const float x1 = std::max(a.max_x(), b.max_x()), y1 = std::max(a.max_y(), b.max_y());
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect intersected(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.min_x(), b.min_x()), y0 = std::max(a.min_y(), b.min_y());
    const float x1 = std::min(a.max_x(), b.max_x()), y1 = std::min(a.max_y(), b.max_y());
    // The negated comparisons also catch NaN edges, which give an empty rectangle.
    if (!(x1 > x0) || !(y1 > y0)) return Rect{};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool overlap(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that only share an edge, such as x 0..10 and x 10..20, stay
    // separate.
    return !a.empty() && !b.empty() && a.min_x() < b.max_x() && b.min_x() < a.max_x() && a.min_y() < b.max_y() &&
           b.min_y() < a.max_y();
}

void DamageRegion::add(const Rect& r) {
    if (everything_) return;
    if (!finite(r)) {
        add_everything();
        return;
    }
    if (r.empty()) return;
    Rect grown = r;
    // Overlapping rectangles become one; the merged one may now overlap others, so go again.
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < count_; ++i)
            if (overlap(rects_[i], grown)) {
                grown = united(grown, rects_[i]);
                // The last entry fills the hole, so order is not kept. Each merge shortens the
                // list, which bounds the loop.
                rects_[i] = rects_[--count_];
                merged = true;
                break;
            }
    }
    if (count_ < kCapacity) {
        rects_[count_++] = grown;
        return;
    }
    int best = 0;
    float least = 0;
    for (int i = 0; i < count_; ++i) {
        // Growth is the extra area covered: 10x10 joined with another 10x10 starting 20 to its
        // right spans 30x10, so 300 - 100 = 200.
        const float growth = area(united(rects_[i], grown)) - area(rects_[i]);
        if (i == 0 || growth < least) {
            best = i;
            least = growth;
        }
    }
    const Rect joined = united(rects_[best], grown);
    // Taking the entry out first leaves a free slot, so the recursive call cannot come back here.
    rects_[best] = rects_[--count_];
    add(joined);
}

void DamageRegion::add(const DamageRegion& other) {
    if (other.everything_) add_everything();
    for (const Rect& r : other.rects()) add(r);
}

}  // namespace eng
