/*
 * Parses a JNI signature from left to right, consuming the parenthesis, the string parameters and
 * the closing parenthesis, so that what remains must be the return type.
 */
#include "engine/host/host_bridge.h"

#include "engine/core/log.h"

namespace eng {

bool check_host_signature(std::string_view class_path, std::string_view method, std::string_view signature,
                          std::size_t arg_count, HostReturn expected) {
    constexpr std::string_view string_type = "Ljava/lang/String;";
    std::string_view rest = signature;
    std::size_t strings = 0;
    bool ok = !rest.empty() && rest.front() == '(';
    if (ok) rest.remove_prefix(1);
    while (ok && rest.starts_with(string_type)) {
        rest.remove_prefix(string_type.size());
        ++strings;
    }
    ok = ok && rest.starts_with(')');
    if (ok) rest.remove_prefix(1);
    // Comparing the whole remainder also refuses trailing text. "(Ljava/lang/String;)V" fits one
    // argument and HostReturn::none; an int parameter stops the loop early and fails at the
    // parenthesis check.
    ok = ok && strings == arg_count && rest == (expected == HostReturn::none ? std::string_view("V") : string_type);
    // The views need not end in a NUL, so each is printed with its explicit length.
    if (!ok)
        logf(LogLevel::error, "host", "not calling %.*s.%.*s: signature \"%.*s\" does not fit %zu string argument(s) and a %s result",
             static_cast<int>(class_path.size()), class_path.data(), static_cast<int>(method.size()), method.data(),
             static_cast<int>(signature.size()), signature.data(), arg_count,
             expected == HostReturn::none ? "void" : "string");
    return ok;
}

}  // namespace eng
