#include "engine/graphics/label.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/draw_context.h"
#include "engine/graphics/bidi.h"
#include "engine/graphics/font.h"
#include "engine/graphics/utf8.h"

namespace eng {

namespace {
constexpr float kMinFontSize = 1.0f;
constexpr float kSizeTolerance = 2e-3f;  // shrink-to-fit stops within 0.2 % of the largest size
constexpr float kFitSlack = 1e-3f;    // float noise allowed when comparing with the box
}  // namespace

// The node of one letter: its box is the letter's advance by the line height, placed on the
// letter, so scaling it about its centre scales the letter in place.
class LetterNode : public Node {
public:
    LetterNode(std::weak_ptr<Label> owner, int index) : owner_(std::move(owner)), index_(index) {}

    void draw(DrawContext& ctx) const override {
        auto label = owner_.lock();
        if (!label || parent() != label.get() || !label->face_) return;
        if (index_ >= label->letter_count()) return;
        float h = content_size().height;
        thread_local std::vector<Label::PlacedGlyph> glyphs;  // reused: drawing allocates nothing
        glyphs.clear();
        label->place_glyphs(static_cast<std::size_t>(index_), 0.0, h - label->face_->descent(label->size_in_use_), glyphs);
        cairo_save(ctx.cr);
        cairo_translate(ctx.cr, 0, h);
        cairo_scale(ctx.cr, 1, -1);
        label->paint(ctx.cr, glyphs, ctx.opacity, ctx.color);
        cairo_restore(ctx.cr);
    }
    [[nodiscard]] Rect ink_bounds() const override {
        auto label = owner_.lock();
        const float m = label ? label->ink_margin() : 0.0f;
        return {-m, -m, content_size().width + 2 * m, content_size().height + 2 * m};
    }
    [[nodiscard]] const char* kind() const override { return "Letter"; }

private:
    std::weak_ptr<Label> owner_;
    int index_;
};

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& font_file, float size) {
    return make<Label>(text, font_file, size);
}

Label::Label(std::string text, std::string font_file, float size)
    : text_(std::move(text)), font_file_(std::move(font_file)), size_(size), size_in_use_(size) {}

bool Label::init() {
    face_ = FontFace::find(font_file_);
    if (!face_)
        ENG_WARN("label", "font \"%s\" not found: label \"%s\" draws nothing", font_file_.c_str(), text_.c_str());
    else if (Engine* engine = Engine::current())
        fallbacks_ = FallbackFonts::of(*engine).chain(face_->bold());
    reshape();
    relayout();
    return true;
}

void Label::set_text(const std::string& utf8) {
    if (utf8 == text_) return;
    text_ = utf8;
    for (auto& l : letter_nodes_)
        if (l && l->parent() == this) l->remove_from_parent();
    letter_nodes_.clear();
    reshape();
    relayout();
}

void Label::set_dimensions(Size box) {
    box_ = box;
    has_box_ = true;
    relayout();
}

void Label::set_horizontal_alignment(TextHAlign a) {
    h_align_ = a;
    relayout();
}

void Label::set_vertical_alignment(TextVAlign a) {
    v_align_ = a;
    relayout();
}

void Label::enable_outline(Color4 c, int width) {
    mark_subtree_changed();
    outline_color_ = c;
    outline_width_ = std::max(0, width);
}

void Label::enable_shadow(Color4 c, Vec2 offset, int blur) {
    mark_subtree_changed();
    shadow_ = true;
    shadow_color_ = c;
    shadow_offset_ = offset;
    shadow_blur_ = std::max(0, blur);
}

void Label::enable_bold() {
    mark_subtree_changed();
    bold_ = true;
}

void Label::set_wrap(bool on) {
    wrap_ = on;
    relayout();
}

void Label::set_line_spacing(float extra_points) {
    line_spacing_ = extra_points;
    relayout();
}

void Label::reshape() {
    const std::u32string text = decode_utf8(text_);
    if (face_) {
        shaped_ = shape_text(text, *face_, fallbacks_);
        return;
    }
    // Without a font the letters are the code points, with nothing to draw.
    shaped_ = {};
    for (char32_t c : text)
        shaped_.letters.push_back({c == U'\n' ? ShapedLetter::Kind::line_break
                                   : c == U' ' ? ShapedLetter::Kind::space
                                               : ShapedLetter::Kind::text});
}

// Breaks lines at "\n" and, with wrapping, greedily at spaces so that no line is wider than
// `max_width`: a word that does not fit after what the line holds starts the next line, and a
// word wider than a whole line is cut between letters (at least one per line, so a letter
// wider than the box still makes progress). The spaces at a break stay at the end of the line
// they follow but do not count in its width, so alignment sees the visible text only; the
// letters (and so letter(i)) never depend on the box. Lines are broken in the text's order,
// then each is put in visual order (right-to-left runs reversed), its ending spaces last.
Size Label::layout_at(float size, std::vector<Letter>& out) const {
    out.clear();
    const std::vector<ShapedLetter>& text = shaped_.letters;
    using Kind = ShapedLetter::Kind;
    const float lh = face_ ? face_->line_height(size) : 0.0f;
    const float ascent = face_ ? face_->ascent(size) : 0.0f;
    const bool wrap = has_box_ && wrap_;
    const float max_width = box_.width + kFitSlack;
    auto advance = [&](std::size_t i) { return text[i].advance * size; };

    // Pass 1: lines and pen positions within them.
    std::vector<float> line_widths{0.0f};
    std::vector<int> line_of;
    float pen = 0;
    auto new_line = [&] {
        line_widths.push_back(0.0f);
        pen = 0;
    };
    bool mixed = false;  // any right-to-left letter
    auto put = [&](std::size_t i) {
        Letter g;
        g.shaped = static_cast<int>(i);
        g.advance = advance(i);
        mixed = mixed || text[i].level > 0;
        g.x = pen;
        g.line_height = lh;
        pen += g.advance;
        out.push_back(g);
        line_of.push_back(static_cast<int>(line_widths.size()) - 1);
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i].kind == Kind::line_break) {
            new_line();
            ++i;
        } else if (text[i].kind == Kind::space) {
            put(i++);
            if (!wrap) line_widths.back() = pen;
        } else {
            std::size_t end = i;
            float word = 0;
            for (; end < text.size() && text[end].kind == Kind::text; ++end) word += advance(end);
            if (wrap && pen > 0 && pen + word > max_width) new_line();
            for (; i < end; ++i) {
                if (wrap && pen > 0 && pen + advance(i) > max_width) new_line();
                put(i);
                line_widths.back() = pen;
            }
        }
    }
    if (mixed) {
        for (std::size_t a = 0; a < out.size();) {
            std::size_t b = a;
            while (b < out.size() && line_of[b] == line_of[a]) ++b;
            std::size_t visible = b;
            while (visible > a && text[static_cast<std::size_t>(out[visible - 1].shaped)].kind == Kind::space) --visible;
            std::vector<std::uint8_t> levels;
            for (std::size_t k = a; k < visible; ++k) levels.push_back(text[static_cast<std::size_t>(out[k].shaped)].level);
            float x = 0;
            for (int k : visual_order(levels)) {
                out[a + static_cast<std::size_t>(k)].x = x;
                x += out[a + static_cast<std::size_t>(k)].advance;
            }
            for (std::size_t k = visible; k < b; ++k) {
                out[k].x = x;
                x += out[k].advance;
            }
            a = b;
        }
    }
    const auto lines = static_cast<float>(line_widths.size());
    Size block{*std::max_element(line_widths.begin(), line_widths.end()),
               lines * lh + (lines - 1.0f) * line_spacing_};

    // Pass 2: alignment inside the box (or the block itself), y up from the bottom.
    const Size frame = has_box_ ? box_ : block;
    const float v_off = v_align_ == TextVAlign::top      ? 0.0f
                        : v_align_ == TextVAlign::center ? (frame.height - block.height) / 2
                                                         : frame.height - block.height;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto line = static_cast<std::size_t>(line_of[i]);
        const float slack = frame.width - line_widths[line];
        const float h_off = h_align_ == TextHAlign::left ? 0.0f : h_align_ == TextHAlign::center ? slack / 2 : slack;
        const float line_top = v_off + static_cast<float>(line) * (lh + line_spacing_);
        out[i].x += h_off;
        out[i].y = frame.height - (line_top + ascent);
    }
    return block;
}

void Label::relayout() {
    mark_subtree_changed();  // glyphs, size and letters may all move
    float size = size_;
    Size block = layout_at(size, letters_);
    auto fits = [&](Size b) { return b.width <= box_.width + kFitSlack && b.height <= box_.height + kFitSlack; };
    if (has_box_ && face_ && !fits(block) && block.width > 0 && block.height > 0) {
        // Wrapping makes the height a step function of the size, so there is no proportional
        // guess: bisect for the largest size that fits (the line count only grows with the
        // size). `hi` never fits; `lo` is the answer, the minimum size when nothing fits.
        float lo = std::min(kMinFontSize, size), hi = size;
        while (hi - lo > std::max(kSizeTolerance, lo * kSizeTolerance)) {
            const float mid = (lo + hi) / 2;
            (fits(layout_at(mid, letters_)) ? lo : hi) = mid;
        }
        size = lo;
        block = layout_at(size, letters_);
    }
    size_in_use_ = size;
    set_content_size(has_box_ ? box_ : face_ ? block : Size{});
    place_letters();
}

void Label::place_letters() {
    letter_nodes_.resize(letters_.size());
    const float descent = face_ ? face_->descent(size_in_use_) : 0.0f;
    for (std::size_t i = 0; i < letters_.size(); ++i) {
        if (!letter_nodes_[i]) continue;
        const auto& g = letters_[i];
        letter_nodes_[i]->set_content_size({g.advance, g.line_height});
        letter_nodes_[i]->set_position(g.x + g.advance / 2, g.y - descent + g.line_height / 2);
    }
}

Node* Label::letter(int i) {
    if (i < 0 || i >= letter_count()) return nullptr;
    auto& slot = letter_nodes_[static_cast<std::size_t>(i)];
    if (!slot) {
        slot = make<LetterNode>(std::static_pointer_cast<Label>(shared_from_this()), i);
        add_child(slot);
        mark_changed();  // the glyph is drawn by its letter from now on
        place_letters();
    }
    return slot.get();
}

void Label::paint(cairo_t* cr, const std::vector<PlacedGlyph>& placed, float opacity, Color3 tint) const {
    if (placed.empty()) return;
    thread_local std::vector<cairo_glyph_t> glyphs;  // reused: drawing allocates nothing
    glyphs.clear();
    for (const auto& p : placed) glyphs.push_back({p.index, p.x, p.y});

    cairo_set_font_size(cr, size_in_use_);
    // Unhinted outlines and metrics, as the layout measures them. Made once, kept for the
    // process (Cairo copies them into each context).
    static cairo_font_options_t* const options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        return o;
    }();
    cairo_set_font_options(cr, options);
    // Calls `draw` for each run of glyphs of one font, of colour fonts or of the others, with
    // that font set.
    const auto runs = [&](bool colour, auto&& draw) {
        for (std::size_t i = 0; i < placed.size();) {
            std::size_t j = i + 1;
            while (j < placed.size() && placed[j].face == placed[i].face) ++j;
            if (placed[i].face->colour() == colour) {
                cairo_set_font_face(cr, placed[i].face->cairo_face());
                draw(glyphs.data() + i, static_cast<int>(j - i));
            }
            i = j;
        }
    };
    const auto outline_path = [&] { runs(false, [&](const cairo_glyph_t* g, int n) { cairo_glyph_path(cr, g, n); }); };

    auto source = [&](Color4 c) {
        cairo_set_source_rgba(cr, c.r * tint.r / 65025.0, c.g * tint.g / 65025.0, c.b * tint.b / 65025.0,
                              c.a / 255.0 * opacity);
    };
    // Bold is synthetic: the glyph outline stroked in the text colour, about 1/24 em wide.
    const double bold_width = bold_ ? size_in_use_ / 24.0 : 0.0;

    if (shadow_) {
        // The blur radius is kept but not rendered: a crisp offset copy reads the same at
        // these sizes and keeps drawing cheap.
        cairo_save(cr);
        cairo_translate(cr, shadow_offset_.x, -shadow_offset_.y);
        source(shadow_color_);
        outline_path();
        if (bold_width > 0 || outline_width_ > 0) {
            cairo_set_line_width(cr, bold_width + 2.0 * outline_width_);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    if (outline_width_ > 0) {
        source(outline_color_);
        outline_path();
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, bold_width + 2.0 * outline_width_);
        cairo_stroke(cr);
    }
    source(text_color_);
    if (bold_width > 0) {
        outline_path();
        cairo_set_line_width(cr, bold_width);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    } else {
        runs(false, [&](const cairo_glyph_t* g, int n) { cairo_show_glyphs(cr, g, n); });
    }
    // Colour glyphs keep their own colours; the opacity still fades them.
    runs(true, [&](const cairo_glyph_t* g, int n) {
        if (opacity >= 1.0f) {
            cairo_show_glyphs(cr, g, n);
            return;
        }
        cairo_push_group(cr);
        cairo_show_glyphs(cr, g, n);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    });
}

void Label::place_glyphs(std::size_t i, double x, double y, std::vector<PlacedGlyph>& out) const {
    const ShapedLetter& letter = shaped_.letters[static_cast<std::size_t>(letters_[i].shaped)];
    for (int k = 0; k < letter.glyph_count; ++k) {
        const ShapedGlyph& g = shaped_.glyphs[static_cast<std::size_t>(letter.first_glyph + k)];
        out.push_back({g.face, g.index, x + g.x_offset * size_in_use_, y - g.y_offset * size_in_use_});
        x += g.advance * size_in_use_;
    }
}

bool Label::has_letter_nodes() const {
    return std::any_of(letter_nodes_.begin(), letter_nodes_.end(), [this](const auto& l) { return l && l->parent() == this; });
}

void Label::own_glyphs(std::vector<PlacedGlyph>& out) const {
    const float h = content_size().height;
    out.clear();
    for (std::size_t i = 0; i < letters_.size(); ++i) {
        const auto& l = i < letter_nodes_.size() ? letter_nodes_[i] : nullptr;
        if (l && l->parent() == this) continue;  // drawn by its letter node
        place_glyphs(i, letters_[i].x, h - letters_[i].y, out);
    }
}

// The picture of a label with effects, drawn into target pixels and kept while nothing that
// shapes it changes: the look (glyphs, size, colours, effects), the opacity and tint it was
// drawn with, and the mapping to the target up to a translation by whole pixels. It is
// drawn with the mapping's own fraction of a pixel, so the copy has the pixels of drawing the
// glyphs again (composed once over the target instead of layer by layer: at most 1 in 255
// apart on edges).
class LabelPicture {
public:
    ~LabelPicture() {
        if (surface_) cairo_surface_destroy(surface_);
    }
    // False when the label is better drawn directly (an unusable or huge mapping).
    bool draw(const DrawContext& ctx, const Label& label) {
        cairo_t* cr = ctx.cr;
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        const double whole_x = std::floor(m.x0), whole_y = std::floor(m.y0);
        if (!std::isfinite(whole_x) || !std::isfinite(whole_y)) return false;
        if (!same_look(label, ctx, m) && !redraw(label, ctx, m, whole_x, whole_y)) return false;
        const double x = whole_x + offset_x_, y = whole_y + offset_y_;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, surface_, x, y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, x, y, pixels_.width(), pixels_.height());
        cairo_fill(cr);
        cairo_restore(cr);
        return true;
    }

private:
    static constexpr int kMaxPixels = 2048 * 2048;

    bool same_look(const Label& l, const DrawContext& ctx, const cairo_matrix_t& m) const {
        return surface_ && m.xx == m_.xx && m.yx == m_.yx && m.xy == m_.xy && m.yy == m_.yy &&
               m.x0 - std::floor(m.x0) == m_.x0 - std::floor(m_.x0) && m.y0 - std::floor(m.y0) == m_.y0 - std::floor(m_.y0) &&
               ctx.opacity == opacity_ && ctx.color == tint_ && l.size_in_use_ == size_ && l.content_size() == content_ &&
               l.text_color_ == text_ && l.outline_color_ == outline_ && l.outline_width_ == outline_width_ &&
               l.shadow_ == shadow_ && l.shadow_color_ == shadow_color_ && l.shadow_offset_ == shadow_offset_ &&
               l.bold_ == bold_ && l.letters_ == letters_ && l.shaped_ == shaped_;
    }

    bool redraw(const Label& l, const DrawContext& ctx, const cairo_matrix_t& m, double whole_x, double whole_y) {
        // Where the ink can reach in content space: the line boxes, grown by the stroke, a
        // glyph's overhang and the shadow's offset.
        const Size c = l.content_size();
        const double reach = l.outline_width_ + (l.bold_ ? l.size_in_use_ / 24.0 : 0.0) + l.size_in_use_ * 0.3 + 2.0;
        const double sx = l.shadow_ ? l.shadow_offset_.x : 0.0, sy = l.shadow_ ? l.shadow_offset_.y : 0.0;
        const double x0 = std::min(0.0, sx) - reach, x1 = c.width + std::max(0.0, sx) + reach;
        const double y0 = std::min(0.0, sy) - reach, y1 = c.height + std::max(0.0, sy) + reach;
        double lo_x = INFINITY, lo_y = INFINITY, hi_x = -INFINITY, hi_y = -INFINITY;
        for (const auto& [px, py] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}}) {
            double dx = px, dy = py;
            cairo_matrix_transform_point(&m, &dx, &dy);
            lo_x = std::min(lo_x, dx), hi_x = std::max(hi_x, dx), lo_y = std::min(lo_y, dy), hi_y = std::max(hi_y, dy);
        }
        if (!std::isfinite(lo_x) || !std::isfinite(lo_y) || !std::isfinite(hi_x) || !std::isfinite(hi_y)) return false;
        const double left = std::floor(lo_x), top = std::floor(lo_y);
        const double w = std::ceil(hi_x) - left, h = std::ceil(hi_y) - top;
        if (w < 1 || h < 1 || w * h > kMaxPixels) return false;

        if (!surface_ || pixels_.width() != static_cast<int>(w) || pixels_.height() != static_cast<int>(h)) {
            if (surface_) cairo_surface_destroy(surface_);
            pixels_.resize(static_cast<int>(w), static_cast<int>(h));
            surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels_.data()),
                                                           CAIRO_FORMAT_ARGB32, pixels_.width(), pixels_.height(),
                                                           pixels_.stride());
        } else {
            pixels_.fill(Color4{0, 0, 0, 0});
            cairo_surface_mark_dirty(surface_);
        }
        offset_x_ = left - whole_x;
        offset_y_ = top - whole_y;
        cairo_t* pc = cairo_create(surface_);
        cairo_matrix_t shifted = m;
        shifted.x0 -= left;
        shifted.y0 -= top;
        cairo_set_matrix(pc, &shifted);
        cairo_translate(pc, 0, c.height);
        cairo_scale(pc, 1, -1);
        std::vector<Label::PlacedGlyph> glyphs;
        l.own_glyphs(glyphs);
        l.paint(pc, glyphs, ctx.opacity, ctx.color);
        cairo_destroy(pc);
        cairo_surface_flush(surface_);

        m_ = m;
        opacity_ = ctx.opacity;
        tint_ = ctx.color;
        size_ = l.size_in_use_;
        content_ = c;
        text_ = l.text_color_;
        outline_ = l.outline_color_;
        outline_width_ = l.outline_width_;
        shadow_ = l.shadow_;
        shadow_color_ = l.shadow_color_;
        shadow_offset_ = l.shadow_offset_;
        bold_ = l.bold_;
        letters_ = l.letters_;
        shaped_ = l.shaped_;
        return true;
    }

    Bitmap pixels_;
    cairo_surface_t* surface_ = nullptr;
    double offset_x_ = 0, offset_y_ = 0;  // the picture's corner less the mapping's whole pixels
    cairo_matrix_t m_{};
    float opacity_ = 0;
    Color3 tint_;
    float size_ = 0;
    Size content_;
    Color4 text_, outline_, shadow_color_;
    int outline_width_ = 0;
    bool shadow_ = false, bold_ = false;
    Vec2 shadow_offset_;
    std::vector<Label::Letter> letters_;
    ShapedText shaped_;
};

Label::~Label() = default;  // here, where LabelPicture is complete

void Label::draw(DrawContext& ctx) const {
    if (!face_ || letters_.empty()) return;
    if (has_effects() && !has_letter_nodes()) {
        if (!picture_) picture_ = std::make_unique<LabelPicture>();
        if (picture_->draw(ctx, *this)) return;
    }
    const float h = content_size().height;
    cairo_save(ctx.cr);
    cairo_translate(ctx.cr, 0, h);
    cairo_scale(ctx.cr, 1, -1);
    thread_local std::vector<PlacedGlyph> glyphs;  // reused: drawing allocates nothing
    own_glyphs(glyphs);
    paint(ctx.cr, glyphs, ctx.opacity, ctx.color);
    cairo_restore(ctx.cr);
}

float Label::ink_margin() const {
    // Glyphs overhang their advance box (italics, accents); outline and shadow reach further.
    const float shadow = shadow_ ? std::max(std::abs(shadow_offset_.x), std::abs(shadow_offset_.y)) + static_cast<float>(shadow_blur_) : 0.0f;
    return size_in_use_ * 0.5f + static_cast<float>(outline_width_) + shadow + (bold_ ? 2.0f : 0.0f) + 1.0f;
}

Rect Label::ink_bounds() const {
    const Size s = content_size();
    const float m = ink_margin();
    return {-m, -m, s.width + 2 * m, s.height + 2 * m};
}

}  // namespace eng
