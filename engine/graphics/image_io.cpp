/*
 * Measures, decodes and encodes PNG and JPEG pictures, with Bitmap's premultiplied 0xAARRGGBB
 * words as the form in memory. The first bytes of a file, not its name, choose the format:
 * read_image_info() then parses just the header, while decode_image() hands the path or an open
 * file to the matching decoder. Sizes from either route pass the same limit before they are used.
 * The write functions own the file and buffers and call an encoder that reports failure as false
 * plus a message, which they log.
 */
#include "engine/graphics/image_io.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "engine/core/log.h"

namespace eng {

namespace {

// Pictures bigger than this are refused: a corrupt or hostile header must not make us
// allocate gigabytes. The largest art of the game is a few thousand pixels wide.
constexpr int kMaxSide = 16384;
// At 4 bytes a pixel this is 256 MiB for one picture. 16384 x 4096 just fits; 16384 x 16384 passes
// the side limit but is refused here.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

// The parameters are long long so that unsigned 32-bit header values do not turn negative and the
// product cannot overflow once both sides are within kMaxSide.
bool size_acceptable(long long w, long long h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels; }

// libjpeg's names for the byte order of our ARGB32 words in memory.
constexpr J_COLOR_SPACE kJpegArgb32 = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
// The X forms treat the fourth byte as padding, so the encoder ignores alpha.
constexpr J_COLOR_SPACE kJpegXrgb32 = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// unique_ptr does not call its deleter for null, so a failed fopen() never reaches fclose().
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
File open_file(const std::filesystem::path& path, const char* mode) { return File(std::fopen(path.c_str(), mode)); }

enum class Kind { unknown, png, jpeg };

// Each length test comes before its comparison because a short file fills just part of the
// caller's buffer.
Kind sniff(const unsigned char* b, std::size_t n) {
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 8 && std::memcmp(b, kPng, 8) == 0) return Kind::png;
    if (n >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff) return Kind::jpeg;
    return Kind::unknown;
}

// PNG and JPEG store numbers with the high byte first. Building them byte by byte works on any
// host order and alignment: 0x07 0x80 gives 1920.
std::uint32_t be16(const unsigned char* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
std::uint32_t be32(const unsigned char* p) { return (be16(p) << 16) | be16(p + 2); }

// Walks the JPEG marker segments up to the first start-of-frame, which holds the size.
std::optional<ImageInfo> jpeg_info(std::ifstream& in) {
    // Skips the two-byte start-of-image marker, which sniff() has already matched.
    in.seekg(2);
    for (;;) {
        int c = in.get();
        if (c != 0xff) return std::nullopt;
        while (c == 0xff) c = in.get();  // fill bytes
        if (c == EOF) return std::nullopt;
        const int marker = c;
        // These markers stand alone. Reading a length after one would take the next marker's bytes
        // for a size and lose the position in the file.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;  // no length
        if (marker == 0xd9 || marker == 0xda) return std::nullopt;          // end or scan before any frame
        unsigned char len_bytes[2];
        if (!in.read(reinterpret_cast<char*>(len_bytes), 2)) return std::nullopt;
        // The length counts its own two bytes, hence the minimum of 2 here and the skip of len - 2
        // below.
        const std::uint32_t len = be16(len_bytes);
        if (len < 2) return std::nullopt;
        // 0xc0 to 0xcf are frame headers apart from three: 0xc4 holds Huffman tables, 0xc8 is
        // reserved and 0xcc sets up arithmetic coding.
        const bool sof = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (sof) {
            unsigned char f[5];
            // The five bytes are the sample precision, then height, then width, so 08 04 38 07 80
            // is 1920 x 1080. With the two length bytes that makes the minimum of 7.
            if (len < 7 || !in.read(reinterpret_cast<char*>(f), 5)) return std::nullopt;
            ImageInfo info{static_cast<int>(be16(f + 3)), static_cast<int>(be16(f + 1))};
            if (!size_acceptable(info.width, info.height)) return std::nullopt;
            return info;
        }
        // A seek beyond the end need not fail by itself; the get() at the top of the loop then
        // returns EOF, which is not 0xff, and the walk ends.
        in.seekg(static_cast<std::streamoff>(len - 2), std::ios::cur);
        if (!in) return std::nullopt;
    }
}

std::optional<Bitmap> decode_png(const std::filesystem::path& path) {
    png_image img;
    // libpng's simplified API expects a zeroed struct with the version set before the first call.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        ENG_WARN("image", "cannot read PNG %s: %s", path.c_str(), img.message);
        return std::nullopt;
    }
    // Opening has read the header but no pixels, so the refusal comes before the bitmap is
    // allocated. From here on an early return has to free libpng's state.
    if (!size_acceptable(img.width, img.height)) {
        ENG_WARN("image", "PNG %s: size %ux%u refused", path.c_str(), img.width, img.height);
        png_image_free(&img);
        return std::nullopt;
    }
    // Straight-alpha pixels straight into the bitmap, in the byte order of its 0xAARRGGBB words,
    // then premultiplied in place (as Bitmap::pack rounds; opaque pixels are left alone).
    img.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    Bitmap out(static_cast<int>(img.width), static_cast<int>(img.height));
    // A row stride of 0 means tightly packed rows, which is how the bitmap is indexed throughout
    // this code. The null arguments are the background and the colour map, neither needed for this
    // format.
    if (!png_image_finish_read(&img, nullptr, out.data(), 0, nullptr)) {
        ENG_WARN("image", "corrupt PNG %s: %s", path.c_str(), img.message);
        png_image_free(&img);
        return std::nullopt;
    }
    std::uint32_t* px = out.data();
    for (std::size_t i = 0, n = static_cast<std::size_t>(out.width()) * static_cast<std::size_t>(out.height()); i < n; ++i) {
        const std::uint32_t p = px[i], a = p >> 24;
        if (a == 255) continue;
        // Adding 127 rounds to nearest: v = 200 at a = 128 gives 25727 / 255 = 100. Even v = 255
        // yields exactly a, so a channel never exceeds its alpha or spills into the next one.
        auto pm = [a](std::uint32_t v) { return (v * a + 127) / 255; };
        px[i] = a == 0 ? 0u : (a << 24) | (pm((p >> 16) & 0xff) << 16) | (pm((p >> 8) & 0xff) << 8) | pm(p & 0xff);
    }
    return out;
}

// ---- libjpeg: errors leave through longjmp, so the functions that call into it keep only
// plain locals; everything with a destructor belongs to the caller. ----

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to it, and on_jpeg_error() casts
    // that to the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return, and its default ends the process. The text is
// formatted before the jump because the landing code destroys the codec object.
void on_jpeg_error(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegError*>(c->err);
    c->err->format_message(c, e->message);
    std::longjmp(e->jump, 1);
}
void on_jpeg_message(j_common_ptr, int) {}  // corrupt-data warnings: the picture still decodes

// The defaults are filled in first, since jpeg_std_error() would overwrite the two handlers.
// Callers store the result in the codec struct before creating it, because creation can already
// report an error.
jpeg_error_mgr* error_manager(JpegError* e) {
    jpeg_std_error(&e->mgr);
    e->mgr.error_exit = on_jpeg_error;
    e->mgr.emit_message = on_jpeg_message;
    return &e->mgr;
}

bool jpeg_decode_into(std::FILE* f, Bitmap* out, JpegError* err) {
    jpeg_decompress_struct d;
    d.err = error_manager(err);
    // Set before the first libjpeg call that can fail; an error in any later call resumes here
    // with a nonzero value.
    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(&d);
        return false;
    }
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    if (!size_acceptable(d.image_width, d.image_height)) {
        // Uses the same buffer as library errors, so the caller logs both in one way.
        std::snprintf(err->message, sizeof err->message, "size %ux%u refused", d.image_width, d.image_height);
        jpeg_destroy_decompress(&d);
        return false;
    }
    // Has to be set between reading the header and starting to decompress. libjpeg cannot convert
    // CMYK files to this layout, so they end in the error path.
    d.out_color_space = kJpegArgb32;  // alpha filled with 0xff: already valid ARGB32
    jpeg_start_decompress(&d);
    out->resize(static_cast<int>(d.output_width), static_cast<int>(d.output_height));
    // jpeg_read_scanlines() advances output_scanline, so the row address is worked out afresh on
    // each pass.
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(out->data() + static_cast<std::size_t>(d.output_scanline) * d.output_width);
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return true;
}

bool jpeg_encode(std::FILE* f, const Bitmap* in, int quality, JpegError* err) {
    jpeg_compress_struct c;
    c.err = error_manager(err);
    if (setjmp(err->jump)) {
        jpeg_destroy_compress(&c);
        return false;
    }
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(in->width());
    c.image_height = static_cast<JDIMENSION>(in->height());
    c.input_components = 4;
    c.in_color_space = kJpegXrgb32;  // premultiplied colour = composed over black
    // Derives the file's colour space from in_color_space, so the input fields must be filled in
    // before this, and the quality set after it, or the defaults would replace it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // libjpeg's row type is not const, although the compressor just reads from it.
        JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(in->data() + static_cast<std::size_t>(c.next_scanline) * c.image_width));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return true;
}

// ---- libpng writing (the simplified API cannot choose the compression level) ----

void on_png_error(png_structp png, png_const_charp message) {
    // The error pointer is the message buffer that write_png() passes down; the 256 here must
    // match its size there.
    auto* buf = static_cast<char*>(png_get_error_ptr(png));
    std::snprintf(buf, 256, "%s", message);
    png_longjmp(png, 1);
}
void on_png_warning(png_structp, png_const_charp) {}

// One picture row as PNG bytes: straight RGBA, or RGB as composed over black (a premultiplied
// colour is the colour over black).
void png_row(const std::uint32_t* src, int w, bool alpha, unsigned char* dst) {
    for (int x = 0; x < w; ++x) {
        const std::uint32_t p = src[x];
        if (alpha) {
            const Color4 c = Bitmap::unpack(p);
            *dst++ = c.r, *dst++ = c.g, *dst++ = c.b, *dst++ = c.a;
        } else {
            *dst++ = static_cast<unsigned char>(p >> 16), *dst++ = static_cast<unsigned char>(p >> 8),
            *dst++ = static_cast<unsigned char>(p);
        }
    }
}

// Rows are converted one at a time into `row` (no copy of the whole picture).
bool png_encode(std::FILE* f, const Bitmap& bitmap, bool alpha, std::vector<unsigned char>& row, char* message) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, message, on_png_error, on_png_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // From here a libpng error lands in this branch. Neither `png` nor `info` changes after the
    // setjmp, so both still hold their values when the jump arrives.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const int w = bitmap.width(), h = bitmap.height();
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Screens and captures are large pictures of flat colour: the fastest level without row
    // filters is quicker than any filtered level and compresses them smaller (the long runs of
    // one colour are what deflate finds; a filter turns edges into noise).
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        png_row(bitmap.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w), w, alpha, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<ImageInfo> read_image_info(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // A file shorter than the buffer sets the stream's fail bit, but gcount() still tells how many
    // bytes are valid.
    const auto n = static_cast<std::size_t>(in.gcount());
    switch (sniff(head, n)) {
        case Kind::png: {
            // The 24 bytes are the 8-byte signature, a 4-byte chunk length, the name at 12, the
            // width at 16 and the height at 20.
            if (n < 24 || std::memcmp(head + 12, "IHDR", 4) != 0) return std::nullopt;
            // Dropping the top bit keeps the cast to int from going negative; zero or oversized
            // values are refused by the next check.
            ImageInfo info{static_cast<int>(be32(head + 16) & 0x7fffffff), static_cast<int>(be32(head + 20) & 0x7fffffff)};
            if (!size_acceptable(info.width, info.height)) return std::nullopt;
            return info;
        }
        case Kind::jpeg:
            // A JPEG under 24 bytes has left the end and fail bits set, and with the fail bit set
            // the seek in jpeg_info() would do nothing.
            in.clear();
            return jpeg_info(in);
        case Kind::unknown:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Bitmap> decode_image(const std::filesystem::path& path) {
    unsigned char head[8] = {};
    std::size_t n = 0;
    {
        // The inner scope closes this handle before a decoder opens the path again from its start.
        File f = open_file(path, "rb");
        if (!f) {
            ENG_WARN("image", "cannot open %s", path.c_str());
            return std::nullopt;
        }
        n = std::fread(head, 1, sizeof head, f.get());
    }
    switch (sniff(head, n)) {
        case Kind::png:
            return decode_png(path);
        case Kind::jpeg: {
            File f = open_file(path, "rb");
            // Bitmap, error record and file live here rather than in the decoder, so a longjmp
            // inside it skips none of their destructors.
            Bitmap out;
            auto err = std::make_unique<JpegError>();
            if (!f || !jpeg_decode_into(f.get(), &out, err.get())) {
                ENG_WARN("image", "corrupt JPEG %s: %s", path.c_str(), f ? err->message : "cannot open");
                return std::nullopt;
            }
            return out;
        }
        case Kind::unknown:
            break;
    }
    ENG_WARN("image", "%s is neither PNG nor JPEG", path.c_str());
    return std::nullopt;
}

bool write_png(const Bitmap& bitmap, const std::filesystem::path& path, bool with_alpha) {
    // Tested before the file is opened, since opening for writing would create it or empty an
    // existing one.
    if (bitmap.empty()) {
        ENG_WARN("image", "not writing %s: empty picture", path.c_str());
        return false;
    }
    File f = open_file(path, "wb");
    if (!f) {
        ENG_WARN("image", "cannot write %s", path.c_str());
        return false;
    }
    // Must hold exactly what png_row() writes: a width of 100 needs 400 bytes with alpha and 300
    // without.
    std::vector<unsigned char> row(static_cast<std::size_t>(bitmap.width()) * (with_alpha ? 4 : 3));
    // This text stands if a libpng struct cannot be allocated and no error handler has replaced
    // it.
    char message[256] = "out of memory";
    // The flush pushes out what stdio still buffers, so a full disk shows up here; the result of
    // the later fclose() is dropped.
    if (!png_encode(f.get(), bitmap, with_alpha, row, message) || std::fflush(f.get()) != 0) {
        ENG_WARN("image", "writing PNG %s failed: %s", path.c_str(), message);
        return false;
    }
    return true;
}

bool write_jpeg(const Bitmap& bitmap, const std::filesystem::path& path, int quality) {
    if (bitmap.empty()) {
        ENG_WARN("image", "not writing %s: empty picture", path.c_str());
        return false;
    }
    File f = open_file(path, "wb");
    if (!f) {
        ENG_WARN("image", "cannot write %s", path.c_str());
        return false;
    }
    auto err = std::make_unique<JpegError>();
    // The clamp keeps quality in libjpeg's range: 0 becomes 1 and 150 becomes 100.
    if (!jpeg_encode(f.get(), &bitmap, std::clamp(quality, 1, 100), err.get()) || std::fflush(f.get()) != 0) {
        ENG_WARN("image", "writing JPEG %s failed: %s", path.c_str(), err->message);
        return false;
    }
    return true;
}

}  // namespace eng
