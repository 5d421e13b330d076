/*
 * Paints one named icon per call onto a cairo context supplied by the caller. `draw` stores the
 * centre and half side, then picks one of two routes: line icons go through `strokes`, while the
 * others get a path from `shape`, an outline and fill of that path, and finally touches from
 * `details`. The small path helpers all read the stored centre and scale, so they give right
 * positions only inside a `draw` call. Cairo's current path and source colour are the state passed
 * between steps, so the order of stroke, fill and colour changes matters.
 */
#pragma once
// The icons of the manifest's icon words (manifest.h, kIcons), drawn into a square of side `s`
// centred on (cx, cy): a filled shape with an outline, in the colours given. Coordinates below
// are in units of half the side, x right and y down, so (-1, -1) .. (1, 1) is the square.
#include <cairo.h>

#include <cmath>
#include <string>

#include "tools/artgen/shapes.h"

namespace artgen {

// Moves each channel the fraction `k` of the way to 1: 0.2 with k = 0.6 becomes 0.2 + 0.8 * 0.6 =
// 0.68. A `k` of 0 keeps the colour and 1 gives white.
inline Rgb lighter(Rgb c, double k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k}; }
// Scales each channel towards 0, so here a smaller `k` is darker: 0.5 with k = 0.6 becomes 0.3,
// and k = 1 keeps the colour.
inline Rgb darker(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }

// Keeps the cairo pointer without taking a reference, so the context must outlive the painter. One
// painter can draw many icons in turn, since each `draw` sets the centre and scale anew.
class IconPainter {
public:
    IconPainter(cairo_t* cr, double alpha) : cr_(cr), alpha_(alpha) {}

    // A name that no branch matches adds nothing to the path, so nothing is painted. A new icon
    // needs a branch in `shape`, and one in `details` only if something lies on top of its fill.
    void draw(const std::string& name, double cx, double cy, double s, Rgb fill, Rgb outline) {
        cx_ = cx, cy_ = cy, u_ = s / 2;
        // The save and restore pair gives the caller back its fill rule, line settings and source.
        // The path is not part of that saved state, so one left by the caller has to be cleared
        // here or it would be painted with the icon; it is gone after the call.
        cairo_save(cr_);
        cairo_new_path(cr_);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        // Strokes (close, check, share's links) are drawn thick in the outline colour first and
        // thinner in the fill on top; filled shapes get an outline around the fill.
        if (name == "close") strokes(fill, outline, [&] { seg(-0.6, -0.6, 0.6, 0.6); seg(0.6, -0.6, -0.6, 0.6); }, 0.34);
        else if (name == "check") strokes(fill, outline, [&] { move(-0.65, 0.05); to(-0.2, 0.5); to(0.7, -0.5); }, 0.3);
        else if (name == "again") {
            // Angles grow clockwise because y points down. The arc runs from -54 to 243 degrees,
            // which leaves a gap of 63 degrees at the top, and the arrow head below sits at the
            // arc's starting end.
            strokes(fill, outline, [&] { cairo_new_sub_path(cr_); cairo_arc(cr_, X(0), Y(0), 0.58 * u_, -0.3 * M_PI, 1.35 * M_PI); }, 0.26);
            poly({{0.2, -0.95}, {0.8, -0.55}, {0.15, -0.25}});
            set(outline);
            cairo_set_line_width(cr_, std::max(1.0, u_ * 0.1));
            cairo_stroke_preserve(cr_);
            set(fill);
            cairo_fill(cr_);
        } else if (name == "plus") strokes(fill, outline, [&] { seg(0, -0.65, 0, 0.65); seg(-0.65, 0, 0.65, 0); }, 0.34);
        else {
            shape(name, fill);
            set(outline);
            // The stroke is centred on the edge and the fill then covers its inner half. For s =
            // 64 the half side is 32 and the width 3.2, of which 1.6 stays visible outside the
            // shape. The floor of 1 keeps small icons outlined.
            cairo_set_line_width(cr_, std::max(1.0, u_ * 0.1));
            // Preserving keeps the path for the fill that follows; a plain stroke would clear it
            // and leave the icon hollow.
            cairo_stroke_preserve(cr_);
            set(fill);
            // This fill clears the path, so `details` starts with an empty one.
            cairo_fill(cr_);
            details(name, fill, outline);
        }
        cairo_restore(cr_);
    }

private:
    // With a centre of 100 and a half side of 32, X(0.5) is 116.
    double X(double f) const { return cx_ + f * u_; }
    double Y(double f) const { return cy_ + f * u_; }
    // The two opacities multiply: a line set at 0.6 in an icon with alpha 0.5 is painted at 0.3.
    void set(Rgb c, double a = 1.0) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, a * alpha_); }
    void move(double x, double y) const { cairo_move_to(cr_, X(x), Y(y)); }
    void to(double x, double y) const { cairo_line_to(cr_, X(x), Y(y)); }
    void seg(double x1, double y1, double x2, double y2) const { move(x1, y1), to(x2, y2); }
    void circle(double x, double y, double r) const {
        // Without a new sub-path cairo would join the previous point to the start of the circle
        // with a line.
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, X(x), Y(y), r * u_, 0, 2 * M_PI);
    }
    void rect(double x, double y, double w, double h) const { cairo_rectangle(cr_, X(x), Y(y), w * u_, h * u_); }
    void poly(std::initializer_list<std::pair<double, double>> pts) const { poly_path(cr_, pts, u_, u_, cx_, cy_); }
    template <class Path>
    void strokes(Rgb fill, Rgb outline, Path path, double width) const {
        // The path is built twice because each stroke clears it, so `path` must give the same
        // result on both calls. The wider stroke shows as a border of a quarter of `width` on each
        // side: for 0.34 it is 0.51 wide, leaving 0.085 either side.
        path();
        set(outline);
        cairo_set_line_width(cr_, u_ * width * 1.5);
        cairo_stroke(cr_);
        path();
        set(fill);
        cairo_set_line_width(cr_, u_ * width);
        cairo_stroke(cr_);
    }
    void star(double x, double y, double r) const {
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, the first straight up. Even ones lie at `r` and odd
            // ones at 0.45 of it, so r = 0.95 puts the inner corners at 0.4275.
            const double a = -M_PI / 2 + i * M_PI / 5, k = i % 2 ? r * 0.45 : r;
            if (i == 0) move(x + k * std::cos(a), y + k * std::sin(a));
            else to(x + k * std::cos(a), y + k * std::sin(a));
        }
        cairo_close_path(cr_);
    }

    // The filled outline of each icon (holes by the even-odd rule).
    void shape(const std::string& n, Rgb fill) const {
        (void)fill;
        if (n == "gear") {
            for (int i = 0; i < 16; ++i) {
                // Each step of 22.5 degrees adds two points at one radius, and the jump to the
                // next radius forms the side of a tooth. Even steps are the eight teeth, odd ones
                // the gaps.
                const double a0 = i * M_PI / 8, a1 = (i + 1) * M_PI / 8, r = i % 2 ? 0.72 : 0.95;
                if (i == 0) move(r * std::cos(a0), r * std::sin(a0));
                else to(r * std::cos(a0), r * std::sin(a0));
                to(r * std::cos(a1), r * std::sin(a1));
            }
            cairo_close_path(cr_);
            circle(0, 0, 0.3);
        } else if (n == "diamond") {
            poly({{-0.85, -0.25}, {-0.45, -0.7}, {0.45, -0.7}, {0.85, -0.25}, {0, 0.8}});
        } else if (n == "key") {
            circle(-0.45, 0, 0.38);
            circle(-0.45, 0, 0.16);
            poly({{-0.1, -0.1}, {0.9, -0.1}, {0.9, 0.35}, {0.72, 0.35}, {0.72, 0.1}, {0.55, 0.1}, {0.55, 0.3},
                  {0.38, 0.3}, {0.38, 0.1}, {-0.1, 0.1}});
        } else if (n == "lock") {
            rect(-0.62, -0.1, 1.24, 0.95);
            cairo_new_sub_path(cr_);
            // The shackle is a single band: the outer arc over the top, down to the body's upper
            // edge at -0.1, then the inner arc back the other way. Its legs stop at that edge
            // because an overlap with the body would be cut out by the even-odd rule.
            cairo_arc(cr_, X(0), Y(-0.15), 0.45 * u_, M_PI, 2 * M_PI);
            cairo_line_to(cr_, X(0.45), Y(-0.1));
            cairo_line_to(cr_, X(0.27), Y(-0.1));
            cairo_arc_negative(cr_, X(0), Y(-0.15), 0.27 * u_, 0, M_PI);
            cairo_line_to(cr_, X(-0.45), Y(-0.1));
            cairo_close_path(cr_);
        } else if (n == "camera") {
            rect(-0.9, -0.45, 1.8, 1.15);
            rect(-0.35, -0.68, 0.6, 0.23);
            // The larger circle cuts a hole in the body and the smaller one, inside it, is filled
            // again, which leaves a ring for the lens.
            circle(0, 0.12, 0.38);
            circle(0, 0.12, 0.22);
        } else if (n == "share") {
            circle(0.55, -0.55, 0.25);
            circle(-0.55, 0, 0.25);
            circle(0.55, 0.55, 0.25);
        } else if (n == "home") {
            poly({{-0.9, -0.05}, {0, -0.85}, {0.9, -0.05}, {0.62, -0.05}, {0.62, 0.8}, {0.18, 0.8}, {0.18, 0.3},
                  {-0.18, 0.3}, {-0.18, 0.8}, {-0.62, 0.8}, {-0.62, -0.05}});
        } else if (n == "left" || n == "right") {
            // Mirrors the arrow in x: the tip at -0.8 * k is on the left for k = 1 and on the
            // right for k = -1.
            const double k = n == "left" ? 1 : -1;
            poly({{-0.8 * k, 0}, {0.05 * k, -0.75}, {0.05 * k, -0.3}, {0.8 * k, -0.3}, {0.8 * k, 0.3}, {0.05 * k, 0.3},
                  {0.05 * k, 0.75}});
        } else if (n == "trophy") {
            move(-0.6, -0.8);
            to(0.6, -0.8);
            cairo_curve_to(cr_, X(0.6), Y(0.0), X(0.3), Y(0.2), X(0.12), Y(0.25));
            to(0.12, 0.5);
            to(0.45, 0.6);
            to(0.45, 0.85);
            to(-0.45, 0.85);
            to(-0.45, 0.6);
            to(-0.12, 0.5);
            to(-0.12, 0.25);
            cairo_curve_to(cr_, X(-0.3), Y(0.2), X(-0.6), Y(0.0), X(-0.6), Y(-0.8));
            cairo_close_path(cr_);
        } else if (n == "chest") {
            rect(-0.9, -0.15, 1.8, 0.95);
            move(-0.9, -0.15);
            cairo_curve_to(cr_, X(-0.9), Y(-0.8), X(0.9), Y(-0.8), X(0.9), Y(-0.15));
            cairo_close_path(cr_);
        } else if (n == "wheel" || n == "clock") {
            circle(0, 0, 0.9);
        } else if (n == "video") {
            rect(-0.9, -0.62, 1.8, 1.24);
            // Lies inside the frame, so it becomes a hole in the shape of a play sign.
            poly({{-0.25, -0.35}, {0.4, 0}, {-0.25, 0.35}});
        } else if (n == "gift") {
            rect(-0.72, -0.15, 1.44, 0.95);
            // The lid ends at -0.45 + 0.3 = -0.15, exactly where the box begins, so the two touch
            // without overlapping.
            rect(-0.85, -0.45, 1.7, 0.3);
        } else if (n == "star" || n == "level") {
            star(0, 0.05, 0.95);
        } else if (n == "heart") {
            move(0, 0.85);
            cairo_curve_to(cr_, X(-1.0), Y(0.1), X(-0.75), Y(-0.85), X(0), Y(-0.4));
            cairo_curve_to(cr_, X(0.75), Y(-0.85), X(1.0), Y(0.1), X(0), Y(0.85));
            cairo_close_path(cr_);
        } else if (n == "hand") {
            rect(-0.2, -0.95, 0.32, 0.95);  // the pointing finger
            move(-0.55, -0.1);
            to(0.6, -0.1);
            cairo_curve_to(cr_, X(0.7), Y(0.6), X(0.4), Y(0.9), X(0), Y(0.9));
            cairo_curve_to(cr_, X(-0.4), Y(0.9), X(-0.6), Y(0.6), X(-0.55), Y(-0.1));
            cairo_close_path(cr_);
        } else if (n == "pointer") {
            poly({{-0.55, -0.8}, {0.55, -0.8}, {0, 0.9}});
        } else if (n == "lipstick") {
            rect(-0.35, 0.0, 0.7, 0.85);
            poly({{-0.25, 0.0}, {-0.25, -0.55}, {0.25, -0.85}, {0.25, 0.0}});
        } else if (n == "dress") {
            poly({{-0.38, -0.92}, {-0.2, -0.92}, {0, -0.72}, {0.2, -0.92}, {0.38, -0.92}, {0.3, -0.15}, {0.85, 0.85},
                  {-0.85, 0.85}, {-0.3, -0.15}});
        } else if (n == "eye") {
            move(-0.95, 0);
            cairo_curve_to(cr_, X(-0.4), Y(-0.75), X(0.4), Y(-0.75), X(0.95), Y(0));
            cairo_curve_to(cr_, X(0.4), Y(0.75), X(-0.4), Y(0.75), X(-0.95), Y(0));
            cairo_close_path(cr_);
            // Cuts a hole for the iris; `details` puts a smaller pupil of radius 0.14 in its
            // middle.
            circle(0, 0, 0.3);
        } else if (n == "flag") {
            rect(-0.75, -0.9, 0.14, 1.8);
            move(-0.61, -0.85);
            cairo_curve_to(cr_, X(-0.1), Y(-1.05), X(0.3), Y(-0.6), X(0.85), Y(-0.8));
            to(0.85, 0.05);
            cairo_curve_to(cr_, X(0.3), Y(0.25), X(-0.1), Y(-0.2), X(-0.61), Y(0.0));
            cairo_close_path(cr_);
        } else if (n == "helicopter") {
            move(-0.6, 0.05);
            cairo_curve_to(cr_, X(-0.6), Y(-0.45), X(0.35), Y(-0.45), X(0.35), Y(0.05));
            cairo_curve_to(cr_, X(0.35), Y(0.45), X(-0.6), Y(0.45), X(-0.6), Y(0.05));
            cairo_close_path(cr_);
            rect(0.3, -0.08, 0.6, 0.14);
            rect(-0.8, 0.55, 1.3, 0.08);
            rect(-0.9, -0.55, 1.6, 0.07);
        } else if (n == "pencil") {
            poly({{-0.75, 0.75}, {-0.6, 0.3}, {0.35, -0.65}, {0.65, -0.35}, {-0.3, 0.6}});
        } else if (n == "lamp") {
            rect(-0.06, -0.55, 0.12, 1.5);
            poly({{-0.45, -0.55}, {0.45, -0.55}, {0.25, -0.95}, {-0.25, -0.95}});
        }
    }

    // What goes on top of the filled shape: faces of a gem, hands of a clock, a ribbon.
    void details(const std::string& n, Rgb fill, Rgb outline) const {
        // The default line width for details. Branches that need heavier lines set their own
        // before stroking.
        const double thin = std::max(1.0, u_ * 0.07);
        cairo_set_line_width(cr_, thin);
        if (n == "diamond") {
            set(lighter(fill, 0.6));
            poly({{-0.45, -0.7}, {0.45, -0.7}, {0.25, -0.25}, {-0.25, -0.25}});
            cairo_fill(cr_);
            set(outline, 0.6);
            seg(-0.85, -0.25, 0.85, -0.25);
            seg(-0.25, -0.25, 0, 0.8);
            seg(0.25, -0.25, 0, 0.8);
            cairo_stroke(cr_);
        } else if (n == "share") {
            set(fill);
            cairo_set_line_width(cr_, u_ * 0.14);
            // The links are stroked over the finished dots, in the fill colour, so they cover the
            // dots' outlines where they join.
            seg(0.55, -0.55, -0.55, 0);
            seg(-0.55, 0, 0.55, 0.55);
            cairo_stroke(cr_);
        } else if (n == "clock" || n == "wheel") {
            set(outline);
            cairo_set_line_width(cr_, u_ * 0.12);
            if (n == "clock") {
                seg(0, 0, 0, -0.6);
                seg(0, 0, 0.42, 0.1);
            } else {
                // Each line is a full diameter, so four of them, 45 degrees apart, make eight
                // spokes.
                for (int i = 0; i < 4; ++i)
                    seg(0.9 * std::cos(i * M_PI / 4), 0.9 * std::sin(i * M_PI / 4), -0.9 * std::cos(i * M_PI / 4),
                        -0.9 * std::sin(i * M_PI / 4));
            }
            cairo_stroke(cr_);
            circle(0, 0, 0.12);
            cairo_fill(cr_);
        } else if (n == "gift" || n == "chest") {
            set(darker(fill, 0.6));
            // Both bands end at 0.8, the bottom of the box or chest: -0.45 + 1.25 and -0.62 +
            // 1.42. The chest's starts just under the top of its curved lid, which peaks near
            // -0.64.
            rect(-0.12, n == "gift" ? -0.45 : -0.62, 0.24, n == "gift" ? 1.25 : 1.42);
            cairo_fill(cr_);
            if (n == "gift") {
                cairo_set_line_width(cr_, u_ * 0.12);
                cairo_arc(cr_, X(-0.25), Y(-0.62), u_ * 0.2, 0, 2 * M_PI);
                // Keeps the two loops of the bow apart; otherwise a line would join them.
                cairo_new_sub_path(cr_);
                cairo_arc(cr_, X(0.25), Y(-0.62), u_ * 0.2, 0, 2 * M_PI);
                cairo_stroke(cr_);
            } else {
                set(lighter(fill, 0.5));
                rect(-0.16, -0.25, 0.32, 0.3);
                cairo_fill(cr_);
            }
        } else if (n == "trophy") {
            set(outline);
            cairo_set_line_width(cr_, u_ * 0.1);
            // The handles bulge outwards: this arc passes through 180 degrees, and the negative
            // one below goes from 90 to -90 through 0. Stroking each on its own keeps a line from
            // being drawn between them.
            cairo_arc(cr_, X(-0.62), Y(-0.45), u_ * 0.25, M_PI / 2, 1.5 * M_PI);
            cairo_stroke(cr_);
            cairo_arc_negative(cr_, X(0.62), Y(-0.45), u_ * 0.25, M_PI / 2, -M_PI / 2);
            cairo_stroke(cr_);
        } else if (n == "level") {
            set(outline);
            cairo_set_line_width(cr_, u_ * 0.1);
            seg(-0.2, 0.25, 0, 0.0);
            seg(0, 0.0, 0.2, 0.25);
            cairo_stroke(cr_);
        } else if (n == "eye") {
            set(outline);
            circle(0, 0, 0.14);
            cairo_fill(cr_);
        } else if (n == "helicopter") {
            set(lighter(fill, 0.6));
            circle(-0.25, -0.02, 0.16);
            cairo_fill(cr_);
        } else if (n == "lamp") {
            set({1, 0.95, 0.6});
            // The bulb has a fixed warm colour that does not follow the icon's fill, though the
            // icon's alpha still applies.
            circle(0, -0.5, 0.16);
            cairo_fill(cr_);
        }
    }

    cairo_t* cr_;
    double alpha_;
    double cx_ = 0, cy_ = 0, u_ = 1;
};

}  // namespace artgen
