#pragma once
// Opening a web address in the player's browser, through the host.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open_url(std::string_view url) = 0;
};

// The desktop host: writes the address to the log and opens nothing.
class LoggingUrlOpener final : public UrlOpener {
public:
    void open_url(std::string_view url) override;
};

// Tests and the headless runner: keeps every address asked for.
class RecordingUrlOpener final : public UrlOpener {
public:
    void open_url(std::string_view url) override;
    [[nodiscard]] std::vector<std::string> opened() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
};

}  // namespace eng
