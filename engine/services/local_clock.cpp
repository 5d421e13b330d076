/*
 * Converts local times to and from text, reads the system's, and moves a fixed one. Parsing scans
 * the date with hours and minutes, then optional seconds, and checks ranges last; advance goes
 * through a count of seconds, so calendar carries need no code of their own.
 */
#include "engine/services/local_clock.h"

#include <cstdio>
#include <ctime>

namespace eng {

std::optional<LocalTime> parse_local_time(std::string_view text) {
    if (text.size() > 32) return std::nullopt;
    const std::string copy(text);
    LocalTime t;
    char sep = 0;
    int consumed = 0;
    // %n does not count as a field, so a full match gives 6. For "2024-03-05 07:08" consumed is
    // 16, the whole length, and the seconds stay 0.
    int fields = std::sscanf(copy.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &t.year, &t.month, &t.day, &sep, &t.hour,
                             &t.minute, &consumed);
    if (fields < 6 || (sep != 'T' && sep != ' ')) return std::nullopt;
    if (static_cast<std::size_t>(consumed) < copy.size()) {
        int more = 0;
        // The seconds must end exactly where the text ends; anything after them refuses it.
        if (std::sscanf(copy.c_str() + consumed, ":%2d%n", &t.second, &more) != 1 ||
            static_cast<std::size_t>(consumed + more) != copy.size())
            return std::nullopt;
    }
    const auto ymd = std::chrono::year(t.year) / std::chrono::month(static_cast<unsigned>(t.month)) /
                     std::chrono::day(static_cast<unsigned>(t.day));
    // ok() also rejects days the month lacks, such as 30 February.
    if (!ymd.ok() || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    return t;
}

std::string format_local_time(const LocalTime& t) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buffer;
}

LocalTime SystemClock::now() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void FixedClock::advance(std::chrono::seconds step) {
    using namespace std::chrono;
    const sys_days date = year(time_.year) / month(static_cast<unsigned>(time_.month)) / day(static_cast<unsigned>(time_.day));
    const sys_seconds moved = date + hours(time_.hour) + minutes(time_.minute) + seconds(time_.second) + step;
    // floor rounds down before 1970 too, keeping the time of day non-negative. 2024-03-01T00:00:10
    // moved by -20 seconds gives 2024-02-29T23:59:50.
    const sys_days new_date = floor<days>(moved);
    const year_month_day ymd(new_date);
    const hh_mm_ss clock(moved - new_date);
    time_ = {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
             static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(clock.hours().count()),
             static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count())};
}

}  // namespace eng
