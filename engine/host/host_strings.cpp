/*
 * Converts host text between UTF-8 and UTF-16, passing each character through a single code point.
 * The local decoder and encoder do the UTF-8 side, while the two public functions split and join
 * surrogate pairs. Bad input never stops a conversion: it is replaced, and a flag gathered over
 * the whole string is handed back at the end.
 */
#include "engine/host/host_strings.h"

namespace eng {
namespace {

constexpr char32_t replacement = 0xFFFD;

// Expects a valid code point and checks nothing itself; utf16_to_utf8 has already replaced lone
// surrogates, and a joined pair cannot exceed U+10FFFF.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one code point at text[i], advancing i; nothing valid gives U+FFFD and one byte.
char32_t decode_utf8(std::string_view text, std::size_t& i, bool& bad) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Tested before any continuation byte is read, so a sequence cut off at the end never reads
    // past the text.
    if (length == 0 || i + length > text.size()) {
        ++i;
        bad = true;
        return replacement;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Skips only the lead, so the byte that broke the sequence is decoded afresh: C3 41
            // gives U+FFFD, then "A".
            ++i;
            bad = true;
            return replacement;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        bad = true;
        return replacement;
    }
    i += length;
    return c;
}

}  // namespace

std::u16string utf8_to_utf16(std::string_view text, bool* replaced) {
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    bool bad = false;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = decode_utf8(text, i, bad);
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    if (replaced) *replaced = bad;
    return out;
}

std::string utf16_to_utf8(std::u16string_view text, bool* replaced) {
    std::string out;
    out.reserve(text.size());
    bool bad = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // The low half is already used; without this step it would be seen again as a lone
            // surrogate.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = replacement;
            bad = true;
        }
        append_utf8(out, c);
    }
    // Written even when nothing was replaced, so the caller's flag needs no initial value.
    if (replaced) *replaced = bad;
    return out;
}

}  // namespace eng
