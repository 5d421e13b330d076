#pragma once
// Daily-task progress that the shell reports. The counters and their ids belong to the daily
// tasks (game/dialogs/daily_task.h), which define CountDailyProgress; the shell only names the
// one task it advances and includes nothing of the dialogs.
inline constexpr int kEarnGemsTask = 4;  // DailyTaskId EarnGems: diamonds earned

// Adds n to the task's stored counter.
void CountDailyProgress(int task, int n);
