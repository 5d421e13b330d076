#pragma once
// The local time of day the game's daily rules read (daily tasks, the spin wheel's free spin,
// the rooms' video unlocks): the engine's clock service, so tests and the headless runner fix
// and move the day; the system clock when no clock is installed.
#include "engine/services/local_clock.h"

[[nodiscard]] eng::LocalTime LocalNow();
