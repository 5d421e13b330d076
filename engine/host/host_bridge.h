#pragma once
// Calls from the library into static methods of the host's classes, named by class path
// ("org/example/dressup/AdActivity"), method name and JNI signature. Only string parameters
// are carried, and a method returns either nothing ("V") or a string.
// A class or method the host does not have is not an error: the call does nothing and
// reports nothing. A signature this bridge cannot carry, or one whose parameter count does
// not match the arguments, is a fault of the caller: logged, and nothing is called.
// Implementations may be called from any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class HostBridge {
public:
    virtual ~HostBridge() = default;
    // For "(...)V" methods.
    virtual void call_static(std::string_view class_path, std::string_view method, std::string_view signature,
                             const std::vector<std::string>& args = {}) = 0;
    // For "(...)Ljava/lang/String;" methods. Nothing when the method is missing or returned null.
    [[nodiscard]] virtual std::optional<std::string> call_static_string(std::string_view class_path,
                                                                        std::string_view method,
                                                                        std::string_view signature,
                                                                        const std::vector<std::string>& args = {}) = 0;
};

enum class HostReturn { none, string };

// Checks that `signature` takes exactly `arg_count` strings and returns `expected`;
// logs the fault and returns false otherwise.
[[nodiscard]] bool check_host_signature(std::string_view class_path, std::string_view method,
                                        std::string_view signature, std::size_t arg_count, HostReturn expected);

}  // namespace eng
