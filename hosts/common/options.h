#pragma once
// The command-line options both hosts share (--device, --data, --assets, --seed, --time).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/common/session.h"

namespace hosts {

// Takes the shared option at argv[i] (and its value, advancing i) into `options`.
// Returns false when argv[i] is not a shared option; sets `error` when it is one with a bad
// or missing value.
[[nodiscard]] bool take_session_option(int argc, char** argv, int& i, SessionOptions& options, std::string& error);

// The value after argv[i], advancing i; nothing when it is missing.
[[nodiscard]] std::optional<std::string_view> option_value(int argc, char** argv, int& i);

[[nodiscard]] std::optional<std::uint32_t> parse_u32(std::string_view text);

// The usage lines of the shared options.
extern const char* const kSessionOptionsHelp;

// The art pack this build made, searched first unless --assets says otherwise.
[[nodiscard]] std::filesystem::path default_assets_dir();

}  // namespace hosts
