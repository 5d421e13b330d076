#pragma once
// A host made of C++ handlers: tests, the headless runner and the desktop host register the
// host methods they provide; every other method is missing. Every call is logged, found or
// not, so tests and the headless runner can read back what the game asked of its host.
//
// The log is bounded: it keeps the most recent calls (log_capacity of them) and, for the older
// ones it let go, a count per method, so a game that makes a call every frame (the title
// screen hides the banner each frame) runs for hours in constant memory.
#include <functional>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/host/host_bridge.h"

namespace eng {

struct HostCall {
    std::string class_path;
    std::string method;
    std::string signature;
    std::vector<std::string> args;
    bool found = false;  // a handler was registered for it
    bool operator==(const HostCall&) const = default;
};

class InProcessHost final : public HostBridge {
public:
    static constexpr std::size_t kDefaultLogCapacity = 10000;
    explicit InProcessHost(std::size_t log_capacity = kDefaultLogCapacity) : capacity_(log_capacity) {}

    // The result is used by call_static_string only.
    using Handler = std::function<std::optional<std::string>(const std::vector<std::string>& args)>;

    // Replaces a handler registered under the same (class path, method, signature).
    void register_method(std::string class_path, std::string method, std::string signature, Handler handler);

    void call_static(std::string_view class_path, std::string_view method, std::string_view signature,
                     const std::vector<std::string>& args = {}) override;
    [[nodiscard]] std::optional<std::string> call_static_string(std::string_view class_path, std::string_view method,
                                                                std::string_view signature,
                                                                const std::vector<std::string>& args = {}) override;

    // The calls kept, oldest first.
    [[nodiscard]] std::vector<HostCall> calls() const;
    // Calls no longer kept, in all.
    [[nodiscard]] std::size_t dropped_calls() const;
    void clear_calls();  // also forgets the dropped counts
    // One line per kept call: "class.method signature ["arg", ...]" plus " (missing)" when not
    // found. When older calls were dropped, lines beginning "# " come first: how many, then
    // "# N x class.method signature" per method, most frequent first.
    [[nodiscard]] std::string dump_calls() const;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    [[nodiscard]] std::optional<std::string> invoke(std::string_view class_path, std::string_view method,
                                                    std::string_view signature, const std::vector<std::string>& args);

    void log(HostCall call);  // with mutex_ held

    mutable std::mutex mutex_;
    std::map<Key, Handler> handlers_;
    std::size_t capacity_;
    std::vector<HostCall> calls_;  // a ring once full: oldest_ is the oldest kept call
    std::size_t oldest_ = 0;
    std::map<std::string, std::size_t> dropped_;  // "class.method signature[ (missing)]" -> count
    std::size_t dropped_total_ = 0;
};

}  // namespace eng
