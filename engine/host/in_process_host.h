#pragma once
// A host made of C++ handlers: tests, the headless runner and the desktop host register the
// host methods they provide; every other method is missing. Every call is logged, found or
// not, so tests and the headless runner can read back what the game asked of its host.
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
    // The result is used by call_static_string only.
    using Handler = std::function<std::optional<std::string>(const std::vector<std::string>& args)>;

    // Replaces a handler registered under the same (class path, method, signature).
    void register_method(std::string class_path, std::string method, std::string signature, Handler handler);

    void call_static(std::string_view class_path, std::string_view method, std::string_view signature,
                     const std::vector<std::string>& args = {}) override;
    [[nodiscard]] std::optional<std::string> call_static_string(std::string_view class_path, std::string_view method,
                                                                std::string_view signature,
                                                                const std::vector<std::string>& args = {}) override;

    [[nodiscard]] std::vector<HostCall> calls() const;
    void clear_calls();
    // One line per call: "class.method signature ["arg", ...]" plus " (missing)" when not found.
    [[nodiscard]] std::string dump_calls() const;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    [[nodiscard]] std::optional<std::string> invoke(std::string_view class_path, std::string_view method,
                                                    std::string_view signature, const std::vector<std::string>& args);

    mutable std::mutex mutex_;
    std::map<Key, Handler> handlers_;
    std::vector<HostCall> calls_;
};

}  // namespace eng
