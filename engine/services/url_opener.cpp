/*
 * Answers open_url() in three ways: logging the address, passing it to the host, or keeping it in
 * a list guarded by a mutex.
 */
#include "engine/services/url_opener.h"

#include "engine/core/log.h"
#include "engine/host/host_bridge.h"

namespace eng {

void LoggingUrlOpener::open_url(std::string_view url) {
    // A string_view need not end in a null byte, so the length is passed as the precision.
    logf(LogLevel::info, "url", "open %.*s", static_cast<int>(url.size()), url.data());
}

HostUrlOpener::HostUrlOpener(std::shared_ptr<HostBridge> host, std::string class_path)
    : host_(std::move(host)), class_path_(std::move(class_path)) {}

void HostUrlOpener::open_url(std::string_view url) {
    if (host_) host_->call_static(class_path_, "openURL", "(Ljava/lang/String;)V", {std::string(url)});
}

void RecordingUrlOpener::open_url(std::string_view url) {
    std::lock_guard lock(mutex_);
    opened_.emplace_back(url);
}

std::vector<std::string> RecordingUrlOpener::opened() const {
    // The copy is made under the lock, so a concurrent open_url() cannot disturb it.
    std::lock_guard lock(mutex_);
    return opened_;
}

}  // namespace eng
