#include "engine/graphics/bidi.h"

#include <hb.h>

#include <algorithm>

namespace eng {

namespace {

// Bidi classes that this resolver tells apart (the others fold into these: segment and
// paragraph separators, tabs and boundary neutrals into WS or NSM).
enum class Type : std::uint8_t { L, R, AL, EN, AN, ES, ET, CS, NSM, WS, ON };

bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

Type type_of(char32_t c) {
    if (in(c, U'0', U'9') || in(c, 0x6F0, 0x6F9) || c == 0xB2 || c == 0xB3 || c == 0xB9) return Type::EN;
    if (in(c, 0x660, 0x669) || c == 0x66B || c == 0x66C) return Type::AN;
    if (c == U'+' || c == U'-' || c == 0x2212) return Type::ES;
    if (c == U'#' || c == U'$' || c == U'%' || in(c, 0xA2, 0xA5) || c == 0xB0 || c == 0xB1 || in(c, 0x2030, 0x2034) ||
        in(c, 0x20A0, 0x20CF))
        return Type::ET;
    if (c == U',' || c == U'.' || c == U'/' || c == U':' || c == 0xA0 || c == 0x60C) return Type::CS;
    if (c == U' ' || c == U'\t' || in(c, 0x2000, 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x3000) return Type::WS;
    if (c == 0x200E) return Type::L;   // left-to-right mark
    if (c == 0x200F) return Type::R;   // right-to-left mark
    if (c == 0x61C) return Type::AL;   // Arabic letter mark
    // Joiners and other format controls take the type of what they follow, as marks do.
    if (in(c, 0x200B, 0x200D) || in(c, 0x2060, 0x2064) || c == 0xFEFF) return Type::NSM;
    const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    if (category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
        category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK)
        return Type::NSM;
    if (in(c, 0x590, 0x5FF) || in(c, 0x7C0, 0x85F) || in(c, 0xFB1D, 0xFB4F) || in(c, 0x10800, 0x10FFF) ||
        in(c, 0x1E800, 0x1EFFF))
        return Type::R;
    if (in(c, 0x600, 0x7BF) || in(c, 0x860, 0x8FF) || in(c, 0xFB50, 0xFDFF) || in(c, 0xFE70, 0xFEFF)) return Type::AL;
    switch (category) {
        case HB_UNICODE_GENERAL_CATEGORY_CONNECT_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_DASH_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_CLOSE_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_FINAL_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_INITIAL_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_OTHER_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_OPEN_PUNCTUATION:
        case HB_UNICODE_GENERAL_CATEGORY_CURRENCY_SYMBOL:
        case HB_UNICODE_GENERAL_CATEGORY_MODIFIER_SYMBOL:
        case HB_UNICODE_GENERAL_CATEGORY_MATH_SYMBOL:
        case HB_UNICODE_GENERAL_CATEGORY_OTHER_SYMBOL:
        case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_LINE_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_PARAGRAPH_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT: return Type::ON;
        default: return Type::L;  // letters, spacing marks, other digits, unassigned
    }
}

bool strong_rtl(Type t) { return t == Type::R || t == Type::AL; }

std::vector<Type> types_of(std::u32string_view text) {
    std::vector<Type> t(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) t[i] = type_of(text[i]);
    return t;
}

std::uint8_t level_from(const std::vector<Type>& t) {
    for (Type x : t) {
        if (x == Type::L) return 0;
        if (strong_rtl(x)) return 1;
    }
    return 0;
}

}  // namespace

BidiLevels bidi_levels(std::u32string_view paragraph) {
    std::vector<Type> t = types_of(paragraph);
    const std::uint8_t base = level_from(t);
    const Type sos = base ? Type::R : Type::L;
    const std::size_t n = t.size();

    // W1: a mark takes the type of what it follows (the paragraph's start: its direction).
    for (std::size_t i = 0; i < n; ++i)
        if (t[i] == Type::NSM) t[i] = i == 0 ? sos : t[i - 1];
    // W2, W3: European digits after Arabic letters are Arabic numbers; Arabic letters are R.
    Type strong = sos;
    for (auto& x : t) {
        if (x == Type::L || x == Type::R || x == Type::AL) strong = x;
        else if (x == Type::EN && strong == Type::AL) x = Type::AN;
    }
    for (auto& x : t)
        if (x == Type::AL) x = Type::R;
    // W4: one separator between two numbers of a kind joins them.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (t[i - 1] == Type::EN && t[i + 1] == Type::EN && (t[i] == Type::ES || t[i] == Type::CS)) t[i] = Type::EN;
        else if (t[i - 1] == Type::AN && t[i + 1] == Type::AN && t[i] == Type::CS) t[i] = Type::AN;
    }
    // W5: terminators (currency, percent) next to European digits belong to the number.
    for (std::size_t i = 0; i < n;) {
        if (t[i] != Type::ET) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && t[end] == Type::ET) ++end;
        if ((i > 0 && t[i - 1] == Type::EN) || (end < n && t[end] == Type::EN))
            std::fill(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(end), Type::EN);
        i = end;
    }
    // W6, W7: the remaining separators are neutral; European digits in left-to-right text are L.
    strong = sos;
    for (auto& x : t) {
        if (x == Type::ES || x == Type::ET || x == Type::CS) x = Type::ON;
        if (x == Type::L || x == Type::R) strong = x;
        else if (x == Type::EN && strong == Type::L) x = Type::L;
    }
    // N1, N2: a run of neutrals between two of one direction takes it (numbers count as R),
    // otherwise the paragraph's.
    const auto dir = [](Type x) { return x == Type::L ? Type::L : Type::R; };
    for (std::size_t i = 0; i < n;) {
        if (t[i] != Type::WS && t[i] != Type::ON) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && (t[end] == Type::WS || t[end] == Type::ON)) ++end;
        const Type before = i == 0 ? sos : dir(t[i - 1]);
        const Type after = end == n ? sos : dir(t[end]);
        std::fill(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(end),
                  before == after ? before : sos);
        i = end;
    }
    // I1, I2: implicit levels.
    BidiLevels out{base, std::vector<std::uint8_t>(n, base)};
    for (std::size_t i = 0; i < n; ++i) {
        if (base == 0) out.levels[i] = t[i] == Type::R ? 1 : t[i] == Type::AN || t[i] == Type::EN ? 2 : 0;
        else out.levels[i] = t[i] == Type::L || t[i] == Type::EN || t[i] == Type::AN ? 2 : 1;
    }
    return out;
}

std::vector<int> visual_order(const std::vector<std::uint8_t>& levels) {
    std::vector<int> order(levels.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    if (levels.empty()) return order;
    const std::uint8_t highest = *std::max_element(levels.begin(), levels.end());
    std::uint8_t lowest_odd = 255;
    for (std::uint8_t l : levels)
        if (l % 2) lowest_odd = std::min(lowest_odd, l);
    // L2: from the highest level down to the lowest odd one, reverse every run at that level
    // or above.
    for (int level = highest; level >= lowest_odd && level > 0; --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (levels[static_cast<std::size_t>(order[i])] < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < order.size() && levels[static_cast<std::size_t>(order[end])] >= level) ++end;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
    return order;
}

}  // namespace eng
