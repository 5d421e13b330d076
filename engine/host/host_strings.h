#pragma once
// Text crossing the host boundary. The Java side speaks UTF-16; converting through UTF-16
// (rather than the JVM's modified UTF-8) keeps supplementary characters and NULs intact.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// Strings from the host longer than this (in UTF-16 units or UTF-8 bytes) are refused:
// no key, path or alert id comes near it, so such a string is garbage.
inline constexpr std::size_t max_host_string = 4096;

// Invalid sequences (bad UTF-8 bytes, lone surrogates) become U+FFFD; `replaced` tells
// whether any did.
[[nodiscard]] std::u16string utf8_to_utf16(std::string_view text, bool* replaced = nullptr);
[[nodiscard]] std::string utf16_to_utf8(std::u16string_view text, bool* replaced = nullptr);

}  // namespace eng
