#include "game/progress/diamond_gain.h"

#include "game/progress/daily_counters.h"
#include "game/shell/store.h"

void IncDiamond(int n, Reward from) {
    StoreGroup group;  // the daily count and the balance in one write
    if (n > 0) DailyCounters::INCDailyC(EarnGems, n);
    AddDiamondBalance(n, from);
}
