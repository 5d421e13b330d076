/*
 * Turns a font file into one FreeType face plus the Cairo face and HarfBuzz font built on it, and
 * answers metric questions from that face. A name goes through find() to a path and then load(),
 * which consults a process-wide map before opening anything. The constructor fixes the em size
 * that later scales advances, ascent and descent alike.
 */
#include "engine/graphics/font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/file_system.h"

namespace eng {

namespace {

FT_Library library() {
    // One library for the process; never freed, like the faces it owns.
    static FT_Library lib = [] {
        // A failed start is remembered too: the null stays in the static, so it is logged once and
        // not tried again.
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            ENG_WARN("font", "FreeType failed to start; no label will draw");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// Allocated and never deleted, so no cached face is destroyed during static teardown at exit.
std::map<std::filesystem::path, std::shared_ptr<FontFace>>& faces() {
    static auto* cache = new std::map<std::filesystem::path, std::shared_ptr<FontFace>>();
    return *cache;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::load(const std::filesystem::path& path) {
    auto& cache = faces();
    // Keyed by the path as spelled. Failures are not stored, so an unreadable file is opened and
    // logged again on each call.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    FT_Library lib = library();
    if (!lib) return nullptr;
    FT_Face face = nullptr;
    // Accepts outline fonts, or colour fonts with fixed bitmap sizes; a plain one-colour bitmap
    // font is refused.
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0 ||
        !(FT_IS_SCALABLE(face) || (FT_HAS_COLOR(face) && FT_HAS_FIXED_SIZES(face)))) {
        if (face) FT_Done_Face(face);
        ENG_WARN("font", "cannot read font file %s", path.c_str());
        return nullptr;
    }
    auto font = std::make_shared<FontFace>(face, path);
    cache.emplace(path, font);
    return font;
}

std::shared_ptr<FontFace> FontFace::find(const std::string& file_name) {
    Engine* engine = Engine::current();
    if (!engine || !engine->services().files) return nullptr;
    auto path = engine->services().files->resolve(file_name);
    if (!path) return nullptr;
    return load(*path);
}

// Takes ownership of the face, which the destructor releases.
FontFace::FontFace(FT_Face face, std::filesystem::path path) : face_(face), path_(std::move(path)) {
    // The fallback keeps the metric divisions away from zero.
    units_per_em_ = face_->units_per_EM > 0 ? static_cast<float>(face_->units_per_EM) : 1000.0f;
    cairo_face_ = cairo_ft_font_face_create_for_ft_face(face_, FT_LOAD_NO_HINTING | (colour() ? FT_LOAD_COLOR : 0));
    // HarfBuzz reads the tables through FreeType and measures in font units itself, so its
    // advances are the unhinted ones advance() reads.
    hb_face_t* hb_face = hb_ft_face_create_referenced(face_);
    // The font holds its own reference to the HarfBuzz face, so the local one can be dropped.
    hb_font_ = hb_font_create(hb_face);
    hb_face_destroy(hb_face);
    hb_font_set_scale(hb_font_, static_cast<int>(units_per_em_), static_cast<int>(units_per_em_));
}

// Users of the FreeType face go first, the face last.
FontFace::~FontFace() {
    if (hb_font_) hb_font_destroy(hb_font_);
    if (cairo_face_) cairo_font_face_destroy(cairo_face_);
    FT_Done_Face(face_);
}

unsigned long FontFace::glyph_index(char32_t code_point) const { return FT_Get_Char_Index(face_, code_point); }

bool FontFace::has_glyph(char32_t code_point) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(hb_font_, code_point, &glyph) && glyph != 0;
}

bool FontFace::bold() const { return (face_->style_flags & FT_STYLE_FLAG_BOLD) != 0; }

bool FontFace::colour() const { return FT_HAS_COLOR(face_); }

// An advance of 600 units in a 1000-unit em at size 20 gives 12. A glyph that fails to load counts
// as zero wide.
float FontFace::advance(unsigned long glyph, float size) const {
    if (FT_Load_Glyph(face_, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return 0;
    return static_cast<float>(face_->glyph->advance.x) * size / units_per_em_;
}

float FontFace::ascent(float size) const { return static_cast<float>(face_->ascender) * size / units_per_em_; }

// FreeType's descender is normally negative below the baseline, hence the sign change: -200 of
// 1000 at size 20 gives 4.
float FontFace::descent(float size) const { return static_cast<float>(-face_->descender) * size / units_per_em_; }

}  // namespace eng
