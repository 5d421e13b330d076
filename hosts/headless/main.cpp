// dressup-headless: the game without a window, on the virtual clock, driven by a script or by
// the random-input soak. Exit status: 0 done, 1 an invariant broke in the soak, 2 a bad
// command line, script line or script command.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/services/local_clock.h"
#include "game/shell/game_app.h"
#include "hosts/common/options.h"
#include "hosts/common/session.h"
#include "hosts/headless/monkey.h"
#include "hosts/headless/runner.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: dressup-headless [options] [--script FILE | --monkey SEED --events N]\n"
    "  --script FILE       run the commands in FILE (default: standard input; '-' too)\n"
    "  --shots DIR         where the relative files a script writes go (default: .)\n"
    "  --monkey SEED       random-input soak with that seed instead of a script\n"
    "  --events N          events of the soak (default 1000)\n"
    "  --verbose           the soak only: print every event and the simulated host's lines\n"
    "                      (a script always prints them; --verbose adds nothing there)\n";

// Used when the options leave the time or the seed unset, so two such runs start from the same
// clock reading and the same seed.
constexpr const char* kDefaultTime = "2026-01-15 12:00:00";
constexpr std::uint32_t kDefaultSeed = 1;

// Returns the exit status 2 so that main can leave with one return statement. It also serves
// failures met after parsing, such as an unreadable script file.
int usage_error(const std::string& message) {
    std::fprintf(stderr, "dressup-headless: %s\n%s%s", message.c_str(), kUsage, hosts::kSessionOptionsHelp);
    return 2;
}

// A data folder of its own for a run that names none, removed at the end: a headless run
// never touches the player's real progress.
class TempData {
public:
    // mkdtemp writes the final name over the X's in place, hence the writable string. root_ is set
    // only on success, so an empty root_ marks the failure.
    TempData() {
        std::string pattern = (fs::temp_directory_path() / "dressup-headless-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root_ = pattern;
    }
    // The error_code overload keeps remove_all from throwing out of a destructor; an empty root_
    // means there is nothing to remove.
    ~TempData() {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }
    // A subfolder that does not exist yet; main creates it. Ask ok() first: with an empty root_
    // this would be the relative path "data".
    [[nodiscard]] fs::path data() const { return root_ / "data"; }
    [[nodiscard]] bool ok() const { return !root_.empty(); }

private:
    fs::path root_;
};

}  // namespace

int main(int argc, char** argv) {
    hosts::SessionOptions options;
    std::optional<std::string> script_file;
    fs::path shots = ".";
    std::optional<std::uint32_t> monkey_seed;
    int events = 1000;
    bool verbose = false;
    // Makes a handler that stores the option's value in `into`. The inner lambda refers to the
    // caller's variable itself, so it stays valid after keep returns, but that variable must
    // outlive the option table. Both the optional string and the path accept the assigned string.
    auto keep = [](auto& into) {
        return [&into](std::string_view v) -> std::optional<std::string> {
            into = std::string(v);
            return std::nullopt;
        };
    };
    // A handler returns nullopt to accept its option, or the message to show with the usage text.
    const std::vector<hosts::OwnOption> own{
        {"--script", true, keep(script_file)},
        {"--shots", true, keep(shots)},
        {"--verbose", false, [&](std::string_view) -> std::optional<std::string> {
             verbose = true;
             return std::nullopt;
         }},
        {"--monkey", true, [&](std::string_view v) -> std::optional<std::string> {
             monkey_seed = hosts::parse_u32(v);
             if (!monkey_seed) return "--monkey takes a seed, a whole number";
             return std::nullopt;
         }},
        {"--events", true, [&](std::string_view v) -> std::optional<std::string> {
             const auto n = hosts::parse_u32(v);
             // The bound keeps the cast below inside int: a u32 can reach 4294967295, an int
             // 2147483647.
             if (!n || *n > 100'000'000) return "--events takes a count";
             events = static_cast<int>(*n);
             return std::nullopt;
         }},
    };
    bool help = false;
    if (auto error = hosts::parse_command_line(argc, argv, options, own, help)) return usage_error(*error);
    if (help) {
        std::printf("%s%s", kUsage, hosts::kSessionOptionsHelp);
        return 0;
    }
    if (script_file && monkey_seed) return usage_error("--script and --monkey do not go together");

    // Declared before any session, so it is destroyed after them and the folder goes last. With a
    // data folder given, this one is made and removed unused.
    TempData temp;
    if (options.data_dir.empty()) {
        if (!temp.ok()) return usage_error("cannot make a temporary data folder; pass --data DIR");
        options.data_dir = temp.data();
    }
    options.assets.push_back(hosts::default_assets_dir());
    // The soak's seed also seeds the game unless the options set one: `--monkey 7` alone gives 7,
    // a plain script run gives 1.
    if (!options.seed) options.seed = monkey_seed ? *monkey_seed : kDefaultSeed;
    if (!options.time) options.time = eng::parse_local_time(kDefaultTime);
    std::error_code ec;
    fs::create_directories(options.data_dir, ec);

    // Each call copies the options, so a relaunch gets the same settings and the same data folder,
    // and finds the progress already stored there. They are captured by reference: a change made
    // below, such as the silenced `say`, still reaches the sessions built later.
    auto make_session = [&](hosts::StoreWatch watch) {
        hosts::SessionOptions own = options;
        own.watch_store = std::move(watch);
        auto session = std::make_unique<hosts::Session>(
            std::move(own), [](const eng::Services& s) { return std::make_unique<GameApp>(s); });
        session->start();
        return session;
    };

    if (monkey_seed) {
        // Installed before run_monkey builds the first session, so a crash during start-up is
        // reported too.
        hosts::install_crash_handler();
        if (!verbose) options.say = [](const std::string&) {};
        const auto report = hosts::run_monkey(*monkey_seed, events, make_session, verbose);
        // Joins in the set's sorted order, so equal runs print equal lines; an empty set prints as
        // "-".
        auto joined = [](const std::set<std::string>& names) {
            std::string out;
            for (const auto& name : names) out += (out.empty() ? "" : " ") + name;
            return out.empty() ? std::string("-") : out;
        };
        std::printf("monkey: seed %u visited roots: %s\n", *monkey_seed, joined(report.roots).c_str());
        std::printf("monkey: seed %u visited layers: %s\n", *monkey_seed, joined(report.layers).c_str());
        std::printf("monkey: seed %u rewards paid/caused: %s\n", *monkey_seed, report.rewards.c_str());
        if (const auto& failure = report.failure) {
            std::printf("monkey: seed %u, event %d: %s\n", failure->seed, failure->event, failure->message.c_str());
            return 1;
        }
        std::printf("monkey: seed %u: %d events, every invariant held\n", *monkey_seed, events);
        return 0;
    }

    std::string text;
    if (!script_file || *script_file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::ifstream in(*script_file, std::ios::binary);
        if (!in) return usage_error("cannot read script " + *script_file);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The whole script is parsed before a session exists, so a bad last line stops the run before
    // its first command.
    auto parsed = hosts::parse_script(text);
    if (auto* err = std::get_if<hosts::ScriptError>(&parsed)) {
        std::fprintf(stderr, "%s\n", err->to_string().c_str());
        return 2;
    }
    fs::create_directories(shots, ec);
    auto session = make_session({});
    hosts::ScriptRunner runner(*session, shots);
    if (auto err = runner.run(std::get<std::vector<hosts::Command>>(parsed))) {
        std::fprintf(stderr, "%s\n", err->to_string().c_str());
        return 2;
    }
    return 0;
}
