#pragma once
// printf-style logging with a tag. Lines go to the installed sink (standard error by default;
// the Android build would hand them to the platform log). Tests install a capturing sink.
// Data never becomes a format: pass outside text as a "%s" argument.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { debug, info, warn, error };

using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view line)>;

// Installs a sink for the whole process; an empty sink restores standard error.
// Returns the previous sink so a test can put it back.
LogSink set_log_sink(LogSink sink);

void log_write(LogLevel level, std::string_view tag, std::string_view line);

// Formats with vsnprintf; lines longer than 4 KiB are cut.
void logf(LogLevel level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

#define ENG_LOG(tag, ...) ::eng::logf(::eng::LogLevel::debug, tag, __VA_ARGS__)
#define ENG_WARN(tag, ...) ::eng::logf(::eng::LogLevel::warn, tag, __VA_ARGS__)

// Captures every line while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    [[nodiscard]] bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace eng
