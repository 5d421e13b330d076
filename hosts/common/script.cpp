/*
 * Turns script text into a list of checked commands without running any of them. parse_script cuts
 * the text into lines, and parse_line splits each into words, finds the first word in a table and
 * lets read_args check the rest against that entry's argument letters. Rules that the letters
 * cannot express, such as the allowed key names, are checked after that. The first error ends the
 * parse and carries its line number, so a caller gets either the full list or one error.
 */
#include "hosts/common/script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "game/layer_openers.h"

namespace hosts {
namespace {

// Argument kinds, one letter each: f a finite number, t seconds (finite, not negative),
// n a count (whole, not negative), i a whole number, b 0 or 1, s one word.
template <class Kind>
struct CommandForm {
    // The length of args is also the number of words the command needs, and usage is quoted in the
    // error texts.
    std::string_view name;
    Kind op;
    std::string_view args;
    std::string_view usage;
};

// A new command without special rules needs only an entry here and its Op. "host" is absent
// because parse_line handles it first, through the table below.
constexpr std::array kCommands{
    CommandForm<Op>{"wait", Op::wait, "t", "wait SECONDS"},
    CommandForm<Op>{"frames", Op::frames, "n", "frames N"},
    CommandForm<Op>{"tap", Op::tap, "ff", "tap X Y"},
    CommandForm<Op>{"drag", Op::drag, "fffft", "drag X1 Y1 X2 Y2 SECONDS"},
    CommandForm<Op>{"down", Op::down, "ff", "down X Y"},
    CommandForm<Op>{"move", Op::move, "ff", "move X Y"},
    CommandForm<Op>{"up", Op::up, "ff", "up X Y"},
    CommandForm<Op>{"back", Op::back, "", "back"},
    CommandForm<Op>{"tap-image", Op::tap_image, "s", "tap-image NAME"},
    CommandForm<Op>{"tap-text", Op::tap_text, "s", "tap-text TEXT"},
    CommandForm<Op>{"reward", Op::reward, "s", "reward KEY"},
    CommandForm<Op>{"background", Op::background, "", "background"},
    CommandForm<Op>{"foreground", Op::foreground, "", "foreground"},
    CommandForm<Op>{"shot", Op::shot, "s", "shot FILE"},
    CommandForm<Op>{"tree", Op::tree, "s", "tree FILE"},
    CommandForm<Op>{"store", Op::store, "s", "store FILE"},
    CommandForm<Op>{"calls", Op::calls, "s", "calls FILE"},
    CommandForm<Op>{"open", Op::open, "s", "open NAME"},
    CommandForm<Op>{"type", Op::type, "s", "type TEXT"},
    CommandForm<Op>{"key", Op::key, "s", "key return|escape|backspace"},
    CommandForm<Op>{"time", Op::time, "s", "time \"YYYY-MM-DD HH:MM:SS\""},
    CommandForm<Op>{"room", Op::room, "i", "room N"},
};

// Searched with the word after "host". In "alert" the letters "si" put the id in text and the
// number in numbers[0].
constexpr std::array kHostCommands{
    CommandForm<HostOp>{"pause", HostOp::pause, "", "host pause"},
    CommandForm<HostOp>{"resume", HostOp::resume, "", "host resume"},
    CommandForm<HostOp>{"rect", HostOp::rect, "b", "host rect 0|1"},
    CommandForm<HostOp>{"internet", HostOp::internet, "b", "host internet 0|1"},
    CommandForm<HostOp>{"photo", HostOp::photo, "s", "host photo PATH"},
    CommandForm<HostOp>{"alert", HostOp::alert, "si", "host alert ID WHICH"},
    CommandForm<HostOp>{"reward-mode", HostOp::reward_mode, "s", "host reward-mode pay|never"},
    CommandForm<HostOp>{"reward-interstitial", HostOp::reward_interstitial, "s", "host reward-interstitial KEY"},
};

// Frames and seconds are bounded so that a typo cannot keep a CI job busy for hours.
constexpr double kMaxCount = 10'000'000;
// This is 86400, a figure the error text in read_args spells out by hand, as it does the count
// limit, so the two places have to change together.
constexpr double kMaxSeconds = 24 * 3600;

// Carriage return counts as blank, so lines ending in CRLF parse like those ending in LF.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words of a line up to its comment. A word that starts with a double quote runs to the
// next one (blanks and '#' included), which must end the word. An error message for a quote
// left open or closed inside a word.
std::variant<std::vector<std::string_view>, std::string> split_words(std::string_view s) {
    // The words are views into s and hold only as long as the text behind it.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && blank(s[i])) ++i;
        // Reached only between words, so a '#' inside quotes never gets here.
        if (i == s.size() || s[i] == '#') break;
        if (s[i] == '"') {
            const std::size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos) return std::string("a quote is not closed");
            if (close + 1 < s.size() && !blank(s[close + 1]) && s[close + 1] != '#')
                return std::string("a closing quote must end its word");
            // The quotes are dropped. A pair with nothing between them still gives a word, an
            // empty one, which counts as an argument.
            words.push_back(s.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        // A quote past the first character is ordinary here: ab"c is one word. A '#' ends the word
        // even with no blank before it, so a#b gives a and the rest is comment.
        const std::size_t start = i;
        while (i < s.size() && !blank(s[i]) && s[i] != '#') ++i;
        words.push_back(s.substr(start, i - start));
    }
    return words;
}

// from_chars ignores the locale, so the decimal sign is a point on every machine. It takes "1e3"
// but not "+5". It also reads "inf" and "nan", which the isfinite test turns away.
std::optional<double> to_number(std::string_view word) {
    double v = 0;
    const auto* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, v);
    if (ec != std::errc{} || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Fills `out` from `words` by `kinds`; an error message on the first bad word.
std::optional<std::string> read_args(std::string_view kinds, const std::vector<std::string_view>& words,
                                     std::string_view usage, Command& out) {
    // The counts must match before the loop, which uses one index for both the letters and the
    // words.
    if (words.size() != kinds.size())
        return "expected " + std::to_string(kinds.size()) + " argument" + (kinds.size() == 1 ? "" : "s") +
               " (" + std::string(usage) + "), got " + std::to_string(words.size());
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const std::string_view w = words[k];
        const char kind = kinds[k];
        if (kind == 's') {
            // A command has a single text slot, so a form may hold at most one 's'; a second would
            // overwrite the first. Words of this kind take no place in numbers.
            out.text = std::string(w);
            continue;
        }
        const auto v = to_number(w);
        const std::string quoted = "'" + std::string(w) + "'";
        if (!v) return quoted + " is not a number (" + std::string(usage) + ")";
        // Judged by value and not by spelling, so "3.0" and "1e3" pass as whole numbers.
        const bool whole = std::floor(*v) == *v;
        switch (kind) {
            case 't':
                if (*v < 0 || *v > kMaxSeconds) return quoted + ": seconds must be between 0 and 86400";
                break;
            case 'n':
                if (!whole || *v < 0 || *v > kMaxCount) return quoted + ": expected a whole count from 0 to 10000000";
                break;
            case 'i':
                // The range of int is checked while the value is still a double, so a later
                // conversion to int cannot overflow. Negative numbers are allowed.
                if (!whole || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
                    return quoted + ": expected a whole number";
                break;
            case 'b':
                if (*v != 0 && *v != 1) return quoted + ": expected 0 or 1";
                break;
            // Only 'f' comes here, and to_number has already made sure that it is finite.
            default:
                break;
        }
        // Numbers keep the order of the words, so drag gives X1 Y1 X2 Y2 SECONDS at indexes 0 to
        // 4.
        out.numbers.push_back(*v);
    }
    return std::nullopt;
}

}  // namespace

// Gives a command, an error, or monostate for a line with nothing but blanks or a comment.
std::variant<Command, ScriptError, std::monostate> parse_line(std::string_view line, int line_number) {
    auto fail = [&](std::string message) { return ScriptError{line_number, std::move(message)}; };
    auto split = split_words(line);
    if (auto* err = std::get_if<std::string>(&split)) return fail(*err);
    // A reference into split, whose views in turn point into line; whatever the command keeps is
    // copied out as strings and numbers.
    auto& words = std::get<std::vector<std::string_view>>(split);
    if (words.empty()) return std::monostate{};
    Command cmd;
    cmd.line = line_number;
    const std::string_view name = words.front();
    // With the name gone, the remaining words line up one to one with the argument letters.
    words.erase(words.begin());

    if (name == "host") {
        if (words.empty()) return fail("host needs a callback: pause, resume, rect, internet, photo, alert, reward-mode, reward-interstitial");
        const std::string_view sub = words.front();
        words.erase(words.begin());
        for (const auto& form : kHostCommands) {
            if (form.name != sub) continue;
            cmd.op = Op::host;
            cmd.host_op = form.op;
            if (auto err = read_args(form.args, words, form.usage, cmd)) return fail(*err);
            if (form.op == HostOp::reward_mode && cmd.text != "pay" && cmd.text != "never")
                return fail("'" + cmd.text + "': reward mode is pay or never");
            return cmd;
        }
        return fail("unknown host callback '" + std::string(sub) + "'");
    }
    for (const auto& form : kCommands) {
        if (form.name != name) continue;
        cmd.op = form.op;
        if (auto err = read_args(form.args, words, form.usage, cmd)) return fail(*err);
        if (form.op == Op::key && cmd.text != "return" && cmd.text != "escape" && cmd.text != "backspace")
            return fail("'" + cmd.text + "': the key is return, escape or backspace");
        if (form.op == Op::time) {
            // The time is converted here, so a malformed one fails during the parse. cmd.text
            // keeps the written form as well.
            const auto time = eng::parse_local_time(cmd.text);
            if (!time) return fail("'" + cmd.text + "' is no time (time \"YYYY-MM-DD HH:MM:SS\")");
            cmd.time = *time;
        }
        // The layer names are the game's own table: a misspelt one stops the script before it runs.
        if (form.op == Op::open && !FindLayerOpener(cmd.text))
            return fail("'" + cmd.text + "': no such layer (open " + LayerOpenerNames() + ")");
        // numbers[0] exists because the form's single 'i' has passed read_args. The error quotes
        // the word as it was written.
        if (form.op == Op::room && (cmd.numbers[0] < 1 || cmd.numbers[0] > 5))
            return fail("'" + std::string(words[0]) + "': the theme rooms are 1 to 5");
        return cmd;
    }
    return fail("unknown command '" + std::string(name) + "'");
}

// Empty text, or text of comments only, gives an empty list and no error.
ParseResult parse_script(std::string_view text) {
    // Editors may start a UTF-8 file with a byte-order mark; it is no part of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<Command> commands;
    std::size_t pos = 0;
    // Blank and comment lines are counted too, so the number in an error matches the one an editor
    // shows.
    for (int number = 1;; ++number) {
        const auto eol = text.find('\n', pos);
        // The last line may lack a newline: the length is then npos, which takes all that is left.
        const std::string_view line = text.substr(pos, eol == std::string_view::npos ? eol : eol - pos);
        auto parsed = parse_line(line, number);
        if (auto* err = std::get_if<ScriptError>(&parsed)) return *err;
        if (auto* cmd = std::get_if<Command>(&parsed)) commands.push_back(std::move(*cmd));
        // Tested after parsing so that an unterminated last line still counts. After a final
        // newline one empty line is parsed, which adds nothing.
        if (eol == std::string_view::npos) break;
        pos = eol + 1;
    }
    return commands;
}

}  // namespace hosts
