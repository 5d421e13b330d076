/*
 * Keeps one running count per task id in the store.
 */
#include "game/progress/daily_counters.h"

#include "game/shell/store.h"

namespace {
std::string counter_key(int id) { return StoreKey("DCTask%d", id); }
}  // namespace

void DailyCounters::INCDailyC(int id, int n) {
    const std::string key = counter_key(id);
    // A plain read, add and write, so a negative n lowers the count.
    setUDint(key, getUDint(key) + n);
}

void DailyCounters::NULLDailyC(int id) { setUDint(counter_key(id), 0); }

int DailyCounters::Count(int id) { return getUDint(counter_key(id)); }
