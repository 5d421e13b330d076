#pragma once
// The random-input soak: seeded events (taps, drags, the back key, host callbacks, pause and
// resume, background and foreground) with virtual time between them, and the game's
// invariants checked after every one. The same seed gives the same run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "hosts/common/session.h"

namespace eng {
class Engine;
class KeyValueStore;
}  // namespace eng

namespace hosts {

struct MonkeyFailure {
    std::uint32_t seed = 0;
    int event = 0;  // 1-based; 0 for a failure before the first event
    std::string message;
};

// The first broken invariant of one moment, if any: a running scene, no negative diamonds or
// keys and, once installed, a level of at least 1 and the "RunningCountry" whose level range
// holds "UDUnlockLevel" (past the last country's range the country stays the last).
[[nodiscard]] std::optional<std::string> check_invariants(const eng::Engine* engine, const eng::KeyValueStore& store);

// The rules that span events. The level never goes down, across relaunches too. And the game
// never stays stuck: it is stuck while the running scene is one and the same, holds at least
// one input layer (a touch-lock layer or a theme room) and every visible one of them is locked
// (running an action, which is how this game ignores touches) or paused. Stuck for more than
// kStuckSeconds of virtual time is a break. The bound is far above the game's own timelines
// that lock every layer on purpose (the loading bar's 4 s, a contest run's under 20 s).
class RuleWatch {
public:
    static constexpr double kStuckSeconds = 40.0;

    // `now` is the session's virtual time in seconds.
    [[nodiscard]] std::optional<std::string> check(const eng::Engine* engine, const eng::KeyValueStore& store,
                                                   double now);
    // The game started again: a new clock and a new scene (the level's high-water mark stays).
    void relaunched();

private:
    int highest_level_ = 0;
    const void* scene_ = nullptr;
    double stuck_since_ = -1;  // < 0: not stuck
};

// What a run of the soak saw: the first failure, if any, and the screens it reached (the kind
// of every running scene's root layer, and of every other game layer seen in the tree).
struct MonkeyReport {
    std::optional<MonkeyFailure> failure;
    std::set<std::string> roots;
    std::set<std::string> layers;
    std::string rewards;  // the reward ledger's payments per causes
};

// Builds and starts a session whose store writes go to `watch` first.
using StoreWatch = decltype(SessionOptions::watch_store);
using Relaunch = std::function<std::unique_ptr<Session>(StoreWatch watch)>;

// `relaunch` builds and starts a fresh session on the same data (the first one, and again when
// the game asks to quit, as a phone would start the app again). Besides the invariants, the
// run keeps a reward ledger (reward_ledger.h): no reward paid twice for one cause. Prints one
// line per event when `verbose`.
[[nodiscard]] MonkeyReport run_monkey(std::uint32_t seed, int events, const Relaunch& relaunch, bool verbose);

// Prints "monkey: crash (signal N) at seed S, event E" on a fatal signal, an uncaught
// exception or a sanitizer report, then lets the process die as it would have.
void install_crash_handler();

}  // namespace hosts
