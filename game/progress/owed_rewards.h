#pragma once
// Claimed means owed. From the player's action that claims a reward (COLLECT on a result, a
// chest opened, a spin started, the diamond offer's video paid) until its flight lands, the
// reward is owed, and what is owed is kept in the store ("OwedDiamond%d" and "OwedKey%d" of the
// reward's number): OweReward is called in the same StoreGroup as the claim's own writes,
// PayOwed credits and clears in one group, and PayEverythingOwed, at launch, pays what a
// process that died left owed. So a claimed reward is paid exactly once, whenever the process
// ends.
//
// A daily task's claim is owed from its tap ("DCClaimOwed%d" of its row holds the amount) until
// its payout, which credits it and sets the row's claim mark "IsDCClaimed%d" in one group. A
// claim whose dialog closes first is cancelled: nothing is owed and the row can be claimed again.
#include "game/shell/currency.h"

// Adds to what `from` owes; amounts below 0 are refused with a log line.
void OweReward(Reward from, int diamonds, int keys = 0);
// Credits up to `diamonds` and `keys` of what `from` owes, never more than is owed, and lowers
// what is owed by as much, in one group. Returns false when less than asked was owed (a launch
// paid it already).
bool PayOwed(Reward from, int diamonds, int keys = 0);
[[nodiscard]] int OwedDiamonds(Reward from);
[[nodiscard]] int OwedKeys(Reward from);

inline constexpr int kDailyRows = 3;
void OweDailyClaim(int row, int diamonds);
// False (nothing paid) when the row owed nothing.
bool PayDailyClaim(int row);
void CancelDailyClaim(int row);

// Pays everything owed (daily claims included), each reward in one group, with one log line
// each. At launch, after the stored values are loaded.
void PayEverythingOwed();
