/*
 * Paints the simulated phone's banner, ad cards and native alert straight into a bitmap's own
 * pixels. Both public drawing calls wrap those pixels in a short-lived Cairo surface, so nothing
 * is copied and the bitmap only has to outlive the call. Positions and text sizes are fractions of
 * the picture, which keeps the layout the same at any window size. Drawing an alert also yields
 * its button rectangles, so a caller can test clicks against exactly what was painted.
 */
#include "hosts/common/overlay.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/graphics/bitmap.h"
#include "engine/graphics/font.h"
#include "hosts/common/sim_host.h"

namespace hosts {
namespace {

void fill_rect(cairo_t* cr, double x, double y, double w, double h, double r, double g, double b, double a) {
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// The overlay's faces, from the fonts package the build already needs. Loaded through the
// engine's font cache rather than by family name: no fontconfig, whose caches live on to exit.
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// One line of text centred on (cx, baseline); nothing when the font is missing.
void centred_text(cairo_t* cr, const std::string& text, double cx, double baseline, double size, bool bold = false) {
    // Both faces load once, on the first call, and stay until exit. A failed load is remembered
    // too: that weight then draws nothing for the rest of the run.
    static const auto regular = eng::FontFace::load(std::string(kFontDir) + "DejaVuSans.ttf");
    static const auto heavy = eng::FontFace::load(std::string(kFontDir) + "DejaVuSans-Bold.ttf");
    const auto& face = bold ? heavy : regular;
    if (!face) return;
    cairo_set_font_face(cr, face->cairo_face());
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the inked box rather than the pen advance. With cx 200, width 100 and x_bearing 4
    // the pen starts at 146, so the ink runs from 150 to 250.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, baseline);
    cairo_show_text(cr, text.c_str());
}

void draw_card(cairo_t* cr, double w, double h, const SimulatedHost::Card& card) {
    const bool reward = card.kind == SimulatedHost::CardKind::reward;
    fill_rect(cr, 0, 0, w, h, 0.08, 0.09, 0.12, 0.96);
    const double u = w / 20;  // text unit
    cairo_set_source_rgb(cr, 1, 1, 1);
    centred_text(cr, reward ? "Rewarded video" : "Interstitial ad", w / 2, h * 0.42, u * 1.4, true);
    // Rounded up so the countdown reads 2 at 1.2 s and 1 at 0.3 s, reaching 0 only when no time is
    // left; max() keeps a negative remainder from showing.
    const int left = static_cast<int>(std::ceil(std::max(0.0, card.remaining)));
    cairo_set_source_rgb(cr, 0.8, 0.85, 0.9);
    if (reward) {
        centred_text(cr, "reward \"" + card.key + "\"", w / 2, h * 0.50, u * 0.8);
        centred_text(cr, "pays in " + std::to_string(left) + " s", w / 2, h * 0.55, u * 0.8);
        centred_text(cr, "press a key to close it unpaid", w / 2, h * 0.62, u * 0.6);
    } else {
        centred_text(cr, "the game is paused; back in " + std::to_string(left) + " s", w / 2, h * 0.52, u * 0.8);
    }
}

// Dims the whole picture, draws the dialog box in its middle and returns one entry per button,
// carrying the alert's id and the platform code to answer with.
std::vector<AlertButton> draw_alert(cairo_t* cr, double w, double h, const SimulatedHost::Alert& alert) {
    fill_rect(cr, 0, 0, w, h, 0, 0, 0, 0.5);
    const double bw = w * 0.84, bh = h * 0.26, bx = (w - bw) / 2, by = (h - bh) / 2;
    fill_rect(cr, bx, by, bw, bh, 0.97, 0.97, 0.97, 1);
    const double u = w / 24;
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    centred_text(cr, alert.title, w / 2, by + bh * 0.25, u * 1.1, true);
    centred_text(cr, alert.message, w / 2, by + bh * 0.48, u * 0.8);
    // Buttons as the platform lays them out: other, cancel, confirm from left to right.
    struct Choice {
        // Points into the alert's own strings, which outlive this call; a button with an empty
        // label is left out.
        const std::string* text;
        int which;
    };
    std::vector<Choice> choices;
    for (const Choice c : {Choice{&alert.other, -3}, Choice{&alert.cancel, -2}, Choice{&alert.confirm, -1}})
        if (!c.text->empty()) choices.push_back(c);
    std::vector<AlertButton> buttons;
    // With all three labels empty, the cancel entry goes in anyway: it is drawn as "OK" below and
    // answers -2.
    if (choices.empty()) choices.push_back({&alert.cancel, -2});  // a dialog can always be left
    const double gap = bw * 0.04;
    // n buttons share the width left by n + 1 gaps. In a box 1000 wide the gap is 40, so three
    // buttons are 280 each, at offsets 40, 360 and 680, with 40 left at the right edge.
    const double each = (bw - gap * static_cast<double>(choices.size() + 1)) / static_cast<double>(choices.size());
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const double x = bx + gap + static_cast<double>(i) * (each + gap), y = by + bh * 0.64, hh = bh * 0.26;
        fill_rect(cr, x, y, each, hh, 0.2, 0.45, 0.85, 1);
        cairo_set_source_rgb(cr, 1, 1, 1);
        centred_text(cr, choices[i].text->empty() ? "OK" : *choices[i].text, x + each / 2, y + hh * 0.65, u * 0.8);
        buttons.push_back({eng::Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(each),
                                     static_cast<float>(hh)),
                           alert.id, choices[i].which});
    }
    return buttons;
}

}  // namespace

// Rounds to the nearest pixel: a frame 1080 wide gives 168.75, so 169.
int banner_strip_height(int frame_width) { return static_cast<int>(std::lround(frame_width * 50.0 / 320.0)); }

// A 1080 x 2340 frame makes a picture 2509 high with the strip below and 2340 with the banner
// overlaid.
int screen_height(int frame_width, int frame_height, BannerPlace place) {
    return frame_height + (place == BannerPlace::below ? banner_strip_height(frame_width) : 0);
}

namespace {

// The banner in the strip whose top is at y.
void draw_banner(cairo_t* cr, double w, double y, double bh) {
    fill_rect(cr, 0, y, w, bh, 0.15, 0.15, 0.15, 0.92);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    centred_text(cr, "banner ad", w / 2, y + bh * 0.62, bh * 0.35);
}

}  // namespace

void draw_banner_below(eng::Bitmap& picture, int top, const SimulatedHost& host) {
    const int rows = picture.height() - top;
    // Checked before the pointer below is formed, since a negative `top` would put it ahead of the
    // first pixel, and a `top` at or past the end leaves no rows to draw.
    if (picture.width() <= 0 || rows <= 0 || top < 0) return;
    // The surface begins at row `top`, so everything drawn here counts y from the strip's own top
    // and cannot touch the rows above.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(picture.data() + static_cast<std::size_t>(top) * picture.width()),
        CAIRO_FORMAT_ARGB32, picture.width(), rows, picture.stride());
    cairo_t* cr = cairo_create(surface);
    const double w = picture.width();
    fill_rect(cr, 0, 0, w, rows, 0.07, 0.07, 0.08, 1);  // the phone's edge below the frame
    if (host.banner_shown()) draw_banner(cr, w, 0, rows);
    cairo_destroy(cr);
    // Flushing completes any pending drawing into the bitmap's memory before the caller reads it.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

std::vector<AlertButton> draw_overlays(eng::Bitmap& frame, const SimulatedHost& host, BannerPlace place) {
    if (frame.empty()) return {};
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(frame.data()), CAIRO_FORMAT_ARGB32, frame.width(), frame.height(), frame.stride());
    cairo_t* cr = cairo_create(surface);
    const double w = frame.width(), h = frame.height();
    if (place == BannerPlace::overlay && host.banner_shown()) {
        const double bh = banner_strip_height(frame.width());
        draw_banner(cr, w, h - bh, bh);
    }
    std::vector<AlertButton> buttons;
    // A card takes precedence over an alert and leaves the button list empty, so a hidden alert
    // offers nothing to click. Of several alerts only the front one is drawn.
    if (host.card()) draw_card(cr, w, h, *host.card());
    else if (!host.pending_alerts().empty()) buttons = draw_alert(cr, w, h, host.pending_alerts().front());
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return buttons;
}

}  // namespace hosts
