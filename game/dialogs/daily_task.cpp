/*
 * Keeps one stored integer per task id and goes to the store on each call, so progress made
 * anywhere is there when a dialog next reads it, with no dialog open.
 */
#include "game/dialogs/daily_task.h"

#include "game/shell/daily_progress.h"
#include "game/shell/store.h"

namespace {
std::string counter_key(int id) { return StoreKey("DCTask%d", id); }
}  // namespace

void DailyTask::INCDailyC(int id, int n) {
    const std::string key = counter_key(id);
    setUDint(key, getUDint(key) + n);
}

void DailyTask::NULLDailyC(int id) { setUDint(counter_key(id), 0); }

int DailyTask::Count(int id) { return getUDint(counter_key(id)); }

static_assert(kEarnGemsTask == EarnGems, "the shell's id of EarnGems is the daily tasks' own");

void CountDailyProgress(int task, int n) { DailyTask::INCDailyC(task, n); }
