#pragma once
// A text label drawn with a TrueType/OpenType font file found on the asset search path.
//
// Text in any script: the text is shaped (text_shaping.h: joined Arabic letters, Devanagari
// conjuncts and vowel signs, marks), what the label's font lacks is drawn by the art pack's
// fallback fonts (Devanagari, Arabic, colour emoji), and right-to-left text runs right to left
// (bidi.h), each line reordered after wrapping. The text is shaped once per set_text; boxes,
// alignment and the shrink-to-fit lay the shaped text out again without shaping it.
//
// Metrics are real: a label without a box takes the size of its laid-out text (the fonts'
// advances and the label font's ascent/descent at the given point size; fallback glyphs sit
// on the same lines), so hit tests on labels are deterministic for given font files. A label
// with a box (set_dimensions) has content size = box and wraps its text to the box's width: at
// spaces, and inside a word wider than the box (between letters); only when the wrapped text
// is still too tall (or one letter too wide) does the font shrink, to the largest size at
// which it fits (re-wrapped at that size).
//
// Outline, shadow and bold change the look only; they never change the content size.
// A missing or unreadable font keeps the text, draws nothing, has content size 0 x 0 (or its box,
// once one is set: a box is the caller's own geometry), and logs one line, so callers need no
// null check. Latin text has no kerning and no ligatures. "\n" always breaks a line (and ends a
// paragraph: each paragraph's direction is its own); a label without a box never wraps.
// Horizontal alignment is as set, whatever the direction of the text.
//
// Letters: a letter is what the shaped text draws as one (a character with its marks, a
// conjunct, a ligature); Latin text has one per code point. letter(i) yields a child node per
// letter, in the text's order, placed on the letter's centre; while any letter node exists the
// label draws each letter through its letter node, so scaling, moving or fading a letter moves
// that letter alone.
//
// Outline, shadow and bold are drawn from glyph outlines, a hundred times dearer than plain
// text; such a label keeps its picture in target pixels and draws it again while its glyphs,
// size, colours, effects, opacity, tint and its place on the target (up to whole pixels) stay
// the same. Colour glyphs (emoji) are drawn as they are: no outline, shadow, bold or colour.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/graphics/text_shaping.h"

typedef struct _cairo cairo_t;

namespace eng {

enum class TextHAlign { left, center, right };
enum class TextVAlign { top, center, bottom };

class FontFace;
class LetterNode;
class LabelPicture;

class Label : public Node {
public:
    // The font is resolved by file name through the FileSystem service; size in points.
    [[nodiscard]] static std::shared_ptr<Label> create(const std::string& text, const std::string& font_file,
                                                       float size);
    Label(std::string text, std::string font_file, float size);
    ~Label() override;
    bool init() override;

    void set_text(const std::string& utf8);
    [[nodiscard]] const std::string& text() const { return text_; }
    void set_text_color(Color4 c) {
        if (text_color_ == c) return;
        text_color_ = c;
        mark_subtree_changed();  // the letters draw in it too
    }
    [[nodiscard]] Color4 text_color() const { return text_color_; }
    // Fixed box; the text wraps to its width, then overflow shrinks the font until the text
    // fits; content size = box.
    void set_dimensions(Size box);
    // Wrapping to the box (on by default); off, a boxed label only shrinks (one-line fields).
    void set_wrap(bool on);
    [[nodiscard]] bool wraps() const { return wrap_; }
    [[nodiscard]] Size dimensions() const { return box_; }
    void set_horizontal_alignment(TextHAlign a);
    void set_vertical_alignment(TextVAlign a);
    [[nodiscard]] TextHAlign horizontal_alignment() const { return h_align_; }
    [[nodiscard]] TextVAlign vertical_alignment() const { return v_align_; }
    void enable_outline(Color4 c, int width);
    void enable_shadow(Color4 c, Vec2 offset, int blur);
    void enable_bold();
    [[nodiscard]] bool bold() const { return bold_; }
    // Outline, shadow or bold: the label keeps its drawn picture (see above).
    [[nodiscard]] bool has_effects() const { return bold_ || shadow_ || outline_width_ > 0; }
    [[nodiscard]] int outline_width() const { return outline_width_; }
    // Extra points between lines; "\n" breaks lines.
    void set_line_spacing(float extra_points);

    [[nodiscard]] const std::string& font_file() const { return font_file_; }
    [[nodiscard]] float font_size() const { return size_; }
    // The size actually used after shrink-to-fit.
    [[nodiscard]] float font_size_in_use() const { return size_in_use_; }
    [[nodiscard]] bool font_loaded() const { return face_ != nullptr; }

    // Letters of the text (every one but the line breaks).
    [[nodiscard]] int letter_count() const { return static_cast<int>(letters_.size()); }
    // The shaped text: each letter's glyphs, fonts and bidi level.
    [[nodiscard]] const ShapedText& shaped() const { return shaped_; }
    // An animatable node per letter, made on demand; nullptr out of range.
    [[nodiscard]] Node* letter(int i);

    void draw(DrawContext& ctx) const override;
    // The content rectangle and what glyphs, outline and shadow can reach beyond it.
    [[nodiscard]] Rect ink_bounds() const override;
    [[nodiscard]] const char* kind() const override { return "Label"; }
    [[nodiscard]] std::string describe() const override { return text_; }

private:
    friend class LetterNode;
    friend class LabelPicture;
    // A shaped letter laid out at the size in use.
    struct Letter {
        int shaped = 0;           // its index in shaped_.letters
        float x = 0, y = 0;       // pen origin in content space (y up, baseline)
        float advance = 0;
        float line_height = 0;
        bool operator==(const Letter&) const = default;
    };
    struct PlacedGlyph {
        const FontFace* face;
        unsigned long index;
        double x, y;  // pen origin in a y-down space
    };
    // Paints glyphs with this label's shadow, outline, bold and colour, in a y-down space.
    void paint(cairo_t* cr, const std::vector<PlacedGlyph>& glyphs, float opacity, Color3 tint) const;
    // Appends the glyphs of letter `i`, its pen at (x, y) in a y-down space.
    void place_glyphs(std::size_t i, double x, double y, std::vector<PlacedGlyph>& out) const;
    // Shapes the text (sizes in em: extents are linear in the size); once per text.
    void reshape();
    void relayout();
    // Lays the shaped text out at `size`; returns the size of the text block.
    Size layout_at(float size, std::vector<Letter>& out) const;
    void place_letters();
    [[nodiscard]] bool has_letter_nodes() const;
    // How far the drawing can reach out of a glyph's box or the content rectangle.
    [[nodiscard]] float ink_margin() const;
    // The glyphs this node draws itself (not those of letter nodes), in a y-down space; the
    // vector is the caller's, reused from frame to frame.
    void own_glyphs(std::vector<PlacedGlyph>& out) const;

    std::string text_;
    std::string font_file_;
    float size_;
    float size_in_use_;
    std::shared_ptr<FontFace> face_;
    FontChain fallbacks_;
    ShapedText shaped_;
    Color4 text_color_{255, 255, 255, 255};
    Size box_;
    bool has_box_ = false;
    bool wrap_ = true;
    TextHAlign h_align_ = TextHAlign::left;
    TextVAlign v_align_ = TextVAlign::top;
    Color4 outline_color_{0, 0, 0, 255};
    int outline_width_ = 0;
    Color4 shadow_color_{0, 0, 0, 255};
    Vec2 shadow_offset_;
    int shadow_blur_ = 0;
    bool shadow_ = false;
    bool bold_ = false;
    float line_spacing_ = 0;
    std::vector<Letter> letters_;
    std::vector<std::shared_ptr<Node>> letter_nodes_;  // index = letter; null until asked for
    mutable std::unique_ptr<LabelPicture> picture_;  // labels with effects, once drawn
};

}  // namespace eng
