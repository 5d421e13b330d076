/*
 * Converts strings between Java and UTF-8 through UTF-16, with the length passed explicitly both
 * ways. Incoming text is refused if anything is wrong with it, while outgoing text is repaired and
 * sent.
 */
#include "hosts/jni/jni_strings.h"

#include "engine/core/log.h"
#include "engine/host/host_strings.h"

namespace eng {

std::optional<std::string> from_host_string(JNIEnv* env, jstring text, const char* what) {
    if (!text) {
        logf(LogLevel::warn, "host", "%s: null string from the host, ignored", what);
        return std::nullopt;
    }
    const jsize length = env->GetStringLength(text);
    // Checked before the characters are fetched, so an oversized string is never copied or
    // converted.
    if (length < 0 || static_cast<std::size_t>(length) > max_host_string) {
        logf(LogLevel::warn, "host", "%s: string of %d characters from the host is too long, ignored", what,
             static_cast<int>(length));
        return std::nullopt;
    }
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        logf(LogLevel::warn, "host", "%s: could not read a string from the host, ignored", what);
        return std::nullopt;
    }
    bool replaced = false;
    std::string out = utf16_to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length)), &replaced);
    // Released before the checks below, so each later return leaves nothing held.
    env->ReleaseStringChars(text, chars);
    // The size is checked again in bytes: one UTF-16 unit can become three UTF-8 bytes, so text
    // within the first limit may exceed it here.
    if (replaced || out.size() > max_host_string) {
        logf(LogLevel::warn, "host", "%s: malformed or too long string from the host, ignored", what);
        return std::nullopt;
    }
    return out;
}

jstring to_host_string(JNIEnv* env, std::string_view text) {
    bool replaced = false;
    const std::u16string wide = utf8_to_utf16(text, &replaced);
    if (replaced) logf(LogLevel::warn, "host", "invalid UTF-8 in a string for the host; sent with replacement characters");
    jstring out = env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
    // Clearing the exception lets the caller go on using JNI after a null result.
    if (!out) env->ExceptionClear();
    return out;
}

}  // namespace eng
