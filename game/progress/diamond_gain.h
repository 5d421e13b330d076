#pragma once
// A diamond gain as the game makes it: counted for the daily task EarnGems (the whole amount
// asked for, also the part a full balance cannot take), then added to the balance
// (AddDiamondBalance, game/shell/currency.h). A gain of 0 changes nothing; a negative one is
// refused and logged.
#include "game/shell/currency.h"

void IncDiamond(int n, Reward from);
