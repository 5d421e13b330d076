/*
 * Draws one manifest picture with cairo, filling a canvas of the manifest's width and height from
 * the origin. The constructor turns the manifest's bytes into a base colour and an opacity, and
 * paint() then hands over to the one method that matches the kind string. Those methods lay shapes
 * back to front, using shared helpers for colours, gradients, rounded outlines and text. The cairo
 * context carries the current path, source, line width and operator from one step to the next, so
 * the order of calls within a method matters.
 */
#pragma once
// The pictures that are no character layer, drawn by their kind (manifest.h, kKinds): buttons
// with a word or an icon, framed panels, headline words, backdrops, flags, lights and a few
// scenery pieces. None shows the picture's name; a kind without a caption leaves the picture
// free of text, for the words the game draws over it. Cairo coordinates: x right, y down.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/icons.h"
#include "tools/artgen/manifest.h"
#include "tools/artgen/shapes.h"

namespace artgen {

// One painter serves one picture. The drawing methods are const because they change the cairo
// context and not the painter's own fields, so paint() can be repeated with the same geometry and
// colours.
class KindPainter {
public:
    // Channels of 0 to 255 become fractions, so 128 gives about 0.502. Sizes are kept as double so
    // that later divisions such as w_ / 2 do not truncate.
    KindPainter(cairo_t* cr, const ManifestImage& img, cairo_font_face_t* font)
        : cr_(cr), w_(img.width), h_(img.height), img_(img), font_(font),
          base_{img.r / 255.0, img.g / 255.0, img.b / 255.0}, alpha_(img.a / 255.0) {
        // The backdrops of a family (one per country, five per room) each take their own tint.
        if (img.kind == "backdrop") base_ = hue_turned(base_, 24.0 * img.index);
    }

    // The kind is compared as an exact string, and one that matches no branch is drawn by plain().
    // The operator is set first because dim() changes it and leaves it changed, which would
    // otherwise affect the next picture drawn on the same context.
    void paint() {
        const std::string& k = img_.kind;
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        if (k == "button") button();
        else if (k == "icon") icon_button();
        else if (k == "glyph") glyph();
        else if (k == "panel") panel();
        else if (k == "title") title();
        else if (k == "backdrop") backdrop();
        else if (k == "flag") flag();
        else if (k == "glow") glow();
        else if (k == "rays") rays();
        else if (k == "bar") bar();
        else if (k == "knob") knob();
        else if (k == "dim") dim();
        else if (k == "door") door();
        else if (k == "figure") figure();
        else if (k == "avatar") avatar();
        else if (k == "wheel") wheel();
        else if (k == "landmark") landmark();
        else if (k == "tree") tree(false);
        else if (k == "palm") tree(true);
        else plain();
    }

private:
    // The shorter side sets the scale for radii, borders and icons, so they stay in proportion on
    // very wide or very tall pictures.
    [[nodiscard]] double side() const { return std::min(w_, h_); }
    // The argument `a` is relative to the picture's own opacity: with a manifest alpha of 128, an
    // `a` of 0.55 ends up as about 0.276. Code that sets a source directly has to multiply by
    // alpha_ itself.
    void set(Rgb c, double a = 1.0) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, a * alpha_); }

    // Adds the outline to the current path and draws nothing; the caller fills or strokes it. The
    // arcs run clockwise from the top right corner, and cairo joins them with the straight edges.
    void rounded(double x, double y, double w, double h, double r) const {
        // A radius above half the shorter side is cut to that half, so callers may pass a generous
        // one to get a pill or a circle. A negative one becomes 0, which gives square corners.
        r = std::max(0.0, std::min({r, w / 2, h / 2}));
        // Without a new sub-path, cairo would draw a line from any earlier current point to the
        // start of the first arc.
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
        cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr_, x + r, y + r, r, M_PI, 1.5 * M_PI);
        cairo_close_path(cr_);
    }
    // A top-to-bottom shade of `c`, as a source.
    void shade(Rgb c, double y0, double y1, double light, double dark) const {
        // The gradient runs between absolute heights y0 and y1, not relative to the shape filled
        // later, so callers pass the span they want shaded. Beyond its ends the end colours
        // continue.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
        const Rgb top = lighter(c, light), bottom = darker(c, dark);
        cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha_);
        cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha_);
        cairo_set_source(cr_, p);
        // The context holds its own reference once the pattern is its source, so releasing this
        // one here leaves the source usable.
        cairo_pattern_destroy(p);
    }
    // Grows with the picture within limits: a shorter side of 66 gives 3, anything below 22 gives
    // 1 and anything above 132 gives 6.
    [[nodiscard]] double border() const { return std::clamp(side() / 22.0, 1.0, 6.0); }

    // A word centred on (cx, cy), as large as fits w x h: filled, outlined and shadowed.
    void caption(const std::string& text, double cx, double cy, double w, double h, Rgb fill, Rgb outline) const {
        // Without a font, a text or a usable box nothing is drawn and no error is raised, so
        // callers can pass an empty manifest argument straight through.
        if (!font_ || text.empty() || w < 4 || h < 4) return;
        cairo_save(cr_);
        cairo_set_font_face(cr_, font_);
        // The text is first measured at size h and then only ever shrunk. With h 40 and w 100, a
        // word measuring 200 wide at size 40 comes down to size 20.
        double size = h;
        cairo_set_font_size(cr_, size);
        cairo_text_extents_t ext;
        cairo_text_extents(cr_, text.c_str(), &ext);
        if (ext.width > w && ext.width > 0) size *= w / ext.width;
        // The extents still belong to size h, so the height is scaled to the reduced size before
        // it is compared. A height of 50 measured at 40 counts as 25 at size 20 and needs no
        // further cut.
        if (ext.height > 0 && ext.height * size / h > h) size *= h / (ext.height * size / h);
        cairo_set_font_size(cr_, size);
        // Measured again because the position below needs the extents of the final size, not those
        // of the trial size.
        cairo_text_extents(cr_, text.c_str(), &ext);
        // Cairo places text by its baseline origin, so the bearings are taken off to centre the
        // visible ink. With cy 20, height 14 and y_bearing -14, y becomes 27 and the ink spans 13
        // to 27.
        const double x = cx - ext.width / 2 - ext.x_bearing, y = cy - ext.height / 2 - ext.y_bearing;
        const double line = std::max(1.0, size * 0.12);
        // The shadow goes down first, shifted right and down, so that the outlined word covers
        // most of it.
        cairo_move_to(cr_, x + line * 0.5, y + line * 0.7);
        cairo_text_path(cr_, text.c_str());
        cairo_set_source_rgba(cr_, 0, 0, 0, 0.3 * alpha_);
        cairo_fill(cr_);
        // The shadow's fill consumed its path, so the word is laid out again at its true position.
        cairo_move_to(cr_, x, y);
        cairo_text_path(cr_, text.c_str());
        set(outline);
        // A stroke is centred on the letter's edge and the fill painted afterwards covers its
        // inner half, so the doubled width leaves an outline of `line` outside the letter.
        cairo_set_line_width(cr_, line * 2);
        // Round joins keep sharp letter corners from growing long spikes in so thick a stroke.
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr_);
        set(fill);
        cairo_fill(cr_);
        cairo_restore(cr_);
    }

    // A shaded, bordered box with a sheen on its upper half; `r` its corner radius.
    void shaded_box(double x, double y, double w, double h, double r, Rgb c) const {
        const double b = border();
        // The path is inset by half the border because the stroke spreads to both sides of it: a
        // border of 4 puts the path at 2 and inks 0 to 4, staying within the box.
        rounded(x + b / 2, y + b / 2, w - b, h - b, r);
        shade(c, y, y + h, 0.25, 0.72);
        cairo_fill_preserve(cr_);
        set(darker(c, 0.5));
        cairo_set_line_width(cr_, b);
        cairo_stroke(cr_);
        // The sheen begins half a border inside the inked edge and covers just under half of the
        // inner height. Its corner radius shrinks along with the inset.
        rounded(x + b * 1.5, y + b * 1.5, w - 3 * b, (h - 3 * b) * 0.48, std::max(0.0, r - b));
        cairo_set_source_rgba(cr_, 1, 1, 1, 0.18 * alpha_);
        cairo_fill(cr_);
    }

    void plain() const {
        // Below 6 pixels a border and a sheen would leave hardly any face, so the whole surface
        // gets the flat colour.
        if (side() < 6) {
            set(base_);
            cairo_paint(cr_);
            return;
        }
        shaded_box(0, 0, w_, h_, side() * 0.16, base_);
    }

    void button() const {
        // A raised button: a darker lip under the face.
        const double lip = std::clamp(h_ * 0.07, 1.0, 8.0);
        // The lip has the face's size but sits lower, and the face drawn over it hides all but its
        // bottom strip. At a height of 100 the lip is 7, the face covers 0 to 93 and the lip shows
        // below that.
        rounded(0, lip, w_, h_ - lip, side() * 0.32);
        set(darker(base_, 0.45));
        cairo_fill(cr_);
        shaded_box(0, 0, w_, h_ - lip, side() * 0.32, base_);
        // Centred on the raised face rather than on the whole picture, so the word does not sink
        // towards the lip.
        caption(img_.arg, w_ / 2, (h_ - lip) / 2, w_ * 0.8, (h_ - lip) * 0.5, {1, 1, 1}, darker(base_, 0.4));
    }

    void icon_button() const {
        // Nearly square pictures become discs: 100 x 115 differs by 15, under the limit of 20, and
        // is round, while 100 x 130 gets the rounded box.
        const bool round = std::abs(w_ - h_) < side() * 0.2;
        const double lip = std::clamp(h_ * 0.06, 1.0, 6.0);
        if (round) {
            set(darker(base_, 0.45));
            // Moving the disc down by half the lip and shrinking it by the same amount keeps its
            // bottom edge inside the picture. For 100 x 100 with a lip of 6, it is centred at 53
            // with radius 47 and ends at 100.
            cairo_arc(cr_, w_ / 2, h_ / 2 + lip / 2, side() / 2 - lip / 2, 0, 2 * M_PI);
            cairo_fill(cr_);
            // The box is square and the radius is cut to half its size, so the face comes out as a
            // circle. In the 100 x 100 example it spans 0 to 94, leaving the lower disc visible
            // beneath it.
            shaded_box(w_ / 2 - side() / 2 + lip / 2, lip / 2 - lip / 2 + (h_ - side()) / 2, side() - lip, side() - lip,
                       side() / 2, base_);
        } else {
            rounded(0, lip, w_, h_ - lip, side() * 0.3);
            set(darker(base_, 0.45));
            cairo_fill(cr_);
            shaded_box(0, 0, w_, h_ - lip, side() * 0.3, base_);
        }
        IconPainter(cr_, alpha_).draw(img_.arg, w_ / 2, (h_ - lip) / 2, side() * 0.56, {1, 1, 1}, darker(base_, 0.4));
    }

    // The icon stands alone here, so it takes the picture's own colour instead of the white used
    // on buttons, and nearly the full shorter side.
    void glyph() const { IconPainter(cr_, alpha_).draw(img_.arg, w_ / 2, h_ / 2, side() * 0.92, base_, darker(base_, 0.45)); }

    void panel() const {
        // Panels use a thinner border rule than shaded_box(), since they tend to be judged by
        // their inner area: a shorter side of 200 gives a border of 5 and corners of 14.
        const double r = side() * 0.07, b = std::clamp(side() / 40.0, 2.0, 10.0);
        rounded(b / 2, b / 2, w_ - b, h_ - b, r);
        shade(base_, 0, h_, 0.18, 0.8);
        cairo_fill_preserve(cr_);
        set(darker(base_, 0.45));
        cairo_set_line_width(cr_, b);
        cairo_stroke(cr_);
        // An inner frame line and a lighter well inside it.
        const double m = b * 2.2;
        // Each nested outline takes its inset off both sides and reduces the radius, so the curves
        // stay roughly parallel. With a border of 5 the line lies at 11 and the well starts at
        // 19.8.
        rounded(m, m, w_ - 2 * m, h_ - 2 * m, std::max(0.0, r - m / 2));
        set(lighter(base_, 0.5), 0.55);
        cairo_set_line_width(cr_, std::max(1.0, b * 0.4));
        cairo_stroke(cr_);
        rounded(m * 1.8, m * 1.8, w_ - 3.6 * m, h_ - 3.6 * m, std::max(0.0, r - m));
        set(lighter(base_, 0.12), 0.35);
        cairo_fill(cr_);
        if (img_.arg.empty()) return;
        // The choice depends on height alone. At a height of 200 the word is centred at 54 and is
        // at most 52 high, so its letters stay between 28 and 80.
        if (h_ < 260) {  // a tile: its word in the upper third (a badge may sit on its middle)
            caption(img_.arg, w_ / 2, h_ * 0.27, w_ * 0.8, h_ * 0.26, {1, 1, 1}, darker(base_, 0.35));
            return;
        }
        // A ribbon across the top with the title.
        const double rh = std::clamp(h_ * 0.2, 24.0, 90.0), rw = w_ * 0.66, rx = (w_ - rw) / 2, ry = m * 0.6;
        // The ribbon starts above the inner frame line and is painted last, so it covers that line
        // where they cross. Its height is a fifth of the panel's, 60 for 300, and stops growing at
        // 90.
        rounded(rx, ry, rw, rh, rh * 0.3);
        shade(darker(base_, 0.7), ry, ry + rh, 0.1, 0.8);
        cairo_fill(cr_);
        caption(img_.arg, w_ / 2, ry + rh / 2, rw * 0.85, rh * 0.6, {1, 1, 1}, darker(base_, 0.35));
    }

    // The box leaves room for the outline: at a height of 100 the text is at most size 78, whose
    // outline of 9.36 fits into the margin of 11 above and below.
    void title() const { caption(img_.arg, w_ / 2, h_ / 2, w_ * 0.94, h_ * 0.78, base_, darker(base_, 0.3)); }

    void backdrop() const {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h_);
        const Rgb top = lighter(base_, 0.3), middle = base_, bottom = darker(base_, 0.62);
        cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha_);
        cairo_pattern_add_color_stop_rgba(p, 0.55, middle.r, middle.g, middle.b, alpha_);
        cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha_);
        cairo_set_source(cr_, p);
        cairo_paint(cr_);
        cairo_pattern_destroy(p);
        // The pattern goes between the gradient and the light, so the light also brightens the
        // pattern. An empty argument is treated as "plain", which adds nothing.
        pattern(img_.arg.empty() ? "plain" : img_.arg);
        // A soft light from above the middle.
        cairo_pattern_t* light = cairo_pattern_create_radial(w_ / 2, h_ * 0.35, 0, w_ / 2, h_ * 0.35, std::max(w_, h_) * 0.6);
        // Both stops are white and only the opacity falls to 0, so the light fades out without a
        // visible edge.
        cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0.16 * alpha_);
        cairo_pattern_add_color_stop_rgba(light, 1, 1, 1, 1, 0);
        cairo_set_source(cr_, light);
        cairo_paint(cr_);
        cairo_pattern_destroy(light);
    }

    // Lays faint white shapes over what is already painted. A name that matches no branch runs
    // through the last one without adding a path or an icon, so the backdrop simply stays
    // unpatterned.
    void pattern(const std::string& kind) const {
        if (kind == "plain") return;
        // One spacing unit drives all the patterns: a shorter side of 600 gives 60, and small
        // pictures keep at least 24 so that the shapes do not crowd together.
        const double unit = std::max(24.0, side() / 10.0);
        IconPainter icons(cr_, alpha_ * 0.14);
        cairo_set_source_rgba(cr_, 1, 1, 1, 0.12 * alpha_);
        if (kind == "stripes") {
            cairo_set_line_width(cr_, unit / 3);
            // The stripes lean right by 0.6 of the height, so they have to start left of the
            // picture to fill its bottom left corner. At a height of 100, the stripe starting at
            // -60 reaches the left edge at the bottom.
            for (double d = -h_; d < w_ + h_; d += unit) {
                cairo_move_to(cr_, d, 0);
                cairo_line_to(cr_, d + h_ * 0.6, h_);
            }
            cairo_stroke(cr_);
        } else if (kind == "grid") {
            cairo_set_line_width(cr_, 2);
            for (double x = 0; x < w_; x += unit) cairo_move_to(cr_, x, 0), cairo_line_to(cr_, x, h_);
            for (double y = 0; y < h_; y += unit) cairo_move_to(cr_, 0, y), cairo_line_to(cr_, w_, y);
            cairo_stroke(cr_);
        } else if (kind == "waves") {
            cairo_set_line_width(cr_, unit / 5);
            for (double y = unit / 2; y < h_; y += unit) {
                cairo_move_to(cr_, 0, y);
                // Each curve bends up and then down and ends at its starting height one unit on,
                // so the pieces join into one continuous wave.
                for (double x = 0; x < w_; x += unit)
                    cairo_curve_to(cr_, x + unit * 0.25, y - unit * 0.3, x + unit * 0.75, y + unit * 0.3, x + unit, y);
            }
            cairo_stroke(cr_);
        } else {
            // Odd rows are shifted by half a unit to stagger the shapes. Both loops run one unit
            // past the far edges, so shapes there are cut by the border instead of missing.
            for (double y = unit / 2; y < h_ + unit; y += unit)
                for (double x = (static_cast<int>(y / unit) % 2) * unit / 2; x < w_ + unit; x += unit) {
                    if (kind == "dots") {
                        // Starts each dot separately; otherwise cairo would link it to the
                        // previous one with a line.
                        cairo_new_sub_path(cr_);
                        cairo_arc(cr_, x, y, unit / 7, 0, 2 * M_PI);
                    } else if (kind == "diamonds") {
                        cairo_move_to(cr_, x, y - unit / 4);
                        cairo_line_to(cr_, x + unit / 6, y);
                        cairo_line_to(cr_, x, y + unit / 4);
                        cairo_line_to(cr_, x - unit / 6, y);
                        cairo_close_path(cr_);
                    }
                }
            // All the shapes are filled as a single path. Stars and hearts add no path in the loop
            // above and are drawn one by one by the icon painter, which carries its own faint
            // opacity.
            if (kind == "dots" || kind == "diamonds") cairo_fill(cr_);
            const char* symbol = kind == "stars" ? "star" : kind == "hearts" ? "heart" : nullptr;
            if (symbol)
                for (double y = unit; y < h_ + unit; y += unit * 1.6)
                    for (double x = (static_cast<int>(y / unit) % 2) * unit * 0.8; x < w_ + unit; x += unit * 1.6)
                        icons.draw(symbol, x, y, unit * 0.45, {1, 1, 1}, {1, 1, 1});
        }
    }

    void flag() const {
        std::vector<Rgb> colours;
        // The argument holds a direction letter, one separator and then six hex digits per colour,
        // again with one separator between them. Colours therefore start at 2, 9, 16 and so on;
        // the separators themselves are not checked.
        for (std::size_t at = 2; at < img_.arg.size(); at += 7) {
            // Two hex digits become a fraction, so "80" gives 128 / 255, about 0.502. Text that
            // does not begin with a hex number makes std::stoi throw, which ends the drawing.
            const auto hex = [&](std::size_t i) { return std::stoi(img_.arg.substr(at + i, 2), nullptr, 16) / 255.0; };
            colours.push_back({hex(0), hex(2), hex(4)});
        }
        // With 'h' the bands are stacked from top to bottom; any other letter sets them side by
        // side.
        const bool across = img_.arg[0] == 'h';
        const double n = static_cast<double>(colours.size());
        for (std::size_t i = 0; i < colours.size(); ++i) {
            set(colours[i]);
            // The extra pixel runs under the next band, which is painted over it. Without it, band
            // edges at fractions of a pixel could show a thin seam.
            if (across) cairo_rectangle(cr_, 0, h_ * i / n, w_, h_ / n + 1);
            else cairo_rectangle(cr_, w_ * i / n, 0, w_ / n + 1, h_);
            cairo_fill(cr_);
        }
        // A wave of light and shade across the cloth, and a thin edge.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w_, 0);
        // The five stops alternate between white and black, light at both edges and in the middle,
        // which reads as folds in the cloth.
        for (int i = 0; i <= 4; ++i)
            cairo_pattern_add_color_stop_rgba(p, i / 4.0, i % 2 ? 0 : 1, i % 2 ? 0 : 1, i % 2 ? 0 : 1, 0.12 * alpha_);
        cairo_set_source(cr_, p);
        cairo_paint(cr_);
        cairo_pattern_destroy(p);
        cairo_set_source_rgba(cr_, 0, 0, 0, 0.35 * alpha_);
        cairo_set_line_width(cr_, std::max(1.0, side() / 60));
        cairo_rectangle(cr_, 0, 0, w_, h_);
        cairo_stroke(cr_);
    }

    void glow() const {
        cairo_save(cr_);
        cairo_translate(cr_, w_ / 2, h_ / 2);
        // Scaling makes the unit circle fill the picture, so a wide picture gets an elliptical
        // glow from the same gradient. The scale is undone before the twinkles, which use pixel
        // coordinates.
        cairo_scale(cr_, w_ / 2, h_ / 2);
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(p, 0, base_.r, base_.g, base_.b, alpha_);
        cairo_pattern_add_color_stop_rgba(p, 0.45, base_.r, base_.g, base_.b, alpha_ * 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, base_.r, base_.g, base_.b, 0);
        cairo_set_source(cr_, p);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
        cairo_fill(cr_);
        cairo_pattern_destroy(p);
        cairo_restore(cr_);
        // Twinkles about the rim, placed by the picture's name, so the frames of a light that
        // alternates between two pictures differ; the middle, where dialogs write, stays free.
        std::uint32_t seed = 2166136261u;
        // The hash relies on unsigned 32-bit wrap-around. The cast keeps bytes above 127 from
        // being sign-extended where char is signed, so a name gives the same twinkles on every
        // platform.
        for (char c : img_.name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
        // Twinkles are more opaque than the glow, up to full opacity: 0.5 becomes 0.8.
        IconPainter twinkles(cr_, std::min(1.0, alpha_ * 1.6));
        for (int i = 0; i < 7; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // Angle and radius come from the higher bits, as the low bits of such a generator
            // repeat quickly. The radius lies between 0.60 and 0.94 of the half size, which keeps
            // the stars off the middle and their centres inside the edge.
            const double a = (seed >> 8) % 3600 / 3600.0 * 2 * M_PI, r = 0.6 + (seed >> 20) % 35 / 100.0;
            twinkles.draw("star", w_ / 2 + std::cos(a) * r * w_ / 2, h_ / 2 + std::sin(a) * r * h_ / 2, side() * 0.045,
                          lighter(base_, 0.6), base_);
        }
    }

    void rays() const {
        cairo_save(cr_);
        cairo_translate(cr_, w_ / 2, h_ / 2);
        // Half the diagonal reaches the corners, so no wedge ends before its gradient has faded
        // out.
        const double r = std::hypot(w_, h_) / 2;
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8;
            cairo_move_to(cr_, 0, 0);
            // Each of the 16 wedges is half as wide as the step between them, giving rays and gaps
            // of equal width.
            cairo_arc(cr_, 0, 0, r, a, a + M_PI / 16);
            cairo_close_path(cr_);
        }
        // The wedges become a clip so that one gradient can be painted through them all. They are
        // built before the scaling, which keeps their angles even on pictures that are not square.
        cairo_clip(cr_);
        cairo_scale(cr_, w_ / 2, h_ / 2);
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(p, 0, base_.r, base_.g, base_.b, alpha_);
        cairo_pattern_add_color_stop_rgba(p, 1, base_.r, base_.g, base_.b, 0);
        cairo_set_source(cr_, p);
        cairo_paint(cr_);
        cairo_pattern_destroy(p);
        // This also removes the clip; otherwise the glow drawn next would show only inside the
        // rays.
        cairo_restore(cr_);
        glow();
    }

    void bar() const {
        const double b = std::clamp(h_ / 10.0, 1.0, 4.0);
        // The radius is larger than the inset height allows, so rounded() cuts it down and the bar
        // gets fully round ends.
        rounded(b / 2, b / 2, w_ - b, h_ - b, h_ / 2);
        shade(base_, 0, h_, 0.3, 0.7);
        cairo_fill_preserve(cr_);
        set(darker(base_, 0.5));
        cairo_set_line_width(cr_, b);
        cairo_stroke(cr_);
        // The sheen's radius is half its own height, which makes it a smaller pill near the top
        // edge.
        rounded(h_ * 0.25, h_ * 0.15, w_ - h_ * 0.5, h_ * 0.3, h_ * 0.15);
        cairo_set_source_rgba(cr_, 1, 1, 1, 0.3 * alpha_);
        cairo_fill(cr_);
    }

    void knob() const {
        const double r = side() / 2 - 1;
        // The inner point lies up and to the left of the centre, so the knob looks like a ball lit
        // from that side.
        cairo_pattern_t* p = cairo_pattern_create_radial(w_ * 0.4, h_ * 0.35, 0, w_ / 2, h_ / 2, r);
        const Rgb light = lighter(base_, 0.5), dark = darker(base_, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, alpha_);
        cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, alpha_);
        cairo_set_source(cr_, p);
        cairo_arc(cr_, w_ / 2, h_ / 2, r, 0, 2 * M_PI);
        cairo_fill_preserve(cr_);
        cairo_pattern_destroy(p);
        set(darker(base_, 0.45));
        cairo_set_line_width(cr_, std::max(1.0, r / 8));
        cairo_stroke(cr_);
    }

    void dim() const {
        // SOURCE replaces the pixels, opacity included, instead of blending, so the result is
        // exactly the base colour at the manifest's alpha whatever was there before.
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        set(base_);
        cairo_paint(cr_);
    }

    // A double door in its frame, filling the picture.
    void door() const {
        const double f = w_ * 0.06;
        set(darker(base_, 0.55));
        // The whole picture is painted in the frame's colour first; what the leaves leave
        // uncovered becomes the frame and the gap between them.
        cairo_paint(cr_);
        for (int leaf = 0; leaf < 2; ++leaf) {
            // At a width of 200 the frame is 12 and each leaf 88 wide, starting at 12 and at 100.
            // The inset of 2 on each side leaves a gap of 4 in the middle.
            const double x = f + leaf * (w_ - 2 * f) / 2, lw = (w_ - 2 * f) / 2;
            cairo_rectangle(cr_, x + 2, f, lw - 4, h_ - f);
            shade(base_, 0, h_, 0.15, 0.8);
            cairo_fill(cr_);
            for (int row = 0; row < 3; ++row) {
                // The three panels begin at 6, 38 and 70 percent of the leaf's height and are 26
                // percent high, so the last ends at 96 percent.
                const double py = f + (h_ - f) * (0.06 + row * 0.32), ph = (h_ - f) * 0.26;
                rounded(x + lw * 0.14, py, lw * 0.72, ph, lw * 0.05);
                set(darker(base_, 0.75));
                cairo_set_line_width(cr_, std::max(2.0, w_ / 120));
                cairo_stroke(cr_);
            }
            set({0.95, 0.8, 0.35});
            // The handles mirror each other about the middle: at a width of 200 they sit at 89.44
            // and 110.56.
            cairo_arc(cr_, leaf == 0 ? x + lw * 0.88 : x + lw * 0.12, h_ * 0.55, std::max(3.0, w_ / 60), 0, 2 * M_PI);
            cairo_fill(cr_);
        }
    }

    // A standing girl in a dress of the picture's colour (turned by the item index), her head's
    // centre a fifth of the way down (where the model chooser lays her face on it).
    void figure() const {
        const Rgb dress = hue_turned(base_, 67.0 * img_.index), skin{0.95, 0.76, 0.49};
        const double head = w_ * 0.17, hy = h_ * 0.2;
        set({0.36, 0.25, 0.22});  // hair behind the head
        // The figure is built back to front: the hair lies under the face, and the limbs are drawn
        // before the dress.
        ellipse(w_ / 2, hy + head * 0.3, head * 1.3, head * 1.6);
        cairo_fill(cr_);
        set(skin);
        line(w_ * 0.36, h_ * 0.34, w_ * 0.22, h_ * 0.58, w_ * 0.07);
        line(w_ * 0.64, h_ * 0.34, w_ * 0.78, h_ * 0.58, w_ * 0.07);
        line(w_ * 0.43, h_ * 0.8, w_ * 0.42, h_ * 0.97, w_ * 0.08);
        line(w_ * 0.57, h_ * 0.8, w_ * 0.58, h_ * 0.97, w_ * 0.08);
        cairo_rectangle(cr_, w_ * 0.46, hy, w_ * 0.08, h_ * 0.12);
        ellipse(w_ / 2, hy, head, head * 1.15);
        cairo_fill(cr_);
        // The hem at 0.84 of the height covers the tops of the legs, which start at 0.8, so no
        // joint shows. The belt below sits on the waist points at 0.48.
        poly({{0.36, 0.3}, {0.64, 0.3}, {0.6, 0.48}, {0.86, 0.84}, {0.14, 0.84}, {0.4, 0.48}});
        shade(dress, h_ * 0.3, h_ * 0.84, 0.2, 0.7);
        cairo_fill(cr_);
        set(darker(dress, 0.6));
        cairo_rectangle(cr_, w_ * 0.4, h_ * 0.47, w_ * 0.2, h_ * 0.02);
        cairo_fill(cr_);
    }

    // A portrait in a ring: shoulders, a face and hair whose colour follows the index.
    void avatar() const {
        const double r = side() / 2 - 1, cx = w_ / 2, cy = h_ / 2;
        cairo_save(cr_);
        cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
        // The clip cuts off the shoulders, which reach well below the ring. Keeping the path lets
        // the same circle be filled as the background.
        cairo_clip_preserve(cr_);
        shade(base_, cy - r, cy + r, 0.35, 0.75);
        cairo_fill(cr_);
        const Rgb hair = hue_turned({0.42, 0.26, 0.16}, 50.0 * img_.index);
        const Rgb shirt = hue_turned(darker(base_, 0.7), 90.0 * img_.index);
        set(shirt);
        ellipse(cx, cy + r * 0.95, r * 0.75, r * 0.5);
        cairo_fill(cr_);
        set(hair);
        // This larger ellipse is the hair behind the head. The face covers its middle, and a flat
        // ellipse in the same colour then adds the fringe on top, so the order must stay.
        ellipse(cx, cy - r * 0.12, r * 0.5, r * 0.56);
        cairo_fill(cr_);
        set({0.95, 0.78, 0.6});
        ellipse(cx, cy - r * 0.02, r * 0.36, r * 0.42);
        cairo_fill(cr_);
        set(hair);
        ellipse(cx, cy - r * 0.38, r * 0.42, r * 0.2);
        cairo_fill(cr_);
        cairo_restore(cr_);
        // The ring is stroked after the restore, so the clip cannot shave off its outer edge, and
        // it hides the rim of the clipped portrait.
        cairo_arc(cr_, cx, cy, r - 1.5, 0, 2 * M_PI);
        set({1, 1, 1}, 0.9);
        cairo_set_line_width(cr_, std::max(2.0, r / 14));
        cairo_stroke(cr_);
    }

    void wheel() const {
        const double r = side() / 2 - 2, cx = w_ / 2, cy = h_ / 2;
        for (int i = 0; i < 8; ++i) {
            cairo_move_to(cr_, cx, cy);
            // The sectors stop at 0.94 of the radius, just under the rim, whose stroke covers
            // about 0.935 to 1.005 and hides their outer ends.
            cairo_arc(cr_, cx, cy, r * 0.94, i * M_PI / 4, (i + 1) * M_PI / 4);
            cairo_close_path(cr_);
            set(i % 2 ? lighter(base_, 0.55) : hue_turned(base_, 45.0 * i));
            cairo_fill(cr_);
        }
        cairo_arc(cr_, cx, cy, r * 0.97, 0, 2 * M_PI);
        set(darker(base_, 0.5));
        cairo_set_line_width(cr_, r * 0.07);
        cairo_stroke(cr_);
        set({1, 0.95, 0.7});
        for (int i = 0; i < 16; ++i) {
            cairo_new_sub_path(cr_);
            // The 16 lamps sit on the rim's centre line, so every second one marks a border
            // between two sectors.
            cairo_arc(cr_, cx + r * 0.97 * std::cos(i * M_PI / 8), cy + r * 0.97 * std::sin(i * M_PI / 8), r * 0.025, 0,
                      2 * M_PI);
        }
        cairo_fill(cr_);
        // The hub comes last to cover the point where the eight sector tips meet.
        cairo_arc(cr_, cx, cy, r * 0.12, 0, 2 * M_PI);
        set(darker(base_, 0.6));
        cairo_fill(cr_);
    }

    // A building, one of five outlines by the index: a dome, a tower, a pyramid, an arch, towers.
    void landmark() const {
        const Rgb wall = base_, dark = darker(base_, 0.6);
        // The source is set before the outline is chosen: the cases only add to the path, and the
        // single fill after the switch paints whichever one was built.
        shade(wall, 0, h_, 0.25, 0.75);
        // The index wraps round, so 7 gives the pyramid, like 2. A remainder of 4 reaches the
        // default case.
        switch (img_.index % 5) {
            case 0:  // a dome on a hall
                cairo_rectangle(cr_, w_ * 0.15, h_ * 0.55, w_ * 0.7, h_ * 0.4);
                ellipse(w_ / 2, h_ * 0.55, w_ * 0.26, h_ * 0.3);
                cairo_rectangle(cr_, w_ * 0.485, h_ * 0.1, w_ * 0.03, h_ * 0.16);
                break;
            case 1:  // a lattice tower
                poly({{0.5, 0.04}, {0.8, 0.95}, {0.62, 0.95}, {0.5, 0.7}, {0.38, 0.95}, {0.2, 0.95}});
                break;
            case 2:  // a pyramid
                poly({{0.5, 0.15}, {0.95, 0.95}, {0.05, 0.95}});
                break;
            case 3:  // an arch
                cairo_rectangle(cr_, w_ * 0.12, h_ * 0.25, w_ * 0.76, h_ * 0.7);
                break;
            default:  // towers of a city
                cairo_rectangle(cr_, w_ * 0.1, h_ * 0.4, w_ * 0.22, h_ * 0.55);
                cairo_rectangle(cr_, w_ * 0.36, h_ * 0.1, w_ * 0.28, h_ * 0.85);
                cairo_rectangle(cr_, w_ * 0.68, h_ * 0.3, w_ * 0.22, h_ * 0.65);
                break;
        }
        cairo_fill(cr_);
        set(dark);
        if (img_.index % 5 == 3) {  // the arch's opening
            cairo_move_to(cr_, w_ * 0.34, h_ * 0.95);
            cairo_line_to(cr_, w_ * 0.34, h_ * 0.6);
            // With y pointing down, the arc from pi to 2 pi passes over the top. Its radius of
            // 0.16 widths about 0.5 meets the opening's sides at 0.34 and 0.66 exactly.
            cairo_arc(cr_, w_ * 0.5, h_ * 0.6, w_ * 0.16, M_PI, 2 * M_PI);
            cairo_line_to(cr_, w_ * 0.66, h_ * 0.95);
            cairo_close_path(cr_);
            cairo_fill(cr_);
        } else {
            set(lighter(base_, 0.65), 0.8);  // windows
            // Builds a grid of three rows and five columns as a path, whatever the outline;
            // whether it is painted is decided afterwards.
            for (double y = 0.62; y < 0.9; y += 0.12)
                for (double x = 0.22; x < 0.8; x += 0.14) cairo_rectangle(cr_, w_ * x, h_ * y, w_ * 0.05, h_ * 0.06);
            if (img_.index % 5 != 2 && img_.index % 5 != 1) cairo_fill(cr_);
            // For the tower and the pyramid the windows were not filled and are still in the path.
            // Dropping them here keeps them from being painted together with the ground.
            cairo_new_path(cr_);
        }
        set(darker(base_, 0.5), 0.7);  // the ground
        // The buildings end at 0.95 of the height, exactly where this strip begins.
        cairo_rectangle(cr_, 0, h_ * 0.95, w_, h_ * 0.05);
        cairo_fill(cr_);
    }

    void tree(bool palm) const {
        set({0.45, 0.3, 0.18});
        if (palm) {
            cairo_set_line_width(cr_, w_ * 0.08);
            cairo_move_to(cr_, w_ * 0.45, h_);
            // The trunk bends to end at (0.55, 0.25) of the picture, the point from which all the
            // leaves start.
            cairo_curve_to(cr_, w_ * 0.5, h_ * 0.6, w_ * 0.6, h_ * 0.4, w_ * 0.55, h_ * 0.25);
            cairo_stroke(cr_);
            set(base_);
            for (int i = 0; i < 6; ++i) {
                // The six angles run from 1.05 pi to 2 pi, which with y pointing down is a fan
                // over the top from left to right. The offsets added to the heights below make the
                // tips droop.
                const double a = M_PI * (1.05 + i * 0.19);
                cairo_move_to(cr_, w_ * 0.55, h_ * 0.25);
                cairo_curve_to(cr_, w_ * (0.55 + 0.25 * std::cos(a - 0.4)), h_ * (0.25 + 0.12 * std::sin(a - 0.4)),
                               w_ * (0.55 + 0.45 * std::cos(a)), h_ * (0.25 + 0.2 * std::sin(a)) + h_ * 0.05,
                               w_ * (0.55 + 0.45 * std::cos(a)), h_ * (0.25 + 0.2 * std::sin(a)) + h_ * 0.12);
                cairo_set_line_width(cr_, w_ * 0.09);
                cairo_stroke(cr_);
            }
            return;
        }
        cairo_rectangle(cr_, w_ * 0.44, h_ * 0.55, w_ * 0.12, h_ * 0.45);
        cairo_fill(cr_);
        for (int i = 0; i < 3; ++i) {
            // Each crown layer is lower and wider than the one before and overlaps it, with its
            // own gradient moved down to match. The last layer reaches 0.68 of the height and
            // hides the trunk's top at 0.55.
            shade(base_, h_ * (0.05 + i * 0.17), h_ * (0.35 + i * 0.17), 0.2, 0.7);
            ellipse(w_ / 2, h_ * (0.2 + i * 0.17), w_ * (0.3 + i * 0.06), h_ * 0.14);
            cairo_fill(cr_);
        }
    }

    void ellipse(double cx, double cy, double rx, double ry) const { ellipse_path(cr_, cx, cy, rx, ry); }
    // A closed outline through points given as fractions of the picture.
    void poly(std::initializer_list<std::pair<double, double>> pts) const { poly_path(cr_, pts, w_, h_); }
    // Strokes at once with the current source. The round cap adds half the width at each end, and
    // both cap and width stay set on the context afterwards.
    void line(double x1, double y1, double x2, double y2, double width) const {
        cairo_set_line_width(cr_, width);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr_, x1, y1);
        cairo_line_to(cr_, x2, y2);
        cairo_stroke(cr_);
    }

    // The context and the font are borrowed: this class neither takes a reference to them nor
    // releases them.
    cairo_t* cr_;
    double w_, h_;
    // A reference, not a copy, so the manifest entry has to outlive the painter.
    const ManifestImage& img_;
    cairo_font_face_t* font_;
    // The working colour, which for backdrops is already turned by the index and so may differ
    // from the manifest's.
    Rgb base_;
    double alpha_;
};

}  // namespace artgen
