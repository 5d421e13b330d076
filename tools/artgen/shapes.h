/*
 * Draws one silhouette onto a Cairo context from a ManifestImage: the constructor turns the
 * manifest colour and item index into the working colour, and paint() picks the drawing method by
 * shape word. Those methods think in fractions of the box; small helpers scale these to pixels and
 * append to Cairo's current path, which the next fill or stroke uses up. Patterned items keep a
 * fixed order: fill the outline, lay the pattern with finish_fabric(), then cut holes or add trims
 * in another tint. All of them share the context's state, so a source colour or line width set by
 * one step holds for the next.
 */
#pragma once
// The silhouettes of the manifest's shape words (manifest.h, kShapes): each fills the whole
// picture box, so the layer's size and position in the room decide where it sits on the body,
// and everything around it stays transparent. Coordinates below are fractions of the box,
// x to the right and y downwards, as Cairo draws.
//
// Looks per item: the manifest colour is the base. Garments and accessories turn its hue by
// 67 degrees per item index and take a pattern by index (plain, stripes, dots, checks); skin
// keeps its hue and only changes shade, so five models are five skin tones.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <string>

#include "tools/artgen/manifest.h"

namespace artgen {

// Channels run from 0 to 1 and are not multiplied by alpha; set() adds the alpha when the colour
// becomes Cairo's source.
struct Rgb {
    double r, g, b;
};

// Turns a colour by multiplying it with a 3x3 rotation matrix. Each row sums to 1, so greys come
// out unchanged. Pure red turned by 120 degrees gives m00 = 0, m10 = 1 and m20 = 0, which is pure
// green.
inline Rgb hue_turned(Rgb c, double degrees) {
    // Rotation about the grey axis keeps the lightness roughly and needs no HSV round trip.
    const double a = degrees * M_PI / 180.0, cs = std::cos(a), sn = std::sin(a);
    const double k = 1.0 / 3.0, sq = std::sqrt(k);
    const double m00 = cs + (1 - cs) * k, m01 = k * (1 - cs) - sq * sn, m02 = k * (1 - cs) + sq * sn;
    const double m10 = k * (1 - cs) + sq * sn, m11 = cs + k * (1 - cs), m12 = k * (1 - cs) - sq * sn;
    const double m20 = k * (1 - cs) - sq * sn, m21 = k * (1 - cs) + sq * sn, m22 = cs + k * (1 - cs);
    // Strong colours can leave the 0 to 1 range: red turned by 60 degrees gives about (0.67, 0.67,
    // -0.33), and the blue is cut to 0.
    auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return {clamp(m00 * c.r + m01 * c.g + m02 * c.b), clamp(m10 * c.r + m11 * c.g + m12 * c.b),
            clamp(m20 * c.r + m21 * c.g + m22 * c.b)};
}

// Path pieces the painters share: an ellipse, and a closed outline through points scaled by
// (sx, sy) and then moved by (ox, oy).
inline void ellipse_path(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The scale must be undone before the caller strokes, or the line would be thicker along the
    // longer radius. The path itself is not part of the saved state, so it survives the restore.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A radius of 0 would make the matrix singular and put the context into an error state, after
    // which it draws nothing more; hence the floor of half a pixel.
    cairo_scale(cr, std::max(rx, 0.5), std::max(ry, 0.5));
    // Without a new sub-path, cairo_arc would join the ellipse to the previous piece by a straight
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}
// Only appends to the current path, so several outlines can share one fill. The direction of the
// points matters when outlines overlap, because Cairo's default winding rule cancels areas covered
// once each way.
inline void poly_path(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts, double sx, double sy,
                      double ox = 0, double oy = 0) {
    bool first = true;
    for (auto [x, y] : pts) {
        if (first) cairo_move_to(cr, ox + x * sx, oy + y * sy);
        else cairo_line_to(cr, ox + x * sx, oy + y * sy);
        first = false;
    }
    cairo_close_path(cr);
}

// Keeps a reference to the image, which must outlive the painter. paint() leaves its translation
// on the context, so use a fresh context for each picture.
class ShapePainter {
public:
    ShapePainter(cairo_t* cr, const ManifestImage& img) : cr_(cr), w_(img.width), h_(img.height), img_(img) {
        const Rgb base{img.r / 255.0, img.g / 255.0, img.b / 255.0};
        skin_ = img.shape == "body" || img.shape == "arms" || img.shape == "hand" || img.shape == "face";
        if (skin_) {
            // Indexes 1 to 5 give shades 1.0, 0.9, 0.8, 0.7 and 0.6, and 6 starts again at 1.0.
            // Index 0, which an image without a range has, gives 0.6.
            const double shade = 1.0 - 0.1 * ((img.index + 4) % 5);
            colour_ = {base.r * shade, base.g * shade, base.b * shade};
        } else {
            // Index 0 keeps the manifest colour. As 67 and 360 share no factor, the angle repeats
            // only after 360 items, while the pattern repeats after four: items 0 and 4 are both
            // plain but 268 degrees apart.
            colour_ = hue_turned(base, 67.0 * img.index);
        }
        alpha_ = img.a / 255.0;
    }

    void paint() {
        const std::string& s = img_.shape;
        // The manifest counts y upwards and Cairo downwards, hence the minus. Parts moved past the
        // picture's edge are cut off.
        cairo_translate(cr_, img_.shape_dx, -img_.shape_dy);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        set(colour_);
        // Each method starts with the item's colour as source and the OVER operator. A word
        // without a branch here leaves the picture fully transparent, so a new entry in kShapes
        // needs one too.
        if (s == "body") body();
        else if (s == "arms") { arm(false); arm(true); }
        else if (s == "hand") arm(true);
        else if (s == "face") face();
        else if (s == "hair") hair();
        else if (s == "top") top();
        else if (s == "skirt") skirt();
        else if (s == "dress") dress();
        else if (s == "trousers") trousers();
        else if (s == "shoes") shoes();
        else if (s == "scarf") scarf();
        else if (s == "necklace") necklace();
        else if (s == "earrings") earrings();
        else if (s == "bangles") bangles();
        else if (s == "purse") purse();
        else if (s == "goggles") goggles();
        else if (s == "watch") watch();
        else if (s == "bouquet") bouquet();
        else if (s == "crown") crown();
        else if (s == "tikka") tikka();
        else if (s == "bindi") { ellipse(0.5, 0.5, 0.45, 0.45); cairo_fill(cr_); }
        else if (s == "lips") lips();
        else if (s == "eyes") eyes();
        else if (s == "brows") pair_of_arcs(0.16, 0.14);
        else if (s == "lashes") lashes();
        else if (s == "shadow") { set(colour_, 0.6); ellipse(0.24, 0.55, 0.2, 0.4); ellipse(0.76, 0.55, 0.2, 0.4); cairo_fill(cr_); }
        else if (s == "blush") { set(colour_, 0.55); ellipse(0.12, 0.5, 0.11, 0.45); ellipse(0.88, 0.5, 0.11, 0.45); cairo_fill(cr_); }
    }

private:
    double X(double f) const { return f * w_; }
    double Y(double f) const { return f * h_; }
    // Multiplies in the manifest's alpha, so a translucent item stays translucent in its trims;
    // code that sets a source directly has to apply alpha_ itself.
    void set(Rgb c, double a = 1.0) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, a * alpha_); }
    Rgb darker(double k) const { return {colour_.r * k, colour_.g * k, colour_.b * k}; }
    // Moves each channel the fraction k of its way to white: 0.2 with k = 0.5 becomes 0.6.
    Rgb lighter(double k) const {
        return {colour_.r + (1 - colour_.r) * k, colour_.g + (1 - colour_.g) * k, colour_.b + (1 - colour_.b) * k};
    }

    void ellipse(double cx, double cy, double rx, double ry) const { ellipse_path(cr_, X(cx), Y(cy), X(rx), Y(ry)); }
    void poly(std::initializer_list<std::pair<double, double>> pts) const { poly_path(cr_, pts, w_, h_); }
    // The end points are fractions of the box, but width is in pixels. The width and the round cap
    // stay set afterwards.
    void line(double x1, double y1, double x2, double y2, double width) const {
        cairo_set_line_width(cr_, width);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr_, X(x1), Y(y1));
        cairo_line_to(cr_, X(x2), Y(y2));
        cairo_stroke(cr_);
    }
    // Cuts a hole (neckline, the face inside the hair).
    void clear_ellipse(double cx, double cy, double rx, double ry) const {
        cairo_save(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
        ellipse(cx, cy, rx, ry);
        cairo_fill(cr_);
        cairo_restore(cr_);
    }
    // The item's pattern and a soft shade towards the bottom, only where the shape is drawn.
    void finish_fabric() const {
        cairo_save(cr_);
        // ATOP paints only on pixels that already have coverage and keeps their alpha, so the
        // outline has to be filled before this runs. The restore at the end gives the caller its
        // colour back.
        cairo_set_operator(cr_, CAIRO_OPERATOR_ATOP);
        // The pattern's cell grows with the shorter side: a 100 by 200 picture gets 12.5 pixels,
        // and anything under 48 gets the minimum of 6.
        const double unit = std::max(6.0, std::min(w_, h_) / 8.0);
        switch (img_.index % 4) {
            case 1:  // stripes
                set(darker(0.7));
                cairo_set_line_width(cr_, unit / 2.5);
                // Each line runs down to the right at 45 degrees, moving h_ sideways over the full
                // height. Starting at -h_ is what covers the lower left corner.
                for (double d = -h_; d < w_ + h_; d += unit) {
                    cairo_move_to(cr_, d, 0);
                    cairo_line_to(cr_, d + h_, h_);
                }
                cairo_stroke(cr_);
                break;
            case 2:  // dots
                set(lighter(0.55));
                // Odd rows shift by half a cell. With a cell of 12.5, row 0 starts at x = 6.25 and
                // row 1 at 12.5.
                for (double y = unit / 2; y < h_; y += unit)
                    for (double x = unit / 2 + (static_cast<int>(y / unit) % 2) * unit / 2; x < w_; x += unit) {
                        cairo_new_sub_path(cr_);
                        cairo_arc(cr_, x, y, unit / 5, 0, 2 * M_PI);
                    }
                cairo_fill(cr_);
                break;
            case 3:  // checks
                set(darker(0.78), 0.8);
                // Squares sit two cells apart, and odd rows start one cell in, which makes the
                // checkerboard.
                for (double y = 0; y < h_; y += unit)
                    for (double x = (static_cast<int>(y / unit) % 2) * unit; x < w_; x += 2 * unit)
                        cairo_rectangle(cr_, x, y, unit, unit);
                cairo_fill(cr_);
                break;
            default:
                break;
        }
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, h_);
        cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.12);
        cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.22);
        // The context takes its own reference to the gradient, so ours can be dropped right after
        // painting.
        cairo_set_source(cr_, shade);
        cairo_paint(cr_);
        cairo_pattern_destroy(shade);
        cairo_restore(cr_);
    }

    // The figure from the neck down; the neck reaches up under the chin, the feet under the shoes.
    void body() const {
        poly({{0.43, 0.0}, {0.57, 0.0}, {0.58, 0.125}, {0.8, 0.145}, {0.76, 0.24}, {0.68, 0.32}, {0.76, 0.45},
              {0.5, 0.49}, {0.24, 0.45}, {0.32, 0.32}, {0.24, 0.24}, {0.2, 0.145}, {0.42, 0.125}});
        cairo_fill(cr_);
        poly({{0.25, 0.44}, {0.49, 0.46}, {0.47, 0.93}, {0.36, 0.93}});
        poly({{0.51, 0.46}, {0.75, 0.44}, {0.64, 0.93}, {0.53, 0.93}});
        cairo_fill(cr_);
        ellipse(0.4, 0.935, 0.07, 0.02);
        ellipse(0.6, 0.935, 0.07, 0.02);
        cairo_fill(cr_);
    }
    // Coordinates are given for the right side of the picture; the left arm mirrors them as 1 - f,
    // so 0.76 becomes 0.24. The arm starts just inside the shoulder corner of body(), which suits
    // layers that share the same box.
    void arm(bool right) const {
        auto x = [&](double f) { return right ? f : 1.0 - f; };
        line(x(0.76), 0.16, x(0.9), 0.5, std::max(3.0, w_ * 0.07));
        ellipse(x(0.9), 0.52, 0.04, 0.02);
        cairo_fill(cr_);
    }
    void face() const {
        ellipse(0.5, 0.5, 0.42, 0.47);
        cairo_fill(cr_);
        set(darker(0.8));
        line(0.5, 0.45, 0.48, 0.6, std::max(1.5, w_ * 0.015));
    }
    void hair() const {
        // A cap over the head and locks down both sides; the face shows through the hole.
        ellipse(0.5, 0.3, 0.5, 0.3);
        cairo_fill(cr_);
        cairo_rectangle(cr_, X(0.0), Y(0.3), X(0.24), Y(0.62));
        cairo_rectangle(cr_, X(0.76), Y(0.3), X(0.24), Y(0.62));
        cairo_fill(cr_);
        ellipse(0.12, 0.92, 0.12, 0.08);
        ellipse(0.88, 0.92, 0.12, 0.08);
        cairo_fill(cr_);
        finish_fabric();
        clear_ellipse(0.5, 0.36, 0.25, 0.27);
        // The cap reaches down to y = 0.6, and the oval hole narrows towards the chin, so hair
        // would remain at a point such as (0.3, 0.55). This rectangle clears everything between
        // the locks from y = 0.36 down.
        cairo_save(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr_, X(0.25), Y(0.36), X(0.5), Y(0.64));
        cairo_fill(cr_);
        cairo_restore(cr_);
    }
    void top() const {
        poly({{0.2, 0.0}, {0.8, 0.0}, {1.0, 0.12}, {0.95, 0.48}, {0.82, 0.46}, {0.8, 1.0}, {0.2, 1.0}, {0.18, 0.46},
              {0.05, 0.48}, {0.0, 0.12}});
        cairo_fill(cr_);
        finish_fabric();
        // Centred on the top edge, so only the lower half of the ellipse cuts, giving a neckline
        // 0.12 deep.
        clear_ellipse(0.5, 0.0, 0.14, 0.12);
    }
    void skirt() const {
        poly({{0.26, 0.0}, {0.74, 0.0}, {1.0, 1.0}, {0.0, 1.0}});
        cairo_fill(cr_);
        finish_fabric();
        set(darker(0.6));
        // Drawn after finish_fabric(), so the waistband stays free of pattern and shading.
        cairo_rectangle(cr_, X(0.25), 0, X(0.5), Y(0.06));
        cairo_fill(cr_);
    }
    void dress() const {
        poly({{0.3, 0.0}, {0.7, 0.0}, {0.72, 0.33}, {1.0, 1.0}, {0.0, 1.0}, {0.28, 0.33}});
        cairo_fill(cr_);
        finish_fabric();
        clear_ellipse(0.5, 0.0, 0.12, 0.06);
        set(darker(0.6));
        cairo_rectangle(cr_, X(0.28), Y(0.32), X(0.44), Y(0.025));
        cairo_fill(cr_);
    }
    void trousers() const {
        // The waistband and both legs overlap between y = 0.1 and 0.14 and are filled as one path.
        // All three run clockwise; reversing one would cancel the overlap and leave a gap there.
        cairo_rectangle(cr_, X(0.08), 0, X(0.84), Y(0.14));
        poly({{0.08, 0.1}, {0.5, 0.1}, {0.48, 1.0}, {0.12, 1.0}});
        poly({{0.5, 0.1}, {0.92, 0.1}, {0.88, 1.0}, {0.52, 1.0}});
        cairo_fill(cr_);
        finish_fabric();
    }
    void shoes() const {
        poly({{0.02, 0.35}, {0.3, 0.2}, {0.46, 0.45}, {0.46, 1.0}, {0.0, 1.0}});
        poly({{0.54, 0.45}, {0.7, 0.2}, {0.98, 0.35}, {1.0, 1.0}, {0.54, 1.0}});
        cairo_fill(cr_);
        finish_fabric();
    }
    void scarf() const {
        ellipse(0.5, 0.12, 0.45, 0.12);
        cairo_fill(cr_);
        poly({{0.52, 0.15}, {0.72, 0.15}, {0.82, 1.0}, {0.6, 0.95}});
        cairo_fill(cr_);
        finish_fabric();
        // The hole ends at y = 0.14, just above the hanging end, which starts at 0.15 and so stays
        // whole.
        clear_ellipse(0.5, 0.08, 0.3, 0.06);
    }
    void necklace() const {
        cairo_set_line_width(cr_, std::max(2.0, std::min(w_, h_) * 0.06));
        cairo_move_to(cr_, X(0.08), Y(0.05));
        // The curve only leans towards its control points: its lowest point is at y = 0.69, just
        // above the pendant, which spans 0.70 to 0.98.
        cairo_curve_to(cr_, X(0.15), Y(0.9), X(0.85), Y(0.9), X(0.92), Y(0.05));
        cairo_stroke(cr_);
        set(lighter(0.5));
        ellipse(0.5, 0.84, 0.09, 0.14);
        cairo_fill(cr_);
    }
    void earrings() const {
        for (double x : {0.06, 0.94}) {
            cairo_set_line_width(cr_, std::max(2.0, w_ * 0.015));
            ellipse(x, 0.3, 0.04, 0.22);
            cairo_stroke(cr_);
            ellipse(x, 0.78, 0.05, 0.2);
            cairo_fill(cr_);
        }
    }
    void bangles() const {
        // Half the stroke lies outside the ring: 0.35 plus 0.11 around the centre reaches y =
        // 0.96, still inside the box.
        cairo_set_line_width(cr_, std::max(2.0, h_ * 0.22));
        for (double x : {0.08, 0.92}) {
            ellipse(x, 0.5, 0.06, 0.35);
            cairo_stroke(cr_);
        }
    }
    void purse() const {
        cairo_set_line_width(cr_, std::max(2.0, w_ * 0.06));
        // Only the upper part of this ring remains visible as the handle; an opaque bag covers it
        // from y = 0.4 down.
        ellipse(0.5, 0.4, 0.28, 0.3);
        cairo_stroke(cr_);
        poly({{0.1, 0.4}, {0.9, 0.4}, {0.98, 1.0}, {0.02, 1.0}});
        cairo_fill(cr_);
        finish_fabric();
    }
    void goggles() const {
        ellipse(0.28, 0.55, 0.2, 0.35);
        ellipse(0.72, 0.55, 0.2, 0.35);
        cairo_fill(cr_);
        line(0.44, 0.45, 0.56, 0.45, std::max(2.0, h_ * 0.1));
        line(0.02, 0.4, 0.1, 0.45, std::max(2.0, h_ * 0.1));
        line(0.98, 0.4, 0.9, 0.45, std::max(2.0, h_ * 0.1));
        set(lighter(0.6), 0.5);
        ellipse(0.22, 0.45, 0.06, 0.1);
        ellipse(0.66, 0.45, 0.06, 0.1);
        cairo_fill(cr_);
    }
    void watch() const {
        cairo_rectangle(cr_, X(0.3), 0, X(0.4), Y(1.0));
        cairo_fill(cr_);
        set(lighter(0.7));
        ellipse(0.5, 0.5, 0.4, 0.3);
        cairo_fill(cr_);
    }
    void bouquet() const {
        set({0.2, 0.55, 0.2});
        // The stems come first, so the flowers cover their upper ends. Their green is fixed and
        // does not turn with the item index, though the pattern falls on them too.
        for (double x : {0.3, 0.5, 0.7}) line(x, 0.45, 0.5, 1.0, std::max(2.0, w_ * 0.04));
        set(colour_);
        for (auto [x, y] : {std::pair{0.25, 0.25}, {0.5, 0.15}, {0.75, 0.25}, {0.38, 0.42}, {0.62, 0.42}}) {
            ellipse(x, y, 0.16, 0.11);
        }
        cairo_fill(cr_);
        finish_fabric();
    }
    void crown() const {
        poly({{0.05, 1.0}, {0.0, 0.2}, {0.25, 0.55}, {0.5, 0.0}, {0.75, 0.55}, {1.0, 0.2}, {0.95, 1.0}});
        cairo_fill(cr_);
        set(lighter(0.6));
        ellipse(0.5, 0.75, 0.08, 0.12);
        cairo_fill(cr_);
    }
    void tikka() const {
        line(0.5, 0.0, 0.5, 0.6, std::max(1.5, w_ * 0.12));
        ellipse(0.5, 0.78, 0.42, 0.2);
        cairo_fill(cr_);
    }
    void lips() const {
        poly({{0.0, 0.5}, {0.3, 0.05}, {0.5, 0.25}, {0.7, 0.05}, {1.0, 0.5}});
        cairo_fill(cr_);
        set(darker(0.8));
        cairo_move_to(cr_, X(0.0), Y(0.5));
        // The control points lie below the box, but the curve itself reaches only y = 0.95.
        cairo_curve_to(cr_, X(0.25), Y(1.1), X(0.75), Y(1.1), X(1.0), Y(0.5));
        cairo_close_path(cr_);
        cairo_fill(cr_);
    }
    void eyes() const {
        cairo_set_source_rgba(cr_, 1, 1, 1, alpha_);
        ellipse(0.22, 0.5, 0.2, 0.45);
        ellipse(0.78, 0.5, 0.2, 0.45);
        cairo_fill(cr_);
        set(colour_);
        // Radii are fractions of different sides, so roundness depends on the picture's
        // proportions: at 100 by 25 pixels the iris radii are 9 and 10.
        ellipse(0.22, 0.5, 0.09, 0.4);
        ellipse(0.78, 0.5, 0.09, 0.4);
        cairo_fill(cr_);
        cairo_set_source_rgba(cr_, 0, 0, 0, alpha_);
        ellipse(0.22, 0.5, 0.04, 0.18);
        ellipse(0.78, 0.5, 0.04, 0.18);
        cairo_fill(cr_);
    }
    void pair_of_arcs(double half_width, double thickness) const {
        // Three times the thickness, as a fraction of the height: 0.14 for brows gives a stroke of
        // 0.42 of the picture.
        cairo_set_line_width(cr_, std::max(2.0, h_ * thickness * 3));
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        for (double c : {0.22, 0.78}) {
            cairo_move_to(cr_, X(c - half_width), Y(0.8));
            cairo_curve_to(cr_, X(c - half_width / 2), Y(0.1), X(c + half_width / 2), Y(0.1), X(c + half_width), Y(0.7));
        }
        cairo_stroke(cr_);
    }
    void lashes() const {
        pair_of_arcs(0.18, 0.08);
        cairo_set_line_width(cr_, std::max(1.5, w_ * 0.01));
        // Five hairs per eye, fanned out by the factor 1.4 at their tips. The bound is 0.121
        // because repeated adding of 0.06 may land slightly above 0.12 and lose the last hair. The
        // round cap is still set from pair_of_arcs().
        for (double c : {0.22, 0.78})
            for (double k = -0.12; k <= 0.121; k += 0.06) {
                cairo_move_to(cr_, X(c + k), Y(0.4));
                cairo_line_to(cr_, X(c + k * 1.4), Y(0.0));
            }
        cairo_stroke(cr_);
    }

    cairo_t* cr_;
    double w_, h_;
    const ManifestImage& img_;
    Rgb colour_{};
    double alpha_ = 1.0;
    bool skin_ = false;
};

}  // namespace artgen
