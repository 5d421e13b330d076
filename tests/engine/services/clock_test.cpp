/*
 * Checks calendar arithmetic and the text form of local times. A settable clock is moved over day,
 * month and year ends in both directions, the parser is held to the formatter's output and a
 * shorter form, and the real clock is only checked for plausible ranges.
 */
#include <gtest/gtest.h>

#include "engine/services/local_clock.h"

namespace eng {
namespace {

TEST(FixedClock, AdvancesAcrossDaysMonthsAndLeapYears) {
    FixedClock clock(LocalTime{2024, 2, 28, 23, 59, 30});
    // 23:59:30 plus 45 seconds is 00:00:15 the next day, which is the 29th because 2024 is a leap
    // year.
    clock.advance(std::chrono::seconds(45));
    EXPECT_EQ(clock.now(), (LocalTime{2024, 2, 29, 0, 0, 15}));
    clock.advance(std::chrono::hours(24));
    EXPECT_EQ(clock.now(), (LocalTime{2024, 3, 1, 0, 0, 15}));
    // A negative step borrows across midnight and back over the month's end, from 1 March to 29
    // February.
    clock.advance(-std::chrono::seconds(16));
    EXPECT_EQ(clock.now(), (LocalTime{2024, 2, 29, 23, 59, 59}));
    clock.set(LocalTime{2026, 12, 31, 12, 0, 0});
    clock.advance(std::chrono::hours(12));
    EXPECT_EQ(clock.now().year, 2027);
    EXPECT_EQ(clock.now().day, 1);
}

TEST(LocalTimeText, ParsesWhatItFormatsAndRefusesTheRest) {
    EXPECT_EQ(parse_local_time("2026-12-27T10:05:09"), (LocalTime{2026, 12, 27, 10, 5, 9}));
    EXPECT_EQ(parse_local_time("2026-12-27 10:05"), (LocalTime{2026, 12, 27, 10, 5, 0}));
    EXPECT_EQ(format_local_time(LocalTime{2026, 1, 2, 3, 4, 5}), "2026-01-02T03:04:05");
    // Refused are a day the month lacks, hour 24, trailing text after a full time and a separator
    // other than "T" or a space.
    for (const char* bad : {"", "2026-02-30T10:00:00", "2026-12-27T24:00", "2026-12-27T10:00:00x", "tomorrow",
                            "2026-12-27X10:00"})
        EXPECT_FALSE(parse_local_time(bad)) << bad;
}

TEST(SystemClock, ReadsAPlausibleLocalTime) {
    const LocalTime now = SystemClock().now();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.day >= 1 && now.day <= 31 && now.hour >= 0 && now.hour <= 23);
}

}  // namespace
}  // namespace eng
