/*
 * Turns text into glyphs in stages, each relying on the one before: cut at newlines, group a
 * paragraph's code points into characters, settle their scripts, choose a font for each, then
 * shape neighbours that agree on font, script and bidi level as one run. Bidi levels, character
 * ranges and HarfBuzz clusters are all code point offsets into the same paragraph, so the
 * paragraph view must not be narrowed between stages. Runs are appended to one result in text
 * order, and letters refer to glyphs by index.
 */
#include "engine/graphics/text_shaping.h"

#include <hb.h>

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/graphics/bidi.h"
#include "engine/graphics/font.h"
#include "engine/services/file_system.h"

namespace eng {

namespace {

// The chain, in order. The emoji font has no bold face.
struct FallbackFile {
    const char* regular;
    const char* bold;
    std::uint32_t script;
};
constexpr std::array<FallbackFile, 3> kFallbackFiles{{
    {"NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf", HB_SCRIPT_DEVANAGARI},
    {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", HB_SCRIPT_ARABIC},
    {"NotoColorEmoji.ttf", "NotoColorEmoji.ttf", FallbackFont::kEmoji},
}};

bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

hb_unicode_funcs_t* unicode() {
    static hb_unicode_funcs_t* const funcs = hb_unicode_funcs_get_default();
    return funcs;
}

// Code points that draw nothing by themselves (joiners, selectors, tags, soft hyphen): a
// font need not have them.
bool ignorable(char32_t c) {
    return c == 0xAD || in(c, 0x200B, 0x200F) || in(c, 0x2060, 0x2064) || c == 0xFEFF || in(c, 0xFE00, 0xFE0F) ||
           in(c, 0xE0000, 0xE0FFF);
}

// Code points that belong to the character before them.
bool extends(char32_t c) {
    // Joiners and tags are format characters and skin tones are modifier symbols, so the category
    // test below would not catch them.
    if (c == 0x200C || c == 0x200D || in(c, 0xFE00, 0xFE0F) || in(c, 0xE0020, 0xE007F) || in(c, 0xE0100, 0xE01EF) ||
        in(c, 0x1F3FB, 0x1F3FF))
        return true;
    switch (hb_unicode_general_category(unicode(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
        default: return false;
    }
}

// Code points shown as emoji unless a text selector follows: the pictographs' planes and the
// older symbols whose default look is an emoji.
bool emoji_by_default(char32_t c) {
    static constexpr std::array<std::pair<char32_t, char32_t>, 37> kSymbols{{
        {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615},
        {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE},
        {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
        {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C},
        {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
        {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
        {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
    }};
    if (in(c, 0x1F1E6, 0x1F1FF) || in(c, 0x1F300, 0x1FAFF)) return true;
    return std::any_of(kSymbols.begin(), kSymbols.end(), [c](const auto& r) { return in(c, r.first, r.second); });
}

// Scripts laid out as before shaping: no kerning, no ligatures.
bool plain_script(hb_script_t s) {
    // Common still reaches this test when a paragraph has no letters at all, such as "12:30";
    // digits beside Devanagari have taken that script by then and are shaped with its features.
    return s == HB_SCRIPT_LATIN || s == HB_SCRIPT_GREEK || s == HB_SCRIPT_CYRILLIC || s == HB_SCRIPT_COMMON ||
           s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// The ranges are half open and cover the paragraph without gaps. The script may change after
// creation, and the face stays null until choose() has run.
struct Character {
    std::size_t begin, end;  // code points of the paragraph
    hb_script_t script;
    bool emoji;
    const FontFace* face = nullptr;
};

// A character made only of ignorable code points passes for whichever font is asked first.
bool has_all(const FontFace& face, std::u32string_view text, const Character& c) {
    for (std::size_t i = c.begin; i < c.end; ++i)
        if (!ignorable(text[i]) && !face.has_glyph(text[i])) return false;
    return true;
}

std::vector<Character> characters_of(std::u32string_view p) {
    std::vector<Character> chars;
    for (std::size_t i = 0; i < p.size();) {
        // The second test pulls in whatever follows a joiner: U+1F469 U+200D U+1F467 grows from
        // end 1 to 2 to 3 and is one character. A mark that opens the paragraph has nothing to
        // attach to and starts its own.
        std::size_t end = i + 1;
        while (end < p.size() && (extends(p[end]) || p[end - 1] == 0x200D)) ++end;
        bool emoji = emoji_by_default(p[i]);
        for (std::size_t k = i + 1; k < end; ++k) {
            // The last selector wins. "1" is text by default, but "1" U+FE0F U+20E3 becomes an
            // emoji, while U+231A U+FE0E turns back into text.
            if (p[k] == 0xFE0F || p[k] == 0x20E3) emoji = true;
            if (p[k] == 0xFE0E) emoji = false;
        }
        chars.push_back({i, end, hb_unicode_script(unicode(), p[i]), emoji});
        i = end;
    }
    // Characters of no script of their own (spaces, digits, punctuation) take the script
    // before them, or else after them.
    const auto own = [](hb_script_t s) { return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN; };
    // Takes forward or reverse iterators. Until a real script has been met, characters are left as
    // they are.
    const auto inherit = [&](auto first, auto last) {
        hb_script_t script = HB_SCRIPT_COMMON;
        for (auto it = first; it != last; ++it) {
            if (own(it->script)) script = it->script;
            else if (own(script)) it->script = script;
        }
    };
    // Forward must run first: afterwards only the characters before the first real script are
    // unsettled, and the backward pass fills just those. In "12 अ 3" the final " 3" is settled by
    // the first pass and the leading "12 " by the second.
    inherit(chars.begin(), chars.end());
    inherit(chars.rbegin(), chars.rend());
    return chars;
}

// The emoji font draws emoji only: its digits and spaces are no text font's.
const FontFace* choose(std::u32string_view p, const Character& c, const FontFace* before, const FontFace& primary,
                       const FontChain& chain) {
    const auto emoji_font = [&](const FontFace* face) {
        return std::any_of(chain.begin(), chain.end(),
                           [face](const FallbackFont& f) { return f.face == face && f.script == FallbackFont::kEmoji; });
    };
    for (const auto& f : chain)
        if ((c.emoji ? f.script == FallbackFont::kEmoji : f.script == static_cast<std::uint32_t>(c.script)) &&
            has_all(*f.face, p, c))
            return f.face;
    // An emoji font used for the previous character is not carried on to text, even though it has
    // digits.
    if (before && (c.emoji || !emoji_font(before)) && has_all(*before, p, c)) return before;
    if (has_all(primary, p, c)) return &primary;
    for (const auto& f : chain)
        if ((c.emoji || f.script != FallbackFont::kEmoji) && has_all(*f.face, p, c)) return f.face;
    // Never null, so the caller can dereference the face without a check.
    return &primary;
}

// The buffer belongs to the thread and must not be destroyed by callers. It still holds the
// previous run, so it has to be cleared before use.
hb_buffer_t* buffer() {
    struct Destroy {
        void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); }
    };
    thread_local const std::unique_ptr<hb_buffer_t, Destroy> b(hb_buffer_create());  // one per thread, reused
    return b.get();
}

// Shapes p[begin, end) with one font, script and direction; appends its letters in logical order.
void shape_run(std::u32string_view p, std::size_t begin, std::size_t end, const FontFace& face, hb_script_t script,
               std::uint8_t level, ShapedText& out) {
    hb_buffer_t* b = buffer();
    hb_buffer_clear_contents(b);
    // The whole paragraph is passed with the run as a window in it: HarfBuzz then sees the
    // neighbouring letters as context for joining, and cluster values are paragraph offsets, which
    // the p[cluster] lookup needs.
    hb_buffer_add_utf32(b, reinterpret_cast<const std::uint32_t*>(p.data()), static_cast<int>(p.size()),
                        static_cast<unsigned>(begin), static_cast<int>(end - begin));
    hb_buffer_set_direction(b, level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(b, script);
    static const std::array<hb_feature_t, 3> plain{{
        {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    }};
    const bool is_plain = plain_script(script);
    // Other scripts get no feature list, which leaves HarfBuzz's defaults on, including the
    // ligatures they need.
    hb_shape(face.hb_font(), b, is_plain ? plain.data() : nullptr, is_plain ? static_cast<unsigned>(plain.size()) : 0);

    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(b, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(b, &n);
    // Font units to em as FontFace::advance measures, so Latin letters keep their advances.
    const auto em = [&](hb_position_t v) { return static_cast<float>(v) / face.units_per_em(); };
    // Glyphs come left to right; a right-to-left run's clusters come last first.
    const std::size_t first_letter = out.letters.size();
    for (unsigned g = 0; g < n;) {
        ShapedLetter letter;
        letter.level = level;
        // An index, not a pointer, because the glyph vector may move as it grows.
        letter.first_glyph = static_cast<int>(out.glyphs.size());
        const unsigned cluster = info[g].cluster;
        // Always takes at least one glyph, which is what advances the outer loop. A base and its
        // mark share a cluster and become one letter; at 1000 units per em, advances of 600 and 0
        // give 0.6.
        for (; g < n && info[g].cluster == cluster; ++g) {
            out.glyphs.push_back({&face, info[g].codepoint, em(pos[g].x_advance), em(pos[g].x_offset), em(pos[g].y_offset)});
            letter.advance += em(pos[g].x_advance);
            ++letter.glyph_count;
        }
        letter.kind = p[cluster] == U' ' ? ShapedLetter::Kind::space : ShapedLetter::Kind::text;
        out.letters.push_back(letter);
    }
    // Only this run's letters are reversed, the glyphs stay put. Clusters 2, 1, 0 become letters
    // 0, 1, 2 whose first glyphs are 2, 1, 0 from the run's start.
    if (level % 2) std::reverse(out.letters.begin() + static_cast<std::ptrdiff_t>(first_letter), out.letters.end());
}

void shape_paragraph(std::u32string_view p, const FontFace& primary, const FontChain& chain, ShapedText& out) {
    if (p.empty()) return;
    const BidiLevels bidi = bidi_levels(p);
    std::vector<Character> chars = characters_of(p);
    const FontFace* before = nullptr;
    // Must go left to right, since each choice is the next one's fallback. It starts from null, so
    // no font carries over from the previous paragraph.
    for (auto& c : chars) before = c.face = choose(p, c, before, primary, chain);
    for (std::size_t i = 0; i < chars.size();) {
        std::size_t j = i + 1;
        const auto level = bidi.levels[chars[i].begin];
        while (j < chars.size() && chars[j].face == chars[i].face && chars[j].script == chars[i].script &&
               bidi.levels[chars[j].begin] == level)
            ++j;
        shape_run(p, chars[i].begin, chars[j - 1].end, *chars[i].face, chars[i].script, level, out);
        i = j;
    }
}

}  // namespace

const FontChain& FallbackFonts::chain(bool bold) {
    if (!found_) {
        // Set before loading, so missing files are neither searched for nor logged again on later
        // calls.
        found_ = true;
        const auto* files = engine_.services().files.get();
        for (const auto& f : kFallbackFiles) {
            for (bool b : {false, true}) {
                const char* name = b ? f.bold : f.regular;
                const auto path = files ? files->resolve(name) : std::nullopt;
                const auto face = path ? FontFace::load(*path) : nullptr;
                if (!face) {
                    // When both names are the same file, the bold pass stays silent, as the
                    // regular pass has already logged it.
                    if (!b || std::string_view(f.bold) != f.regular) ENG_WARN("font", "fallback font \"%s\" not found: text it would draw shows missing-glyph boxes", name);
                    continue;
                }
                (b ? bold_ : regular_).push_back({face.get(), f.script});
            }
        }
    }
    return bold ? bold_ : regular_;
}

ShapedText shape_text(std::u32string_view text, const FontFace& primary, const FontChain& fallbacks) {
    ShapedText out;
    // Text ending in a newline still gets a last, empty paragraph: for "a\n" start reaches 2,
    // equal to the size, and the break below ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(U'\n', start), text.size());
        shape_paragraph(text.substr(start, end - start), primary, fallbacks, out);
        if (end == text.size()) break;
        out.letters.push_back({ShapedLetter::Kind::line_break});
        start = end + 1;
    }
    return out;
}

}  // namespace eng
