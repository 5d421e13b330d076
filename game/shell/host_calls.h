#pragma once
// The game's calls into static methods of the host's Java classes, through the running
// engine's host bridge. A class or method the host lacks makes a call do nothing; so does a
// game without a host bridge (a headless tool, a test that installs none).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HostMethod {
    std::string_view class_name;  // in the host's package: "AdActivity", "AppActivity", ...
    std::string_view method;
    std::string_view signature;   // JNI form, "(Ljava/lang/String;)V"
};

void CallHost(const HostMethod& method, const std::vector<std::string>& args = {});
// The method's string result; nothing when it is missing or returned none.
[[nodiscard]] std::optional<std::string> CallHostForString(const HostMethod& method,
                                                           const std::vector<std::string>& args = {});
