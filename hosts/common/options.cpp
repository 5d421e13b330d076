/*
 * Turns a host's command line into session options shared by the hosts, plus options the host
 * describes itself. Each argument is offered to the shared set first and then looked up in the
 * host's own list; a value is consumed by advancing the common index. Parsing stops at the first
 * error, which comes back as text, while an empty result means success or a request for help.
 * Options taken before the stop keep their effect.
 */
#include "hosts/common/options.h"

#include <charconv>

namespace hosts {

const char* const kSessionOptionsHelp =
    "  --device WxH        device frame in pixels (default 1080x2340)\n"
    "  --data DIR          data folder: the store and the pictures; the gallery goes beside it\n"
    "  --assets DIR        searched for asset files before the art pack (repeatable)\n"
    "  --seed N            seed of every random source\n"
    "  --time \"YYYY-MM-DD HH:MM:SS\"  the local time the game sees at the start\n"
    "  --banner below|overlay  the simulated banner in a strip below the frame (default; the\n"
    "                      picture grows by it) or over the frame's bottom, as on a phone\n";

std::filesystem::path default_assets_dir() { return DRESSUP_ART_PACK_DIR; }

namespace {

// The value after argv[i], advancing i; nothing when it is missing.
std::optional<std::string_view> option_value(int argc, char** argv, int& i) {
    // The next argument is taken whatever it looks like: "--data --help" names a folder "--help"
    // and shows no help.
    if (i + 1 >= argc) return std::nullopt;
    return std::string_view(argv[++i]);
}

}  // namespace

std::optional<std::uint32_t> parse_u32(std::string_view text) {
    std::uint32_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be digits in range: "12x" stops at the x, "-1" and an empty text do not
    // parse, and 4294967296 overflows, so all four give nothing.
    if (ec != std::errc{} || p != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

namespace {

// Takes the shared option at argv[i] (and its value, advancing i) into `options`. False when
// argv[i] is none of them; `error` is set for one with a bad or missing value.
bool take_session_option(int argc, char** argv, int& i, SessionOptions& options, std::string& error) {
    // The result says whether the name was recognised, not whether the value was good, so the
    // caller must look at error after true. A bad value leaves the option as it was; a repeated
    // option overwrites the earlier value, except --assets, which collects folders in order.
    const std::string_view name = argv[i];
    if (name != "--device" && name != "--data" && name != "--assets" && name != "--seed" && name != "--time" &&
        name != "--banner")
        return false;
    const auto value = option_value(argc, argv, i);
    if (!value) {
        error = std::string(name) + " needs a value";
        return true;
    }
    if (name == "--device") {
        if (auto d = parse_device(*value)) options.device = *d;
        else error = "--device takes WIDTHxHEIGHT in pixels, such as 1080x2340";
    } else if (name == "--data") {
        options.data_dir = std::string(*value);
    } else if (name == "--assets") {
        options.assets.emplace_back(std::string(*value));
    } else if (name == "--banner") {
        if (*value == "below") options.banner = BannerPlace::below;
        else if (*value == "overlay") options.banner = BannerPlace::overlay;
        else error = "--banner takes below or overlay";
    } else if (name == "--seed") {
        if (auto s = parse_u32(*value)) options.seed = *s;
        else error = "--seed takes a whole number from 0 to 4294967295";
    } else if (auto t = eng::parse_local_time(*value)) {
        options.time = *t;
    } else {
        error = "--time takes \"YYYY-MM-DD HH:MM:SS\"";
    }
    return true;
}

}  // namespace

std::optional<std::string> parse_command_line(int argc, char** argv, SessionOptions& options,
                                              const std::vector<OwnOption>& own, bool& help) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        std::string error;
        // Shared names win: an own option with one of these names would never be reached.
        if (take_session_option(argc, argv, i, options, error)) {
            if (!error.empty()) return error;
            continue;
        }
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Later arguments are not looked at, but an error in an earlier one has already been
            // returned. The caller has to test help, since the result is empty as on success.
            help = true;
            return std::nullopt;
        }
        const OwnOption* found = nullptr;
        // The search runs to the end of the list, so of two entries with the same name the last is
        // used.
        for (const OwnOption& o : own)
            if (o.name == arg) found = &o;
        if (!found) return (arg.starts_with("-") ? "unknown option " : "unknown argument ") + std::string(arg);
        std::string_view value;
        if (found->takes_value) {
            const auto v = option_value(argc, argv, i);
            if (!v) return std::string(arg) + " needs a value";
            value = *v;
        }
        // An option without a value is called with an empty text; whatever message take returns
        // ends the parsing.
        if (auto bad = found->take(value)) return bad;
    }
    return std::nullopt;
}

}  // namespace hosts
