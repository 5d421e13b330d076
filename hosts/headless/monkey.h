#pragma once
// The random-input soak: seeded events (taps, drags, the back key, host callbacks, pause and
// resume, background and foreground) with virtual time between them, and the game's
// invariants checked after every one. The same seed gives the same run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace eng {
class Engine;
class KeyValueStore;
}  // namespace eng

namespace hosts {

class Session;

struct MonkeyFailure {
    std::uint32_t seed = 0;
    int event = 0;  // 1-based; 0 for a failure before the first event
    std::string message;
};

// The first broken invariant, if any.
[[nodiscard]] std::optional<std::string> check_invariants(const eng::Engine* engine, const eng::KeyValueStore& store);

// `relaunch` builds and starts a fresh session on the same data (used when the game asks to
// quit, as a phone would start the app again). Prints one line per event when `verbose`.
[[nodiscard]] std::optional<MonkeyFailure> run_monkey(std::uint32_t seed, int events,
                                                      const std::function<std::unique_ptr<Session>()>& relaunch,
                                                      bool verbose);

// Prints "monkey: crash (signal N) at seed S, event E" on a fatal signal, an uncaught
// exception or a sanitizer report, then lets the process die as it would have.
void install_crash_handler();

}  // namespace hosts
