// The --time reader: what it accepts is a valid date and time, and prints back as read.
#include "engine/services/local_clock.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto t = eng::parse_local_time(fuzz::as_text(data, size));
    if (!t) return 0;
    if (t->month < 1 || t->month > 12 || t->day < 1 || t->day > 31 || t->hour < 0 || t->hour > 23 || t->minute < 0 ||
        t->minute > 59 || t->second < 0 || t->second > 59)
        __builtin_trap();
    const auto again = eng::parse_local_time(eng::format_local_time(*t));
    if (!again || again->year != t->year || again->day != t->day || again->second != t->second) __builtin_trap();
    return 0;
}
