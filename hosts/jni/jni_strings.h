#pragma once
// Strings across JNI, always through UTF-16 (GetStringChars / NewString) so that characters
// outside the basic plane and NULs survive, which the JVM's modified UTF-8 would mangle.
#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A string handed in by the host. A null, over-long (eng::max_host_string) or malformed
// (lone surrogate) string gives nothing, with a log line naming `what`. The characters are
// released before returning.
[[nodiscard]] std::optional<std::string> from_host_string(JNIEnv* env, jstring text, const char* what);

// A new local reference; nothing (with the Java exception cleared) when the JVM is out of
// memory. Invalid UTF-8 is sent with U+FFFD in its place, and logged.
[[nodiscard]] jstring to_host_string(JNIEnv* env, std::string_view text);

}  // namespace eng
