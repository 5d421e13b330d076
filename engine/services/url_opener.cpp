#include "engine/services/url_opener.h"

#include "engine/core/log.h"

namespace eng {

void LoggingUrlOpener::open_url(std::string_view url) {
    logf(LogLevel::info, "url", "open %.*s", static_cast<int>(url.size()), url.data());
}

void RecordingUrlOpener::open_url(std::string_view url) {
    std::lock_guard lock(mutex_);
    opened_.emplace_back(url);
}

std::vector<std::string> RecordingUrlOpener::opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

}  // namespace eng
