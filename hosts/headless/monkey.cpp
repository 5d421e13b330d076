/*
 * Plays a seeded stream of weighted random events into a game session and stops at the first
 * broken rule. run_monkey() launches the session, lets Monkey::play() make one event at a time,
 * and after each one runs check_invariants(), RuleWatch and the reward ledger in that order. The
 * ledger hears of balance and store changes through two watches that outlast a relaunch, so a game
 * that quits can be started again within the same soak. Seed and event number are also kept in
 * globals, from which the crash handlers write one line before the process dies.
 */
#include "hosts/headless/monkey.h"

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <exception>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/services/key_value_store.h"
#include "engine/graphics/renderer.h"
#include "engine/services/random.h"
#include "engine/widgets/button.h"
#include "engine/widgets/edit_box.h"
#include "engine/widgets/slider.h"
#include "game/layer_openers.h"
#include "game/room/theme_room.h"
#include "game/shell/currency.h"
#include "game/shell/loading_screen.h"
#include "game/shell/touch_lock.h"
#include "hosts/common/dumps.h"
#include "hosts/common/session.h"
#include "hosts/headless/reward_ledger.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
// Set only in an address-sanitizer build that has the interface header; otherwise signals and
// std::terminate are the only routes to report_crash().
#define DRESSUP_HAVE_SANITIZER_CALLBACK 1
#endif

namespace hosts {
namespace {

// Where the soak is, for the crash handler. Plain integers: read from a signal handler.
volatile std::sig_atomic_t g_seed = 0;
// 0 during the first launch and the check after it, then the number of the event being played.
// say() prints it as well.
volatile std::sig_atomic_t g_event = 0;
// Nonzero only while a soak runs, so a crash before or after it writes no line with a stale seed
// and event.
volatile std::sig_atomic_t g_active = 0;

// Collects the digits from the lowest up, then writes them in reverse: -42 is stored as '2', '4'
// and comes out as "-42". Negating in unsigned arithmetic keeps the smallest long long from
// overflowing, and the do loop gives 0 its one digit. 24 places hold the 20 digits of the largest
// 64-bit value.
void write_number(char*& p, long long v) {
    char digits[24];
    int n = 0;
    const bool negative = v < 0;
    unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) *p++ = '-';
    while (n) *p++ = digits[--n];
}

// Moves p past the text and writes no terminating zero. Neither helper checks for room, so the
// caller's buffer has to be large enough.
void write_text(char*& p, const char* s) {
    while (*s) *p++ = *s++;
}

// Async-signal-safe: builds the line by hand and writes it with write(2).
void report_crash(const char* what, int signal_number) {
    if (!g_active) return;
    g_active = 0;  // once, whichever path reports first
    // The longest line made here is under 80 characters; a longer `what` has to be weighed against
    // this size.
    char buf[160];
    char* p = buf;
    write_text(p, "monkey: crash (");
    write_text(p, what);
    if (signal_number) {
        write_text(p, " ");
        write_number(p, signal_number);
    }
    write_text(p, ") at seed ");
    // The seed was stored in a signed type. The cast brings back the upper half of the range:
    // where sig_atomic_t is a 32-bit int, a stored -1 prints as 4294967295.
    write_number(p, static_cast<unsigned int>(g_seed));
    write_text(p, ", event ");
    write_number(p, g_event);
    *p++ = '\n';
    (void)!::write(2, buf, static_cast<std::size_t>(p - buf));
}

void on_signal(int signal_number) {
    report_crash("signal", signal_number);
    // With the default action back in place, the raised signal ends the process as it would have
    // without the handler, so the parent still sees the real signal.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

#ifdef DRESSUP_HAVE_SANITIZER_CALLBACK
// Signal number 0 leaves the number out of the line.
void on_sanitizer_death() { report_crash("sanitizer report", 0); }
#endif

constexpr std::array kRewardKeys{"OneDayVideo", "DiamonsShop", "Complete500Video", "ChestAgain", "rewardAdSpin", "ChangeTheme"};
// Keys a broken or hostile host might send: stored flags of the game itself, odd text.
constexpr std::array kBogusKeys{"IsInstallFirst", "", "UDDiamond", "oneDayVideo", "ChestAgain\n", "%s%s%n",
                                "../../store", "\xff\xfe not utf-8"};

enum class Event {
    tap_target, tap_anywhere, drag, back, reward, bogus_reward, reward_interstitial, pause_resume,
    background_foreground, rect, internet, photo, alert, long_wait, render, close_ad, open_layer, enter_room,
};
struct Weighted {
    Event event;
    int weight;
};
// Weights are relative and add up to 109, so a tap on a target comes up about 37 times in 100.
// Changing an entry, a weight or the order changes what an existing seed plays.
constexpr std::array kEvents{
    Weighted{Event::tap_target, 40}, Weighted{Event::tap_anywhere, 12}, Weighted{Event::drag, 8},
    Weighted{Event::back, 6},       Weighted{Event::reward, 5},       Weighted{Event::bogus_reward, 4},
    Weighted{Event::reward_interstitial, 2}, Weighted{Event::pause_resume, 3},
    Weighted{Event::background_foreground, 3}, Weighted{Event::rect, 2}, Weighted{Event::internet, 2},
    Weighted{Event::photo, 2},      Weighted{Event::alert, 6},        Weighted{Event::long_wait, 5},
    Weighted{Event::render, 2},     Weighted{Event::close_ad, 2},
    // Shortcuts a script has, to reach screens whose way in is many taps long.
    Weighted{Event::open_layer, 3}, Weighted{Event::enter_room, 2},
};

class Monkey {
public:
    // The one generator behind the events and their details. An added or dropped draw shifts every
    // later one, so a seed no longer repeats the same run.
    Monkey(std::uint32_t seed, bool verbose) : random_(seed), verbose_(verbose) {}

    // Both ends can come up, which is why callers pass size - 1 for an index; they rule out an
    // empty list first.
    int pick(int lo, int hi) { return static_cast<int>(eng::uniform_int(random_, lo, hi)); }
    // Draws one of 10001 evenly spaced values: pick_f(2, 8) with a draw of 5000 gives 5.
    float pick_f(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(pick(0, 10000)) / 10000.0f; }

    Event next_event() {
        int total = 0;
        for (const auto& w : kEvents) total += w.weight;
        // Walks the table, taking off each weight passed. With r = 45, the 40 of tap_target leaves
        // 5, which is below 12, so tap_anywhere is chosen.
        int r = pick(0, total - 1);
        for (const auto& w : kEvents) {
            if (r < w.weight) return w.event;
            r -= w.weight;
        }
        // Not reached while r stays below the total.
        return Event::tap_anywhere;
    }

    // Centres of what a player would aim at: controls count three times, other images once.
    std::vector<eng::Vec2> targets(const eng::Node& scene) {
        std::vector<const eng::Node*> order;
        drawing_order(scene, order);
        std::vector<eng::Vec2> points;
        for (const eng::Node* node : order) {
            // visible_in_tree() also rules out nodes hidden by an ancestor, and a node without
            // area offers nothing to aim at.
            if (!node->visible_in_tree() || node->content_size().width <= 0 || node->content_size().height <= 0) continue;
            const bool button = dynamic_cast<const eng::Button*>(node) || dynamic_cast<const eng::Slider*>(node) ||
                                dynamic_cast<const eng::EditBox*>(node);
            if (!button && !shown_image(*node)) continue;
            const eng::Size s = node->content_size();
            const eng::Vec2 centre = node->to_world_space({s.width * 0.5f, s.height * 0.5f});
            // Repeating the point is what gives the weight: one button and two images make five
            // points, three of them on the button.
            for (int i = 0; i < (button ? 3 : 1); ++i) points.push_back(centre);
        }
        return points;
    }

    void say(const char* what) {
        if (verbose_) std::printf("monkey: event %d: %s\n", static_cast<int>(g_event), what);
    }

    void tap(Session& s, eng::Vec2 p) {
        s.touch(eng::HostTouchPhase::down, 0, p);
        // One tap in four holds for 1 to 8 frames; in the others, down and up arrive with no frame
        // between them. The finger is lifted either way, so no touch carries over into the next
        // event.
        if (pick(0, 3) == 0) s.frames(pick(1, 8));  // now and then a slow finger
        s.touch(eng::HostTouchPhase::up, 0, p);
    }

    // Plays one event, then runs 0 to 60 frames. Cases that need the engine or a scene do nothing,
    // or fall back to a blind tap, when there is none.
    void play(Session& s) {
        eng::Engine* engine = s.engine();
        const eng::Scene* scene = engine ? engine->running_scene() : nullptr;
        SimulatedHost& host = s.host();
        switch (next_event()) {
            case Event::tap_target: {
                const auto points = scene ? targets(*scene) : std::vector<eng::Vec2>{};
                if (!points.empty()) {
                    say("tap a target");
                    tap(s, points[static_cast<std::size_t>(pick(0, static_cast<int>(points.size()) - 1))]);
                    break;
                }
                [[fallthrough]];
            }
            case Event::tap_anywhere:
                say("tap anywhere");
                // Reaches 20 units beyond the 640 by 1136 area that drags stay in, so some taps
                // land outside it.
                tap(s, {pick_f(-20, 660), pick_f(-20, 1156)});
                break;
            case Event::drag: {
                say("drag");
                const eng::Vec2 from{pick_f(0, 640), pick_f(0, 1136)}, to{pick_f(0, 640), pick_f(0, 1136)};
                const int steps = pick(1, 30);
                s.touch(eng::HostTouchPhase::down, 0, from);
                for (int i = 1; i <= steps; ++i) {
                    s.frame();
                    // Moves in equal parts with a frame before each, so the last move is already
                    // at `to`. One drag in ten then ends in a cancel instead of an up.
                    s.touch(eng::HostTouchPhase::move, 0, from + (to - from) * (static_cast<float>(i) / steps));
                }
                s.touch(pick(0, 9) == 0 ? eng::HostTouchPhase::cancel : eng::HostTouchPhase::up, 0, to);
                break;
            }
            case Event::back: say("back"); s.back(); break;
            case Event::reward: {
                say("reward, valid key");
                const std::string key = kRewardKeys[static_cast<std::size_t>(pick(0, kRewardKeys.size() - 1))];
                // The key is captured by value, since the posted call may run after this case has
                // ended.
                host.post([key](eng::HostApp& a) { a.on_reward_purchased(key); });
                break;
            }
            case Event::bogus_reward: {
                say("reward, bogus key");
                std::string key = kBogusKeys[static_cast<std::size_t>(pick(0, kBogusKeys.size() - 1))];
                // One time in five the key becomes 1,000 to 100,000 letters long, to try lengths
                // as well as odd content.
                if (pick(0, 4) == 0) key.assign(static_cast<std::size_t>(pick(1000, 100000)), 'k');
                host.post([key](eng::HostApp& a) { a.on_reward_purchased(key); });
                break;
            }
            case Event::reward_interstitial: {
                say("rewarded interstitial");
                const std::string key = kRewardKeys[static_cast<std::size_t>(pick(0, kRewardKeys.size() - 1))];
                host.post([key](eng::HostApp& a) { a.on_reward_interstitial_purchased(key); });
                break;
            }
            case Event::pause_resume:
                say("ad pause and resume");
                host.post([](eng::HostApp& a) { a.on_ad_pause(); });
                // The resume follows within the same event. A pause left open would make the input
                // layers count as locked, and RuleWatch could take that for a stuck game.
                s.frames(pick(1, 180));
                host.post([](eng::HostApp& a) { a.on_ad_resume(); });
                break;
            case Event::background_foreground:
                say("background and foreground");
                s.background();
                s.frames(pick(1, 300));
                s.foreground();
                break;
            case Event::rect: say("rect callback"); host.post([v = pick(0, 1) == 1](eng::HostApp& a) { a.on_rect_callback(v); }); break;
            case Event::internet: say("internet callback"); host.post([v = pick(0, 1) == 1](eng::HostApp& a) { a.on_internet_callback(v); }); break;
            case Event::photo:
                say("photo picked");
                host.post([p = pick(0, 1) ? std::string("/tmp/picked.png") : std::string("%s\n")](eng::HostApp& a) {
                    a.on_image_picker(p);
                });
                break;
            case Event::alert: {
                const auto& pending = host.pending_alerts();
                // With alerts pending, three answers in four go to a real one. The rest use a
                // made-up id, which may belong to no alert.
                const std::string id = !pending.empty() && pick(0, 3) != 0
                                           ? pending[static_cast<std::size_t>(pick(0, static_cast<int>(pending.size()) - 1))].id
                                           : "alert-" + std::to_string(pick(0, 99));
                static constexpr int kWhich[] = {-1, -2, -3, 0, 7};
                say("alert answer");
                host.answer_alert(id, kWhich[pick(0, 4)]);
                break;
            }
            case Event::long_wait: say("long wait"); s.wait(pick_f(2, 8)); break;
            case Event::close_ad:  // the player leaves an ad early: a video stays unpaid
                say("close the ad");
                host.close_card();
                break;
            case Event::open_layer: {  // as `open NAME`: any screen or dialog, on whatever is running
                const auto rows = LayerOpenerRows();
                const LayerOpenerRow& row = rows[static_cast<std::size_t>(pick(0, static_cast<int>(rows.size()) - 1))];
                say("open a layer");
                // The result is dropped: a layer that does not open is no failure of the soak.
                if (engine) (void)OpenLayerByName(engine->running_scene(), row.name);
                break;
            }
            case Event::enter_room:  // as `room N`: the way the match screens enter a theme room
                say("enter a room");
                if (engine) LoadingScreen::RedirectView(pick(1, 5), true);
                break;
            case Event::render:  // the picture of whatever state the game is in, small to stay quick
                say("render the frame");
                // The picture is thrown away; what counts is that drawing gets through. 160 by 284
                // is a quarter of 640 by 1136 each way.
                if (engine) (void)eng::render_scene(*engine, 160, 284);
                break;
        }
        // Gives posted calls and animations time to run before the checks; a draw of 0 lets the
        // next event follow at once.
        s.frames(pick(0, 60));
    }

private:
    std::mt19937 random_;
    bool verbose_;
};

}  // namespace

namespace {

// The country whose level range holds `level`; past the last range, the last country.
int CountryOfLevel(int level) {
    // getCountryBunch() is used as the last level of a country, so a level equal to it still
    // belongs there. Levels below 1 would give country 1; check_invariants() turns them away
    // first.
    for (int country = 1; country <= 11; ++country)
        if (level <= getCountryBunch(country)) return country;
    return 11;
}

// The layers a player's touches go to. Each ignores touches while locked or paused.
std::optional<bool> input_layer_locked(const eng::Node& node) {
    // nullopt means the node is no input layer, which differs from false, an input layer that is
    // open. Only the latter may clear all_locked.
    if (const auto* lock = dynamic_cast<const TouchLockLayer*>(&node)) return lock->IsTouchLocked() || lock->paused();
    if (const auto* room = dynamic_cast<const ThemeRoom*>(&node)) return room->IsHeld() || room->paused();
    return std::nullopt;
}

// Whether the tree has visible input layers and all of them are locked.
void scan_input_layers(const eng::Node& node, bool& any, bool& all_locked) {
    // A hidden node takes its whole subtree out of the count. Callers start with any = false and
    // all_locked = true; one open layer turns all_locked false for the rest of the scan.
    if (!node.visible()) return;
    if (const auto locked = input_layer_locked(node)) {
        any = true;
        all_locked = all_locked && *locked;
    }
    for (const auto& child : node.children()) scan_input_layers(*child, any, all_locked);
}

// The game's own layers in the tree below the root (kinds other than the engine's plain one).
void collect_layers(const eng::Node& node, std::set<std::string>& into) {
    for (const auto& child : node.children()) {
        if (dynamic_cast<const eng::Layer*>(child.get()) && std::string_view(child->kind()) != "Layer")
            into.insert(child->kind());
        collect_layers(*child, into);
    }
}

void note_screens(const eng::Engine* engine, MonkeyReport& report) {
    const eng::Scene* scene = engine ? engine->running_scene() : nullptr;
    // The first child of the scene is taken as the current screen; its kind goes into roots, and
    // only layers below it into layers.
    if (!scene || scene->children().empty()) return;
    const eng::Node& root = *scene->children().front();
    report.roots.insert(root.kind());
    collect_layers(root, report.layers);
}

}  // namespace

// Looks at one moment only and returns the first broken rule, or nullopt. Rules that need earlier
// values are in RuleWatch.
std::optional<std::string> check_invariants(const eng::Engine* engine, const eng::KeyValueStore& store) {
    if (!engine || !engine->running_scene()) return "no running scene";
    for (const char* key : {"UDDiamond", "UDKey"})
        if (const int v = store.get_int(key); v < 0) return std::string(key) + " is negative: " + std::to_string(v);
    // Level and country are held to their rules only once this flag is set; the balances above are
    // checked regardless.
    if (!store.get_bool("IsInstallFirst")) return std::nullopt;
    const int level = store.get_int("UDUnlockLevel");
    if (level < 1) return "UDUnlockLevel below 1: " + std::to_string(level);
    const int country = store.get_int("RunningCountry");
    if (country < 1 || country > 11) return "RunningCountry outside 1..11: " + std::to_string(country);
    if (const int expected = CountryOfLevel(level); country != expected)
        return "RunningCountry " + std::to_string(country) + " at UDUnlockLevel " + std::to_string(level) +
               " (that level is in country " + std::to_string(expected) + ")";
    return std::nullopt;
}

// Keeps the level and the lock state from one call to the next, so it has to be called after each
// event with a clock that moves forward within a session.
std::optional<std::string> RuleWatch::check(const eng::Engine* engine, const eng::KeyValueStore& store, double now) {
    if (store.get_bool("IsInstallFirst")) {
        const int level = store.get_int("UDUnlockLevel");
        if (level < highest_level_)
            return "UDUnlockLevel went down from " + std::to_string(highest_level_) + " to " + std::to_string(level);
        highest_level_ = level;
    }
    const eng::Scene* scene = engine ? engine->running_scene() : nullptr;
    bool any = false, all_locked = true;
    if (scene) scan_input_layers(*scene, any, all_locked);
    // A new scene, no input layer or a single open one ends the current count. A new scene that is
    // already locked starts its own count at `now`; otherwise -1 marks that nothing is being
    // timed.
    if (!scene || scene != scene_ || !any || !all_locked) {
        scene_ = scene;
        stuck_since_ = any && all_locked ? now : -1;
        return std::nullopt;
    }
    // The same scene as last time, now locked where it was not before: the count begins here.
    if (stuck_since_ < 0) stuck_since_ = now;
    if (now - stuck_since_ > kStuckSeconds) {
        const char* root = scene->children().empty() ? "an empty scene" : scene->children().front()->kind();
        return std::string("stuck: every input layer of ") + root + " locked for " +
               std::to_string(static_cast<int>(now - stuck_since_)) + " s";
    }
    return std::nullopt;
}

// The scene pointer and the time belong to the session that ended. highest_level_ is kept on
// purpose, so progress lost across a restart still shows as a level that went down.
void RuleWatch::relaunched() {
    scene_ = nullptr;
    stuck_since_ = -1;
}

MonkeyReport run_monkey(std::uint32_t seed, int events, const Relaunch& relaunch, bool verbose) {
    g_seed = static_cast<std::sig_atomic_t>(seed);
    g_event = 0;
    // Switched on after the seed and event are set, so a crash from here on reports the right
    // ones.
    g_active = 1;
    Monkey monkey(seed, verbose);
    RuleWatch watch;
    MonkeyReport report;
    RewardLedger ledger;
    // The watch refers to the local ledger, so it must not outlive this call. Restore puts the
    // previous one back on every return, and being declared after the ledger it does so before the
    // ledger is gone. The session, declared later still, is destroyed while the watch is in place.
    const BalanceWatch previous_watch = WatchBalances([&ledger](const BalanceChange& c) { ledger.changed(c); });
    struct Restore {
        const BalanceWatch& previous;
        ~Restore() { WatchBalances(previous); }
    } restore{previous_watch};
    const StoreWatch to_ledger = [&ledger](std::string_view key, const std::optional<eng::StoreValue>& before,
                                           const eng::StoreValue& after) { ledger.stored(key, before, after); };
    auto session = relaunch(to_ledger);
    session->frames(2);
    {
        const eng::KeyValueStore& store = *session->services().store;
        // The opening balances are read after two frames, and ledger.check() later gets the
        // current ones to compare.
        ledger.start(store.get_int("UDDiamond"), store.get_int("UDKey"));
    }
    // Returns true while all rules hold. It reads `session` by reference, so it follows a
    // relaunch, and later checks are skipped once one has failed. The screens are noted even then,
    // so the report includes where it broke.
    auto check = [&](int event) {
        const eng::KeyValueStore& store = *session->services().store;
        auto broken = check_invariants(session->engine(), store);
        if (!broken) broken = watch.check(session->engine(), store, session->host_time());
        if (!broken) broken = ledger.check(store.get_int("UDDiamond"), store.get_int("UDKey"));
        note_screens(session->engine(), report);
        if (broken) {
            report.rewards = ledger.summary();
            g_active = 0;
            report.failure = MonkeyFailure{seed, event, std::move(*broken)};
        }
        return !broken;
    };
    // Event 0 stands for the state after launch, before any random input.
    if (!check(0)) return report;
    for (int e = 1; e <= events; ++e) {
        g_event = e;
        monkey.play(*session);
        if (session->engine() && session->engine()->quit_requested()) {
            if (verbose) std::printf("monkey: event %d: the game quit; starting it again\n", e);
            // The old session has to be gone before the new one is made: assigning directly would
            // have both alive at once on the same data folder.
            session.reset();
            session = relaunch(to_ledger);
            session->frames(2);
            watch.relaunched();
        }
        // After a relaunch this checks the new session under the number of the event that made the
        // game quit.
        if (!check(e)) return report;
    }
    g_active = 0;
    report.rewards = ledger.summary();
    return report;
}

// An uncaught exception is reported first by the terminate handler; its abort then raises SIGABRT,
// and on_signal() adds no second line because g_active is already 0.
void install_crash_handler() {
    for (const int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) std::signal(sig, on_signal);
    std::set_terminate([] {
        report_crash("uncaught exception", 0);
        std::abort();
    });
#ifdef DRESSUP_HAVE_SANITIZER_CALLBACK
    __sanitizer_set_death_callback(on_sanitizer_death);
#endif
}

}  // namespace hosts
