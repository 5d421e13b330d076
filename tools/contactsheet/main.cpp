// Lays the PNG screenshots of a folder out in one picture: a grid of thumbnails in file-name
// order, each with its name beneath, for the README and for a quick look at a whole demo run.
//
//   contactsheet DIR OUT.png [COLUMNS [WIDTH]]
//
// Thumbnails keep their pictures' shape at one width (WIDTH points, 240 by default); the sheet itself is left out when it
// lies in DIR. Exit status 1 when DIR holds no picture or the sheet cannot be written.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A PNG's width and height from its header (signature, then the IHDR chunk); nothing when the
// file is no PNG.
std::optional<std::pair<int, int>> png_size(const fs::path& file) {
    unsigned char head[24] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head) || std::string(head + 12, head + 16) != "IHDR")
        return std::nullopt;
    auto be32 = [&](int at) {
        return static_cast<int>((unsigned{head[at]} << 24) | (unsigned{head[at + 1]} << 16) | (unsigned{head[at + 2]} << 8) |
                                unsigned{head[at + 3]});
    };
    const int w = be32(16), h = be32(20);
    if (w <= 0 || h <= 0) return std::nullopt;
    return std::pair{w, h};
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: contactsheet DIR OUT.png [COLUMNS [WIDTH]]\n");
        return 2;
    }
    const fs::path dir = argv[1], out = argv[2];
    const int columns = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 20) : 6;
    const double thumb_width = argc > 4 ? std::clamp(std::atoi(argv[4]), 80, 1080) : 240;
    constexpr double kGap = 16, kCaption = 28;

    std::vector<fs::path> shots;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".png" && fs::weakly_canonical(e.path()) != fs::weakly_canonical(out))
            shots.push_back(e.path());
    std::sort(shots.begin(), shots.end());
    if (shots.empty()) {
        std::fprintf(stderr, "contactsheet: no PNG in %s\n", dir.c_str());
        return 1;
    }

    // Every thumbnail gets the tallest shape's cell, so rows line up. The shapes come from the
    // files' headers; each picture is decoded only while it is drawn, so the sheet holds one
    // screenshot at a time (57 decoded at once were half a gigabyte).
    std::vector<bool> readable;
    double cell_height = 0;
    for (const auto& p : shots) {
        const auto size = png_size(p);
        if (!size) std::fprintf(stderr, "contactsheet: cannot read %s; left out\n", p.c_str());
        else cell_height = std::max(cell_height, thumb_width * size->second / std::max(1, size->first));
        readable.push_back(size.has_value());
    }
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    const int width = static_cast<int>(kGap + columns * (thumb_width + kGap));
    const int height = static_cast<int>(kGap + rows * (cell_height + kCaption + kGap));
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 14);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const double x = kGap + static_cast<double>(i % columns) * (thumb_width + kGap);
        const double y = kGap + static_cast<double>(i / columns) * (cell_height + kCaption + kGap);
        cairo_surface_t* s = readable[i] ? cairo_image_surface_create_from_png(shots[i].c_str()) : nullptr;
        if (s && cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "contactsheet: cannot read %s; left out\n", shots[i].c_str());
            cairo_surface_destroy(s);
            s = nullptr;
        }
        if (s) {
            const double scale = thumb_width / std::max(1, cairo_image_surface_get_width(s));
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(s);
        }
        cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
        cairo_move_to(cr, x, y + cell_height + 18);
        cairo_show_text(cr, shots[i].stem().c_str());
    }
    cairo_destroy(cr);
    const cairo_status_t written = cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
    if (written != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("contactsheet: %zu pictures in %s\n", shots.size(), out.c_str());
    return 0;
}
