#pragma once
// UTF-8 for text the engine lays out or reads from data files.
#include <string>
#include <string_view>

namespace eng {

// Splits UTF-8 into code points. A byte that starts no valid sequence (stray continuation,
// truncated, overlong or surrogate form) becomes U+FFFD and decoding goes on with the next
// byte, so bad text never stops a label.
[[nodiscard]] std::u32string decode_utf8(std::string_view utf8);

// Code points back to UTF-8 (the edit box keeps text as code points while it cuts and edits).
[[nodiscard]] std::string encode_utf8(std::u32string_view text);

// Appends the UTF-8 form of a code point (U+FFFD for one beyond U+10FFFF or a surrogate).
void append_utf8(std::string& out, char32_t code_point);

}  // namespace eng
