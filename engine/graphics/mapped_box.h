#pragma once
// The box on the target that a picture covers once mapped by a Cairo matrix (image pixels to
// target pixels): the extremes of its four corners. Not finite when the mapping is not.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

struct MappedBox {
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
};

[[nodiscard]] inline MappedBox mapped_box(const cairo_matrix_t& m, double width, double height) {
    MappedBox box;
    for (const auto& [px, py] : {std::pair{0.0, 0.0}, std::pair{width, 0.0}, std::pair{0.0, height},
                                 std::pair{width, height}}) {
        double x = px, y = py;
        cairo_matrix_transform_point(&m, &x, &y);
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
    return box;
}

}  // namespace eng
