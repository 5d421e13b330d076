/*
 * Opens font files with FreeType, keeps one FontFace per path and answers glyph metrics scaled
 * from font units. find() turns a name into a path for load(), which looks in the cache first and
 * starts FreeType when a path is new. The cache shares ownership, so a face stays alive after its
 * last label is gone.
 */
#include "engine/graphics/font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/file_system.h"

namespace eng {

namespace {

FT_Library library() {
    // One library for the process; never freed, like the faces it owns.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            ENG_WARN("font", "FreeType failed to start; no label will draw");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

std::map<std::filesystem::path, std::shared_ptr<FontFace>>& faces() {
    // Allocated and never deleted, so no FontFace destructor runs during static destruction at
    // exit.
    static auto* cache = new std::map<std::filesystem::path, std::shared_ptr<FontFace>>();
    return *cache;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::load(const std::filesystem::path& path) {
    auto& cache = faces();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    FT_Library lib = library();
    if (!lib) return nullptr;
    FT_Face face = nullptr;
    // A bitmap-only font opens without error but has no outlines to scale, so it is refused as
    // well; its face is already open then and must be released. Failures are not cached, so a
    // later call tries the file again.
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0 || !(face->face_flags & FT_FACE_FLAG_SCALABLE)) {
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

FontFace::FontFace(FT_Face face, std::filesystem::path path) : face_(face), path_(std::move(path)) {
    units_per_em_ = face_->units_per_EM > 0 ? static_cast<float>(face_->units_per_EM) : 1000.0f;
    cairo_face_ = cairo_ft_font_face_create_for_ft_face(face_, FT_LOAD_NO_HINTING);
}

FontFace::~FontFace() {
    // The Cairo face was made from the FreeType face, so its reference is dropped first.
    if (cairo_face_) cairo_font_face_destroy(cairo_face_);
    FT_Done_Face(face_);
}

unsigned long FontFace::glyph_index(char32_t code_point) const { return FT_Get_Char_Index(face_, code_point); }

float FontFace::advance(unsigned long glyph, float size) const {
    // FT_LOAD_NO_SCALE leaves the advance in font units, so no size has to be set on the face: 600
    // units at 1000 per em and size 20 give 12.
    if (FT_Load_Glyph(face_, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return 0;
    return static_cast<float>(face_->glyph->advance.x) * size / units_per_em_;
}

float FontFace::ascent(float size) const { return static_cast<float>(face_->ascender) * size / units_per_em_; }

// FreeType's descender is normally negative, below the baseline; the sign is turned to give a
// positive distance.
float FontFace::descent(float size) const { return static_cast<float>(-face_->descender) * size / units_per_em_; }

}  // namespace eng
