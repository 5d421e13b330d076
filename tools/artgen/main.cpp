// Writes the placeholder art pack: one picture per manifest entry, drawn as its look word says
// (a character layer's silhouette, a button with its word or icon, a panel, a backdrop, a
// flag...; tools/artgen/kinds.h), plus verbatim copies of the given data files (fonts, particle files, skeletons).
//
//   artgen --manifest FILE [--manifest FILE]... --out DIR [--font FILE] [--copy SRC[=NAME]]...
//
// Several manifests are read in the order given, as one (a later line for a name wins).
//
// Incremental: DIR/.artgen-index records what each picture was made from; a picture is redrawn
// only when its manifest line changed, the drawing code changed (kStyle) or the file is gone.
// Copies are rewritten only when their content differs. Exit status 1 on a refused manifest line
// or an I/O failure, so a broken manifest fails the build instead of leaving art out.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/artgen/manifest.h"
#include "tools/artgen/kinds.h"
#include "tools/artgen/shapes.h"

namespace fs = std::filesystem;

namespace {

// Bump when the look of the pictures changes, so existing files are redrawn.
constexpr const char* kStyle = "artgen-style-3";
// Bump when a silhouette's or a kind's drawing changes, so those pictures are redrawn.
constexpr const char* kShapeStyle = "shapes-3";
constexpr const char* kKindStyle = "kinds-3";

std::string read_file(const fs::path& p, bool& ok) {
    std::ifstream in(p, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream s;
    if (ok) s << in.rdbuf();
    return std::move(s).str();
}

std::string signature(const artgen::ManifestImage& img) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d %d %02x%02x%02x%02x", img.width, img.height, img.r, img.g, img.b, img.a);
    // The look also depends on the shape or kind, the item index and the drawing code.
    return img.shape.empty() ? std::string(buf) + " " + img.kind + ":" + img.arg + " " + std::to_string(img.index) +
                                   " " + kKindStyle
                             : std::string(buf) + " " + img.shape + "@" + std::to_string(img.shape_dx) + "," +
                                   std::to_string(img.shape_dy) + " " + std::to_string(img.index) + " " + kShapeStyle;
}

class Painter {
public:
    explicit Painter(const std::string& font_path) {
        if (font_path.empty() || FT_Init_FreeType(&lib_) != 0) return;
        if (FT_New_Face(lib_, font_path.c_str(), 0, &face_) != 0) {
            face_ = nullptr;
            return;
        }
        cairo_face_ = cairo_ft_font_face_create_for_ft_face(face_, 0);
    }
    ~Painter() {
        if (cairo_face_) cairo_font_face_destroy(cairo_face_);
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }

    // The picture's silhouette or kind on a transparent ARGB32 surface (a JPEG's backdrop
    // fills it).
    cairo_surface_t* paint(const artgen::ManifestImage& img) const {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
        cairo_t* cr = cairo_create(s);
        if (!img.shape.empty()) artgen::ShapePainter(cr, img).paint();
        else artgen::KindPainter(cr, img, cairo_face_).paint();
        cairo_destroy(cr);
        cairo_surface_flush(s);
        return s;
    }

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
    cairo_font_face_t* cairo_face_ = nullptr;
};

// Rows of unpremultiplied RGB(A) bytes from a Cairo ARGB32 surface.
std::vector<unsigned char> rows_of(cairo_surface_t* s, bool alpha) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int ch = alpha ? 4 : 3;
    std::vector<unsigned char> out(static_cast<std::size_t>(w) * h * ch);
    for (int y = 0; y < h; ++y) {
        const auto* px = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        unsigned char* o = out.data() + static_cast<std::size_t>(y) * w * ch;
        for (int x = 0; x < w; ++x, o += ch) {
            const std::uint32_t p = px[x];
            const unsigned a = p >> 24;
            auto un = [a](unsigned c) { return static_cast<unsigned char>(a ? std::min(255u, (c * 255 + a / 2) / a) : 0); };
            o[0] = un((p >> 16) & 0xFF);
            o[1] = un((p >> 8) & 0xFF);
            o[2] = un(p & 0xFF);
            if (alpha) o[3] = static_cast<unsigned char>(a);
        }
    }
    return out;
}

// libpng reports errors by longjmp: keep the jump target in a frame of its own, whose locals
// are not changed after setjmp.
bool encode_png(png_structp png, png_infop info, FILE* f, int w, int h, bool alpha, const unsigned char* pixels) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);  // flat colour packs well even at the fastest level
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_write_info(png, info);
    const std::size_t row = static_cast<std::size_t>(w) * (alpha ? 4 : 3);
    for (int y = 0; y < h; ++y) png_write_row(png, pixels + row * static_cast<std::size_t>(y));
    png_write_end(png, nullptr);
    return true;
}

bool write_png(const fs::path& path, cairo_surface_t* s, bool alpha) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const auto pixels = rows_of(s, alpha);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = png && info && encode_png(png, info, f, w, h, alpha, pixels.data());
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 && ok;
}

bool write_jpeg(const fs::path& path, cairo_surface_t* s) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    auto pixels = rows_of(s, false);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);  // the default handler exits on a fatal error: fine for a build tool
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 80, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = pixels.data() + static_cast<std::size_t>(cinfo.next_scanline) * w * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0;
}

// Kinds that cover every pixel of their picture are written without alpha when opaque.
bool opaque(const artgen::ManifestImage& img) {
    return img.a == 255 && img.shape.empty() &&
           (img.kind == "backdrop" || img.kind == "flag" || img.kind == "dim" || img.kind == "door");
}

bool copy_if_changed(const fs::path& src, const fs::path& dst) {
    bool ok_src = false, ok_dst = false;
    const std::string data = read_file(src, ok_src);
    if (!ok_src) {
        std::cerr << "artgen: cannot read " << src << "\n";
        return false;
    }
    if (read_file(dst, ok_dst) == data && ok_dst) return true;
    std::ofstream out(dst, std::ios::binary | std::ios::trunc);
    out << data;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> manifest_paths;
    fs::path out_dir;
    std::string font;
    std::vector<std::pair<fs::path, std::string>> copies;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i], val = argv[i + 1];
        if (opt == "--manifest") manifest_paths.emplace_back(val);
        else if (opt == "--out") out_dir = val;
        else if (opt == "--font") font = val;
        else if (opt == "--copy") {
            const auto eq = val.find('=');
            fs::path src = val.substr(0, eq);
            copies.emplace_back(src, eq == std::string::npos ? src.filename().string() : val.substr(eq + 1));
        } else {
            std::cerr << "artgen: unknown option " << opt << "\n";
            return 2;
        }
    }
    if (manifest_paths.empty() || out_dir.empty()) {
        std::cerr << "usage: artgen --manifest FILE [--manifest FILE]... --out DIR [--font FILE] [--copy SRC[=NAME]]...\n";
        return 2;
    }
    artgen::Manifest manifest;
    for (const fs::path& path : manifest_paths) {
        bool ok = false;
        const std::string text = read_file(path, ok);
        if (!ok) {
            std::cerr << "artgen: cannot read " << path << "\n";
            return 1;
        }
        artgen::merge_manifest(manifest, artgen::parse_manifest(text), path.string());
    }
    for (const auto& w : manifest.warnings) std::cerr << "warning: " << w << "\n";
    for (const auto& e : manifest.errors) std::cerr << "error: " << e << "\n";
    std::error_code ec;
    fs::create_directories(out_dir, ec);

    // What each existing picture was made from.
    const fs::path index_path = out_dir / ".artgen-index";
    std::map<std::string, std::string> made;
    {
        bool have = false;
        std::istringstream index(read_file(index_path, have));
        std::string style;
        if (have && std::getline(index, style) && style == kStyle) {
            for (std::string line; std::getline(index, line);) {
                const auto tab = line.find('\t');
                if (tab != std::string::npos) made[line.substr(0, tab)] = line.substr(tab + 1);
            }
        }
    }

    // Pictures to (re)draw, shared out among threads (each with its own FreeType face).
    std::vector<const artgen::ManifestImage*> todo;
    std::ostringstream index;
    index << kStyle << "\n";
    for (const auto& img : manifest.images) {
        const std::string sig = signature(img);
        auto it = made.find(img.name);
        if (it == made.end() || it->second != sig || !fs::exists(out_dir / img.name)) todo.push_back(&img);
        index << img.name << "\t" << sig << "\n";
    }
    std::atomic<std::size_t> next{0};
    std::atomic<int> failures{0};
    auto work = [&] {
        const Painter painter(font);
        for (std::size_t i = next++; i < todo.size(); i = next++) {
            const artgen::ManifestImage& img = *todo[i];
            const fs::path path = out_dir / img.name;
            cairo_surface_t* s = painter.paint(img);
            const bool written = img.jpeg() ? write_jpeg(path, s) : write_png(path, s, !opaque(img));
            cairo_surface_destroy(s);
            if (!written) {
                std::cerr << "artgen: cannot write " << path.string() + "\n";
                ++failures;
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads && t * 16 < todo.size(); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    const int drawn = static_cast<int>(todo.size()) - failures;
    for (const auto& [src, name] : copies)
        if (!copy_if_changed(src, out_dir / name)) ++failures;
    // A picture that failed is left out of the index, so the next run tries it again.
    std::ofstream(index_path, std::ios::trunc) << (failures == 0 ? index.str() : std::string());
    std::cout << "artgen: " << manifest.images.size() << " pictures (" << drawn << " drawn), " << copies.size()
              << " files copied\n";
    return manifest.errors.empty() && failures == 0 ? 0 : 1;
}
