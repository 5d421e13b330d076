/*
 * Turns parsed script commands into input and queries on a running session. `run` takes the
 * commands in order and hands each to `run_one`, which drives touches, frames and the clock
 * through the session, posts host callbacks through `host_command`, and writes pictures and dumps
 * to paths settled by `output_file`. Taps by picture or caption first search the scene with
 * `find_image` or `find_text`, then touch the middle of the node found. Failures travel up as
 * plain text, and `run_one` adds the script line to them.
 */
#include "hosts/headless/runner.h"

#include <cstdio>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/graphics/label.h"
#include "engine/graphics/renderer.h"
#include "engine/host/in_process_host.h"
#include "engine/services/key_value_store.h"
#include "game/layer_openers.h"
#include "hosts/common/dumps.h"
#include "hosts/common/frame.h"
#include "hosts/common/session.h"
#include "game/shell/loading_screen.h"

namespace hosts {
namespace fs = std::filesystem;

namespace {

constexpr int kScriptTouch = 0;  // every script touch is the same finger

// Reads the pair at `first` and `first + 1` without a bounds check, so the command must already
// hold both numbers. A drag keeps its start at 0, its end at 2 and its duration at 4.
eng::Vec2 point(const Command& c, std::size_t first) {
    return {static_cast<float>(c.numbers[first]), static_cast<float>(c.numbers[first + 1])};
}

// Matches whole path parts: "btn.png" fits "ui/btn.png", where the character before the name is
// '/', but not "ui/bigbtn.png", where it is 'g'. The size test comes first because it keeps that
// index from wrapping below zero.
bool ends_with_name(std::string_view path, std::string_view name) {
    if (path == name) return true;
    return path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/';
}

}  // namespace

// Walks the drawing order backwards, so of several nodes showing the same picture the one drawn
// last, on top, wins. Being visible does not mean being reachable: the node may still be clipped
// away, which callers check with `clipped_by`.
const eng::Node* find_image(const eng::Node& scene, std::string_view image) {
    std::vector<const eng::Node*> order;
    drawing_order(scene, order);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const eng::Node* node = *it;
        if (!node->visible_in_tree()) continue;
        if (const auto file = shown_image(*node); file && ends_with_name(*file, image)) return node;
    }
    return nullptr;
}

// The cast to Label comes before the comparison, so another kind of node whose description happens
// to equal the text is not taken for a caption. The text must match in full, including case and
// spaces.
const eng::Node* find_text(const eng::Node& scene, std::string_view text) {
    std::vector<const eng::Node*> order;
    drawing_order(scene, order);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const eng::Node* node = *it;
        if (node->visible_in_tree() && dynamic_cast<const eng::Label*>(node) && node->describe() == text) return node;
    }
    return nullptr;
}

// Starts at the parent, so a node's own clip box is not held against it. Each box is in its
// owner's space, hence the conversion of the world point for every ancestor. An ancestor that
// gives no box at the moment clips nothing and is passed over.
const eng::Node* clipped_by(const eng::Node& node, eng::Vec2 world) {
    for (const eng::Node* up = node.parent(); up; up = up->parent()) {
        const auto* clips = dynamic_cast<const eng::ClipsChildren*>(up);
        const std::optional<eng::Rect> box = clips ? clips->children_clip_rect() : std::nullopt;
        if (box && !box->contains(up->to_node_space(world))) return up;
    }
    return nullptr;
}

ScriptRunner::ScriptRunner(Session& session, fs::path shots_dir) : session_(session), shots_dir_(std::move(shots_dir)) {}

std::variant<fs::path, std::string> ScriptRunner::output_file(const std::string& file) const {
    const fs::path name = fs::path(file).lexically_normal();
    // Normalising first is what makes this test hold: "a/../../x.png" becomes "../x.png" and
    // counts as leading out, while "a/../x.png" becomes "x.png" and stays under the shots folder.
    const bool under_shots = name.is_relative() && !name.empty() && *name.begin() != "..";
    const fs::path path = name.is_relative() ? shots_dir_ / name : name;
    const fs::path folder = path.parent_path();
    std::error_code ec;
    if (under_shots) {
        // An error here is not reported; the file then fails to open and the writer reports that.
        if (!folder.empty()) fs::create_directories(folder, ec);
    } else if (!folder.empty() && !fs::is_directory(folder, ec)) {
        return "cannot write '" + path.string() + "': no folder '" + folder.string() + "'";
    }
    return path;
}

std::optional<ScriptError> ScriptRunner::run(const std::vector<Command>& commands) {
    for (const Command& c : commands) {
        if (auto err = run_one(c)) return err;
        // The game ended itself (the quit dialog): a phone's process would be gone now.
        if (const eng::Engine* engine = session_.engine(); engine && engine->quit_requested()) {
            std::printf("headless: the game quit after line %d; the rest of the script is skipped\n", c.line);
            break;
        }
    }
    // A game that quit also ends here, so skipping the rest of the script counts as success.
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::write_text(const std::string& file, const std::string& text) {
    if (file == "-") {
        // Written through at once, so that a full or closed output is this command's failure.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
            return std::string("cannot write to standard output");
        return std::nullopt;
    }
    auto target = output_file(file);
    if (auto* error = std::get_if<std::string>(&target)) return *error;
    const fs::path& path = std::get<fs::path>(target);
    // Errors show when the buffer is flushed and the file closed, so both are checked.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // If the file did not open, the stream is already in its failed state and stays so through
    // these calls, so the one test after closing covers opening, writing and flushing.
    out << text;
    out.flush();
    out.close();
    if (out.fail()) return "cannot write '" + path.string() + "'";
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::host_command(const Command& c) {
    SimulatedHost& host = session_.host();
    // Evaluated while the command is being handled, not inside the posted callback: the lambdas
    // below capture the resulting value or a copy of the text, so they hold no reference to the
    // command.
    const auto flag = [&] { return c.numbers.at(0) != 0; };
    switch (c.host_op) {
        case HostOp::pause: host.post([](eng::HostApp& a) { a.on_ad_pause(); }); break;
        case HostOp::resume: host.post([](eng::HostApp& a) { a.on_ad_resume(); }); break;
        case HostOp::rect: host.post([v = flag()](eng::HostApp& a) { a.on_rect_callback(v); }); break;
        case HostOp::internet: host.post([v = flag()](eng::HostApp& a) { a.on_internet_callback(v); }); break;
        case HostOp::photo: host.post([p = c.text](eng::HostApp& a) { a.on_image_picker(p); }); break;
        case HostOp::alert: host.answer_alert(c.text, static_cast<int>(c.numbers.at(0))); break;
        // Any text other than "pay" switches paying off.
        case HostOp::reward_mode: host.set_pay_rewards(c.text == "pay"); break;
        case HostOp::reward_interstitial:
            host.post([k = c.text](eng::HostApp& a) { a.on_reward_interstitial_purchased(k); });
            break;
    }
    return std::nullopt;
}

// The engine and scene are looked up before the command acts, and both may be null before the game
// has started. Commands that need them test for that themselves; the others work without.
std::optional<ScriptError> ScriptRunner::run_one(const Command& c) {
    auto fail = [&](std::string message) { return ScriptError{c.line, std::move(message)}; };
    eng::Engine* engine = session_.engine();
    const eng::Scene* scene = engine ? engine->running_scene() : nullptr;
    using Phase = eng::HostTouchPhase;
    switch (c.op) {
        case Op::wait: session_.wait(c.numbers[0]); break;
        case Op::frames: session_.frames(static_cast<int>(c.numbers[0])); break;
        case Op::tap:
            session_.touch(Phase::down, kScriptTouch, point(c, 0));
            session_.touch(Phase::up, kScriptTouch, point(c, 0));
            break;
        case Op::drag: {
            const eng::Vec2 from = point(c, 0), to = point(c, 2);
            // Rounds the duration to whole frames, with at least one: 0.26 at a frame interval of
            // 0.1 gives 2.6, plus 0.5 is 3.1, so 3 steps. A zero duration still makes one move.
            const int steps = std::max(1, static_cast<int>(c.numbers[4] / session_.frame_interval() + 0.5));
            session_.touch(Phase::down, kScriptTouch, from);
            for (int i = 1; i <= steps; ++i) {
                // A frame runs before each move, so the game sees the finger travel rather than
                // jump. With 2 steps from x 0 to x 100 the moves land at 50 and 100, and the
                // finger lifts where the last move ended.
                session_.frame();
                const float t = static_cast<float>(i) / static_cast<float>(steps);
                session_.touch(Phase::move, kScriptTouch, from + (to - from) * t);
            }
            session_.touch(Phase::up, kScriptTouch, to);
            break;
        }
        case Op::down: session_.touch(Phase::down, kScriptTouch, point(c, 0)); break;
        case Op::move: session_.touch(Phase::move, kScriptTouch, point(c, 0)); break;
        case Op::up: session_.touch(Phase::up, kScriptTouch, point(c, 0)); break;
        case Op::back: session_.back(); break;
        case Op::type: session_.type(c.text); break;
        case Op::key:
            // Any text besides "return" and "escape" is sent as backspace.
            session_.text_key(c.text == "return"   ? eng::HostTextKey::done
                              : c.text == "escape" ? eng::HostTextKey::cancel
                                                   : eng::HostTextKey::backspace);
            break;
        case Op::time:
            if (!session_.set_time(c.time)) return fail("the clock is the system's and cannot be set");
            break;
        case Op::tap_image:
        case Op::tap_text: {
            const bool by_image = c.op == Op::tap_image;
            // With no running scene the search is skipped and the command fails with the same
            // message as when nothing matches.
            const eng::Node* node = !scene ? nullptr : by_image ? find_image(*scene, c.text) : find_text(*scene, c.text);
            if (!node) return fail(by_image ? "no visible node shows '" + c.text + "'" : "no visible label reads '" + c.text + "'");
            const eng::Size size = node->content_size();
            // The middle is taken in the node's own space and then converted, so a 200 by 80 node
            // gives (100, 40) before its place in the scene is applied.
            const eng::Vec2 centre = node->to_world_space({size.width * 0.5f, size.height * 0.5f});
            // A player cannot touch what a scroll view has scrolled out of its box: the touch lands
            // on whatever lies there instead. Said, not refused, so that existing walks run on.
            if (const eng::Node* clip = clipped_by(*node, centre))
                std::fprintf(stderr,
                             "line %d: warning: '%s' shows, but its centre lies outside the %s that clips it "
                             "(scroll it into view first); tapped there all the same\n",
                             c.line, c.text.c_str(), clip->kind());
            session_.touch(Phase::down, kScriptTouch, centre);
            session_.touch(Phase::up, kScriptTouch, centre);
            break;
        }
        case Op::reward:
            session_.host().post([k = c.text](eng::HostApp& a) { a.on_reward_purchased(k); });
            break;
        case Op::host:
            if (auto err = host_command(c)) return fail(*err);
            break;
        case Op::background: session_.background(); break;
        case Op::foreground: session_.foreground(); break;
        case Op::shot: {
            // Checked ahead of the writer choice, so a custom shot writer is not called before the
            // game has started either.
            if (!engine) return fail("no frame to shoot: the game has not started");
            auto target = output_file(c.text);
            if (auto* error = std::get_if<std::string>(&target)) return fail(*error);
            const fs::path& file = std::get<fs::path>(target);
            const bool written = shot_writer_ ? shot_writer_(file) : write_screen_png(*engine, session_.host(), file, screen_, session_.options().banner);
            if (!written) return fail("cannot write '" + file.string() + "'");
            break;
        }
        case Op::tree:
            // Having no scene is not an error here, unlike for a shot: the dump then holds the
            // placeholder line.
            if (auto err = write_text(c.text, scene ? dump_tree(*scene) : std::string("(no running scene)\n")))
                return fail(*err);
            break;
        case Op::store:
            if (auto err = write_text(c.text, dump_store(*session_.services().store))) return fail(*err);
            break;
        case Op::open:
            // An empty string means the layer was opened; any other text is the reason it was not.
            if (std::string err = OpenLayerByName(engine ? engine->running_scene() : nullptr, c.text); !err.empty())
                return fail(err);
            break;
        case Op::calls:
            if (auto err = write_text(c.text, session_.bridge().dump_calls())) return fail(*err);
            break;
        case Op::room:
            // The way the match screens enter a room; it switches at the start of the next frame.
            if (!engine) return fail("no room to switch to: the game has not started");
            LoadingScreen::RedirectView(static_cast<int>(c.numbers[0]), true);
            break;
    }
    return std::nullopt;
}

}  // namespace hosts
