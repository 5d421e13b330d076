#pragma once
// Opening a web address in the player's browser, through the host.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class HostBridge;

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

// The phone: hands the address to the host's static method `openURL(String)` of the class at
// `class_path` ("org/example/dressup/AppActivity"). A host without it opens nothing, silently,
// like every missing host method.
class HostUrlOpener final : public UrlOpener {
public:
    HostUrlOpener(std::shared_ptr<HostBridge> host, std::string class_path);
    void open_url(std::string_view url) override;

private:
    std::shared_ptr<HostBridge> host_;
    std::string class_path_;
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
