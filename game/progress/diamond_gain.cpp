#include "game/progress/diamond_gain.h"

#include "game/progress/daily_counters.h"

void IncDiamond(int n, Reward from) {
    if (n > 0) DailyCounters::INCDailyC(EarnGems, n);
    AddDiamondBalance(n, from);
}
