#pragma once
// The headless runner's script language: one command a line, '#' starts a comment, blank
// lines are skipped. A word in double quotes may hold blanks and '#' (there are no escapes). The whole script is parsed before anything runs, so a bad line stops the
// run before the game has been touched. The commands are documented in the README.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/services/local_clock.h"

namespace hosts {

enum class Op {
    wait, frames, tap, drag, down, move, up, back, tap_image, tap_text, reward,
    host, background, foreground, shot, tree, store, calls, open, type, key, time, room,
};

// The host callbacks a script can fire (`host NAME ARGS`) and the simulated host's settings.
enum class HostOp { pause, resume, rect, internet, photo, alert, reward_mode, reward_interstitial };

struct Command {
    int line = 0;
    Op op = Op::wait;
    HostOp host_op = HostOp::pause;  // for Op::host
    std::vector<double> numbers;     // coordinates, seconds, counts, flags, the alert's which
    std::string text;                // file, image name, reward key, photo path, alert id, mode, typed text, key
    eng::LocalTime time;             // for Op::time
};

struct ScriptError {
    int line = 0;
    std::string message;
    [[nodiscard]] std::string to_string() const { return "line " + std::to_string(line) + ": " + message; }
};

using ParseResult = std::variant<std::vector<Command>, ScriptError>;

[[nodiscard]] ParseResult parse_script(std::string_view text);
// One line alone (the monkey and tests build commands this way); `line` numbers the error.
[[nodiscard]] std::variant<Command, ScriptError, std::monostate> parse_line(std::string_view line, int line_number);

}  // namespace hosts
