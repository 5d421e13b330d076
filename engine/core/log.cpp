/*
 * Sends each log line to one process-wide sink, or to standard error when none is set. A single
 * mutex guards both swapping the sink and calling it. LogCapture swaps itself in for its lifetime
 * and then puts back the sink it found.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {
std::mutex g_sink_mutex;
LogSink g_sink;

const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::debug: return "D";
        case LogLevel::info: return "I";
        case LogLevel::warn: return "W";
        case LogLevel::error: return "E";
    }
    return "?";
}
}  // namespace

LogSink set_log_sink(LogSink sink) {
    std::lock_guard lock(g_sink_mutex);
    LogSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

// The lock is held while the sink runs, so calls do not overlap, and a sink must not log or
// replace the sink itself.
void log_write(LogLevel level, std::string_view tag, std::string_view line) {
    std::lock_guard lock(g_sink_mutex);
    if (g_sink) {
        g_sink(level, tag, line);
        return;
    }
    // A string_view need not be null-terminated, hence the explicit lengths.
    std::fprintf(stderr, "%s/%.*s: %.*s\n", level_name(level), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(line.size()), line.data());
}

void logf(LogLevel level, const char* tag, const char* fmt, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    log_write(level, tag ? tag : "", buffer);
}

LogCapture::LogCapture() {
    previous_ = set_log_sink([this](LogLevel, std::string_view tag, std::string_view line) {
        lines_.emplace_back(std::string(tag) + ": " + std::string(line));
    });
}

// Nested captures must end in reverse order of creation, since each restores the sink it found.
LogCapture::~LogCapture() { set_log_sink(std::move(previous_)); }

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace eng
