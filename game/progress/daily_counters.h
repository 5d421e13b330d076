#pragma once
// Layers: engine < shell < progress < dialogs < contest < room, screens < scene_table, layer_openers.
// game/progress holds the rules and tables that several screens share and that draw nothing:
// the daily-task counters and task table (here), the level-wise unlock table, the win
// progression and the country names (level_wise_unlock.h), the diamond gain the daily tasks
// count (diamond_gain.h) and the contest's random source (contest_random.h).
//
// The seven daily tasks' progress counters, which the whole game advances: one stored counter
// per task, "DCTask%d" with the task's id; events all over the game advance it whether or not
// the task is among the day's three, and whether or not the daily-task dialog is open. Counters
// have no upper bound; they fall only through NULLDailyC (the win streak) and the dialog's daily
// reset. The dialog (game/dialogs/daily_task.h) derives from DailyCounters, so the game calls
// them as DailyTask::INCDailyC and so on.
#include <array>

enum DailyTaskId : int {
    CompleteGames = 0,
    UseLipstick = 1,
    WinGames = 2,
    WinChestRoom = 3,
    EarnGems = 4,
    WinStreak = 5,
    BuyAccessories = 6,
};

struct DailyTaskRecord {
    const char* text;  // shown as written
    int target;        // the counter value at which the task is done
    int reward;        // diamonds paid by its claim
};

class DailyCounters {
public:
    static constexpr int kTaskCount = 7;
    // In DailyTaskId order. EarnGems asks for 1500 although its text says 500.
    static constexpr std::array<DailyTaskRecord, kTaskCount> kTasks = {{
        {"Complete 8 Games", 8, 300},
        {"Use lipstick in 5 games", 5, 250},
        {"Win 1 games", 1, 200},
        {"Win 3 Chest Room", 3, 175},
        {"Earn 500 gems from games", 1500, 400},
        {"Win 3 games in row", 3, 500},
        {"Buy 3 accessories", 3, 200},
    }};

    // Adds n to the task's stored counter (flushed). Any id forms a key; the game passes 0..6.
    static void INCDailyC(int id, int n);
    // Stores 0 as the task's counter (flushed).
    static void NULLDailyC(int id);
    // The stored counter of the task (0 when never written).
    [[nodiscard]] static int Count(int id);
};
