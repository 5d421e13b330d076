#pragma once
// A reader for XML property lists (particle emitters). Understood elements: plist, dict, key,
// array, string, real, integer, true, false, date and data (both kept as text). Values are
// given as JsonValue trees: dict -> object, array -> array, real/integer -> number.
// A malformed file yields nothing plus an error text; it never throws.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/graphics/json.h"

namespace eng {

[[nodiscard]] std::optional<JsonValue> parse_plist(std::string_view xml, std::string* error = nullptr);

// Reads a whole file (binary-safe); nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> read_text_file(const std::filesystem::path& path);
// Reads a data file found by plain name on the current engine's search path; nothing when there
// is no engine or file system, or the name is refused, missing or unreadable.
[[nodiscard]] std::optional<std::string> read_asset_text(const std::string& name);

}  // namespace eng
