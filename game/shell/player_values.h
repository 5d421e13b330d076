#pragma once
// The player's values at launch: the defaults written on the first install, and loading them
// from the store into the globals.

// On a store that was never launched ("IsInstallFirst" false) writes the first-install values:
// 2000 diamonds, level 1, avatar 1, name "Player8862", country 1, both volumes 1.0, "ModelCTR"
// 0, and only then "IsInstallFirst" true, so that a process killed in between repeats the
// whole step on its next launch instead of keeping half of it for good.
void WriteFirstInstallDefaults();

// WhichLevel, PlayerAvtar, PlayerName, RunningCountry, MusicVolume and SoundVolume from the
// store. A value out of its range (WhichLevel below 1, PlayerAvtar outside 1..12,
// RunningCountry outside 1..11, a volume outside 0..1) comes from a corrupt or edited store;
// later code indexes tables with these, so it is replaced, in the global and in the store, by
// its first-install value, with one log line. A negative "UDDiamond" or "UDKey" (kept in the
// store only) is set to 0 the same way.
void LoadGlobalsFromStore();
