/*
 * Plays the shared contest result with the loss record, then counts the contest in the daily tasks
 * and the stored counters and resets the win streak.
 */
#include "game/dialogs/level_fail.h"

#include "game/dialogs/daily_task.h"
#include "game/shell/store.h"

namespace {

const ResultRecord kLoss = {"LevelFail", "LevelFail - ", "LF_YouLoseTxt.png", 25, false, 0.8, 1.6, "ComFromFail", Reward::loss_result};

void AddOne(const char* key) { setUDint(key, getUDint(key) + 1); }

}  // namespace

LevelFail::LevelFail() : ContestResult(kLoss) {}

void LevelFail::CompleteAction() {
    ContestResult::CompleteAction();
    DailyTask::INCDailyC(CompleteGames, 1);
    DailyTask::NULLDailyC(WinStreak);
    AddOne("UDTotalGames");
    AddOne("SpinCTR");
    AddOne("ModelCTR");
}
