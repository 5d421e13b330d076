#pragma once
// Text turned into glyphs for labels: HarfBuzz shapes it (joining, conjuncts, marks), a chain
// of fallback fonts draws what the label's own font lacks, and each letter carries its bidi
// level so that lines can be put in visual order once they are wrapped (bidi.h).
//
// Fallback, per character (a code point with the marks, joiners, selectors and modifiers that
// follow it), the first that has every one of its code points: the emoji font for an emoji;
// the chain's font made for the character's script; the font of the character before (so a
// word, and the spaces and digits inside a run of one script, stay in one font); the label's
// font; any font of the chain. When none has it, the label's font draws its missing-glyph
// box. Characters next to each other with one font, script and level are shaped as one run.
//
// Latin, Greek and Cyrillic text (and spaces, digits and punctuation) is shaped without
// kerning or ligatures, so its letters keep their plain advances: the layout, the hit boxes
// and the pictures of the game's texts are the same as laid out code point by code point.
//
// Lengths are in em (font units over units per em): a shaped text serves every point size.
// Not thread-safe: labels are laid out on the engine thread.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

class FontFace;

// A fallback font and what it is for: an ISO 15924 script tag as HarfBuzz spells it
// ('Deva', 'Arab'), or kEmoji.
struct FallbackFont {
    static constexpr std::uint32_t kEmoji = 0;
    const FontFace* face = nullptr;
    std::uint32_t script = kEmoji;
};
using FontChain = std::vector<FallbackFont>;

// The fallback fonts of the art pack, found through the engine's FileSystem when first asked
// for; a missing file is left out of the chain, with one log line.
class FallbackFonts : public EngineModule {
public:
    explicit FallbackFonts(Engine& engine) : engine_(engine) {}
    [[nodiscard]] static FallbackFonts& of(Engine& engine) { return engine.module<FallbackFonts>(); }
    // In chain order: Devanagari, Arabic, emoji; the bold faces for a bold label font.
    [[nodiscard]] const FontChain& chain(bool bold);

private:
    Engine& engine_;
    bool found_ = false;
    FontChain regular_, bold_;
};

struct ShapedGlyph {
    const FontFace* face = nullptr;
    unsigned int index = 0;
    float advance = 0;             // em
    float x_offset = 0, y_offset = 0;  // em, from the pen (y up)
    bool operator==(const ShapedGlyph&) const = default;
};

// One letter: a cluster of the text that is drawn as a whole (a character with its marks, a
// conjunct, a ligature; one code point of Latin text).
struct ShapedLetter {
    enum class Kind : std::uint8_t { text, space, line_break };
    Kind kind = Kind::text;
    std::uint8_t level = 0;            // bidi level (odd: right to left)
    int first_glyph = 0, glyph_count = 0;  // its glyphs in ShapedText::glyphs, left to right
    float advance = 0;                 // em, its glyphs' advances together
    bool operator==(const ShapedLetter&) const = default;
};

struct ShapedText {
    std::vector<ShapedGlyph> glyphs;
    std::vector<ShapedLetter> letters;  // in the text's order; a line break is a letter without glyphs
    bool operator==(const ShapedText&) const = default;
};

// Shapes `text` ("\n" breaks paragraphs) with `primary` and its fallbacks.
[[nodiscard]] ShapedText shape_text(std::u32string_view text, const FontFace& primary, const FontChain& fallbacks);

}  // namespace eng
