#pragma once
// The command line of the hosts: the options both share (--device, --data, --assets, --seed,
// --time) and a small table-driven reader for the options of each.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/session.h"

namespace hosts {

// One option of a host's own: a flag, or an option with a value that `take` checks and keeps
// (an error text when the value is bad).
struct OwnOption {
    std::string_view name;
    bool takes_value = true;
    std::function<std::optional<std::string>(std::string_view value)> take;
};

// Reads the whole command line: the shared options into `options`, the host's own through
// `own`. The first problem as text; `help` is set for --help / -h.
[[nodiscard]] std::optional<std::string> parse_command_line(int argc, char** argv, SessionOptions& options,
                                                            const std::vector<OwnOption>& own, bool& help);

// A whole number from 0 to 4294967295, nothing else.
[[nodiscard]] std::optional<std::uint32_t> parse_u32(std::string_view text);

// The usage lines of the shared options.
extern const char* const kSessionOptionsHelp;

// The art pack this build made, searched first unless --assets says otherwise.
[[nodiscard]] std::filesystem::path default_assets_dir();

}  // namespace hosts
