#pragma once
// Two pictures of the same size compared pixel for pixel: the largest difference of one
// channel (0..255) and how many pixels differ at all. A frame drawn with damage tracking keeps
// a still node's first drawing where a full redraw composes its kept scaled copy, which the
// filter's rounding moves by 1 to 3 in 255 on a few edge pixels (engine/graphics/scaled_copy.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace eng::testing {

struct PictureDifference {
    int worst = 0;                // largest channel difference
    std::size_t differing = 0;    // pixels with any difference
};

// The bound for pictures that should be the same frame: the kept copies' rounding.
inline constexpr int kKeptCopyRounding = 3;

inline PictureDifference compare_pictures(const std::uint32_t* a, const std::uint32_t* b, std::size_t pixels) {
    PictureDifference d;
    for (std::size_t i = 0; i < pixels; ++i) {
        if (a[i] == b[i]) continue;
        ++d.differing;
        for (int shift = 0; shift < 32; shift += 8) {
            const int x = static_cast<int>((a[i] >> shift) & 0xffu), y = static_cast<int>((b[i] >> shift) & 0xffu);
            d.worst = std::max(d.worst, std::abs(x - y));
        }
    }
    return d;
}

}  // namespace eng::testing
