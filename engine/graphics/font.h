#pragma once
// Font files loaded through FreeType, shared by every label of a process.
//
// Metrics are read unhinted in font units and scaled linearly by the point size, so a text's
// extent is proportional to its size and the same on every machine for the same font file.
// One point is one content-space unit. Faces are kept for the life of the process (a handful of
// files), so Cairo font faces and HarfBuzz fonts made from them never outlive their FreeType
// face, and raw pointers to a face stay valid. Colour fonts made of bitmaps (emoji) load too;
// Cairo scales their pictures to the point size.
// Not thread-safe: labels are laid out and drawn on the engine thread.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/graphics/utf8.h"  // decode_utf8 / encode_utf8, for callers handling text
#include <string_view>

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

namespace eng {

class FontFace {
public:
    // The face of a font file, loaded once per path; nullptr (with a log line) when the file is
    // no font FreeType can read.
    [[nodiscard]] static std::shared_ptr<FontFace> load(const std::filesystem::path& path);
    // Resolves a plain file name through the current engine's FileSystem, then load(); nullptr
    // when there is no engine or file system, or the name is missing (no log line: callers say
    // what they were doing).
    [[nodiscard]] static std::shared_ptr<FontFace> find(const std::string& file_name);

    FontFace(FT_Face face, std::filesystem::path path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // Glyph index of a code point (0 = the font's missing-glyph box).
    [[nodiscard]] unsigned long glyph_index(char32_t code_point) const;
    // Whether the font has a glyph of its own for the code point.
    [[nodiscard]] bool has_glyph(char32_t code_point) const;
    // Horizontal advance of a glyph at `size` points.
    [[nodiscard]] float advance(unsigned long glyph, float size) const;
    // Distance from the baseline to the top / bottom (positive) of a line at `size`.
    [[nodiscard]] float ascent(float size) const;
    [[nodiscard]] float descent(float size) const;
    [[nodiscard]] float line_height(float size) const { return ascent(size) + descent(size); }
    [[nodiscard]] float units_per_em() const { return units_per_em_; }
    // The file's style says bold.
    [[nodiscard]] bool bold() const;
    // Glyphs are coloured pictures: drawn as they are, never outlined or filled with a colour.
    [[nodiscard]] bool colour() const;
    [[nodiscard]] cairo_font_face_t* cairo_face() const { return cairo_face_; }
    // For shaping; its scale is one unit per font unit (unhinted, size-independent).
    [[nodiscard]] hb_font_t* hb_font() const { return hb_font_; }

private:
    FT_Face face_;
    std::filesystem::path path_;
    cairo_font_face_t* cairo_face_ = nullptr;
    hb_font_t* hb_font_ = nullptr;
    float units_per_em_ = 1000;
};

}  // namespace eng
