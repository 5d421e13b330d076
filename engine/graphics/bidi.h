#pragma once
// Direction of mixed left-to-right and right-to-left text, for labels.
//
// The implicit part of the Unicode bidirectional algorithm: a paragraph takes the direction of
// its first strong letter (left to right when it has none); weak types (digits, separators,
// marks) and neutrals (spaces, punctuation, symbols) are resolved from their neighbours; each
// code point gets an embedding level (even: left to right, odd: right to left). Explicit
// embeddings, overrides and isolates are not supported: their control characters count as
// neutrals. Lines are reordered one by one after wrapping (visual_order); the label draws the
// spaces that end a line after it, whatever their level.
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

struct BidiLevels {
    std::uint8_t paragraph = 0;         // 0 left to right, 1 right to left
    std::vector<std::uint8_t> levels;  // one per code point
};

// The levels of one paragraph (text without line breaks).
[[nodiscard]] BidiLevels bidi_levels(std::u32string_view paragraph);

// Visual order of the items of one line, given their levels in logical order: result[k] is the
// logical index of the item drawn k-th from the left.
[[nodiscard]] std::vector<int> visual_order(const std::vector<std::uint8_t>& levels);

}  // namespace eng
