/*
 * Checks how script text becomes commands or an error, without running any command. Two tables
 * drive most of it: one pairs a line with the command it must give, the other pairs a script with
 * the line number and message it must fail with. The parser returns a variant of a command list or
 * a ScriptError, so a script with one bad line yields no commands at all. Two separate tests cover
 * what the tables leave out, namely the host callback's own code and line numbers across skipped
 * lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/layer_openers.h"

#include "hosts/common/script.h"

namespace {

using hosts::Command;
using hosts::HostOp;
using hosts::Op;
using hosts::ScriptError;

// One accepted line and the command expected from it. Numeric arguments go to numbers in the order
// written and a word argument goes to text, so "host alert alert-1 -2" gives {-2} and "alert-1".
struct Good {
    const char* line;
    Op op;
    std::vector<double> numbers;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Good. A
// failing row is then shown as its script line instead of raw bytes.
void PrintTo(const Good& g, std::ostream* os) { *os << g.line; }

class ScriptAccepts : public testing::TestWithParam<Good> {};

TEST_P(ScriptAccepts, EveryCommandWithItsArguments) {
    const Good& g = GetParam();
    auto parsed = hosts::parse_script(g.line);
    // The streamed message is evaluated only when the assertion fails, which is when the variant
    // holds the error; on success that std::get would throw.
    ASSERT_TRUE(std::holds_alternative<std::vector<Command>>(parsed)) << std::get<ScriptError>(parsed).to_string();
    const auto& cmds = std::get<std::vector<Command>>(parsed);
    // Stops the test here if the count is wrong, so that cmds[0] below is in range.
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].op, g.op);
    EXPECT_EQ(cmds[0].numbers, g.numbers);
    EXPECT_EQ(cmds[0].text, g.text);
}

// Rows beyond the plain forms fix the edges: outer blanks, a trailing comment and a carriage
// return are dropped, while quotes keep blanks and '#'. An empty pair of quotes still counts as
// one argument. A time keeps its text as written, with either separator. The alert rows sit on
// both ends of the 32-bit range, and their neighbours one step outside are in the rejected table.
// The byte-order mark is a separate literal because "b", "a" and "c" are hex digits and would join
// the \xBF escape.
INSTANTIATE_TEST_SUITE_P(Table, ScriptAccepts, testing::Values(
    Good{"wait 2.5", Op::wait, {2.5}, ""},
    Good{"frames 60", Op::frames, {60}, ""},
    Good{"  tap 320 568   # the middle", Op::tap, {320, 568}, ""},
    Good{"drag 10 20 300 400 0.5", Op::drag, {10, 20, 300, 400, 0.5}, ""},
    Good{"down -5 1200", Op::down, {-5, 1200}, ""},
    Good{"move 1 2", Op::move, {1, 2}, ""},
    Good{"up 1 2", Op::up, {1, 2}, ""},
    Good{"back", Op::back, {}, ""},
    Good{"tap-image Play.png", Op::tap_image, {}, "Play.png"},
    Good{"tap-text \"No Thanks\"", Op::tap_text, {}, "No Thanks"},
    Good{"reward OneDayVideo", Op::reward, {}, "OneDayVideo"},
    Good{"background", Op::background, {}, ""},
    Good{"foreground\r", Op::foreground, {}, ""},
    Good{"shot title.png", Op::shot, {}, "title.png"},
    Good{"tree out/tree.txt", Op::tree, {}, "out/tree.txt"},
    Good{"store -", Op::store, {}, "-"},
    Good{"calls calls.txt", Op::calls, {}, "calls.txt"},
    Good{"open SettingPopup", Op::open, {}, "SettingPopup"},
    Good{"type Anna", Op::type, {}, "Anna"},
    Good{"type \"anna lee #1\"  # quoted: blanks and '#' kept", Op::type, {}, "anna lee #1"},
    Good{"type \"\"", Op::type, {}, ""},
    Good{"key return", Op::key, {}, "return"},
    Good{"key backspace", Op::key, {}, "backspace"},
    Good{"time \"2026-01-15 23:59:50\"", Op::time, {}, "2026-01-15 23:59:50"},
    Good{"time 2026-02-28T10:00", Op::time, {}, "2026-02-28T10:00"},
    Good{"shot \"my title.png\"", Op::shot, {}, "my title.png"},
    Good{"room 5", Op::room, {5}, ""},
    Good{"host rect 1", Op::host, {1}, ""},
    Good{"host alert alert-1 -2", Op::host, {-2}, "alert-1"},
    Good{"host alert alert-1 -2147483648", Op::host, {-2147483648.0}, "alert-1"},
    Good{"host alert alert-1 2147483647", Op::host, {2147483647}, "alert-1"},
    Good{"\xEF\xBB\xBF" "back", Op::back, {}, ""},  // a byte-order mark before the first line
    Good{"host reward-mode never", Op::host, {}, "never"}));

TEST(Script, HostCallbacksAreNamed) {
    // The last line has no newline and must still be read as a command.
    auto parsed = hosts::parse_script("host pause\nhost resume\nhost internet 0\nhost photo /tmp/a.png\n"
                                      "host reward-interstitial ChestAgain\nhost reward-mode pay");
    // If parsing failed, std::get throws and the test fails here.
    const auto& cmds = std::get<std::vector<Command>>(parsed);
    std::vector<HostOp> ops;
    for (const auto& c : cmds) ops.push_back(c.host_op);
    // Comparing whole vectors checks the number and order of the callbacks as well as their codes.
    EXPECT_EQ(ops, (std::vector<HostOp>{HostOp::pause, HostOp::resume, HostOp::internet, HostOp::photo,
                                        HostOp::reward_interstitial, HostOp::reward_mode}));
}

TEST(Script, CommentsAndBlankLinesKeepLineNumbers) {
    auto parsed = hosts::parse_script("# a walk\n\n   \nframes 1 # one\n\nback\n");
    const auto& cmds = std::get<std::vector<Command>>(parsed);
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].line, 4);
    EXPECT_EQ(cmds[1].line, 6);
}

// One rejected script. The message leaves out the "line N: " prefix, which the test builds from
// the line field.
struct Bad {
    const char* script;
    int line;
    std::string message;
};

void PrintTo(const Bad& b, std::ostream* os) { *os << b.message; }

class ScriptRejects : public testing::TestWithParam<Bad> {};

TEST_P(ScriptRejects, WithLineNumberAndReason) {
    const Bad& b = GetParam();
    auto parsed = hosts::parse_script(b.script);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << b.script;
    const auto& err = std::get<ScriptError>(parsed);
    // The number is checked both as a field and inside the text, since callers may use either.
    EXPECT_EQ(err.line, b.line);
    EXPECT_EQ(err.to_string(), "line " + std::to_string(b.line) + ": " + b.message);
}

// Several rows show which check answers first. An unquoted date and time splits at the blank and
// fails on the argument count, while the quoted one reaches the calendar check, which refuses 30
// February. "room 2.5" lies between 1 and 5 but fails for not being whole. "nan" and "1e999" are
// refused as numbers, so no non-finite value gets through. Command and layer names are
// case-sensitive, and a byte-order mark on a later line becomes part of the command word.
INSTANTIATE_TEST_SUITE_P(Table, ScriptRejects, testing::Values(
    Bad{"frames 1\njump 3", 2, "unknown command 'jump'"},
    Bad{"Tap 1 2", 1, "unknown command 'Tap'"},
    Bad{"tap 1", 1, "expected 2 arguments (tap X Y), got 1"},
    Bad{"back now", 1, "expected 0 arguments (back), got 1"},
    Bad{"tap 1 y", 1, "'y' is not a number (tap X Y)"},
    Bad{"tap 1 nan", 1, "'nan' is not a number (tap X Y)"},
    Bad{"tap 1 1e999", 1, "'1e999' is not a number (tap X Y)"},
    Bad{"wait -1", 1, "'-1': seconds must be between 0 and 86400"},
    Bad{"frames 2.5", 1, "'2.5': expected a whole count from 0 to 10000000"},
    Bad{"frames 99999999999", 1, "'99999999999': expected a whole count from 0 to 10000000"},
    Bad{"drag 1 2 3 4", 1, "expected 5 arguments (drag X1 Y1 X2 Y2 SECONDS), got 4"},
    Bad{"\n\n# c\nshot", 4, "expected 1 argument (shot FILE), got 0"},
    Bad{"host", 1, "host needs a callback: pause, resume, rect, internet, photo, alert, reward-mode, reward-interstitial"},
    Bad{"host explode", 1, "unknown host callback 'explode'"},
    Bad{"host rect 2", 1, "'2': expected 0 or 1"},
    Bad{"host alert alert-1 x", 1, "'x' is not a number (host alert ID WHICH)"},
    Bad{"host alert alert-1 -1.5", 1, "'-1.5': expected a whole number"},
    Bad{"host alert alert-1 -2147483649", 1, "'-2147483649': expected a whole number"},
    Bad{"host alert alert-1 2147483648", 1, "'2147483648': expected a whole number"},
    Bad{"back\n\xEF\xBB\xBF" "back", 2, "unknown command '\xEF\xBB\xBF" "back'"},  // only at the start
    Bad{"host reward-mode sometimes", 1, "'sometimes': reward mode is pay or never"},
    Bad{"open", 1, "expected 1 argument (open NAME), got 0"},
    Bad{"type anna lee", 1, "expected 1 argument (type TEXT), got 2"},
    Bad{"type \"anna", 1, "a quote is not closed"},
    Bad{"type \"an\"na", 1, "a closing quote must end its word"},
    Bad{"key enter", 1, "'enter': the key is return, escape or backspace"},
    Bad{"time 2026-02-30 10:00:00", 1, "expected 1 argument (time \"YYYY-MM-DD HH:MM:SS\"), got 2"},
    Bad{"time \"2026-02-30 10:00:00\"", 1, "'2026-02-30 10:00:00' is no time (time \"YYYY-MM-DD HH:MM:SS\")"},
    // The message lists every name the game's table holds.
    Bad{"frames 1\nopen settingpopup", 2, "'settingpopup': no such layer (open " + LayerOpenerNames() + ")"},
    Bad{"room 0", 1, "'0': the theme rooms are 1 to 5"},
    Bad{"room 6", 1, "'6': the theme rooms are 1 to 5"},
    Bad{"room 2.5", 1, "'2.5': expected a whole number"}));

}  // namespace
