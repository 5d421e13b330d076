#pragma once
// Local calendar time, from an injectable clock: the game reads the day of the month for its
// daily resets and the hour for greetings; tests and the headless runner fix the time.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct LocalTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // day of the month, 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const LocalTime&) const = default;
};

// "YYYY-MM-DDTHH:MM:SS" (a space may replace the T; the seconds may be left out).
// Nothing for text that does not name a valid time.
[[nodiscard]] std::optional<LocalTime> parse_local_time(std::string_view text);
[[nodiscard]] std::string format_local_time(const LocalTime& time);

class LocalClock {
public:
    virtual ~LocalClock() = default;
    [[nodiscard]] virtual LocalTime now() const = 0;
};

// The operating system's local time.
class SystemClock final : public LocalClock {
public:
    [[nodiscard]] LocalTime now() const override;
};

// A clock that reads what it was set to and moves only when told.
class FixedClock final : public LocalClock {
public:
    explicit FixedClock(LocalTime time = {}) : time_(time) {}
    [[nodiscard]] LocalTime now() const override { return time_; }
    void set(LocalTime time) { time_ = time; }
    // Moves forward (or back, for a negative step) across days, months and years.
    void advance(std::chrono::seconds step);

private:
    LocalTime time_;
};

}  // namespace eng
