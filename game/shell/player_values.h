#pragma once
// The player's values at launch: the defaults written on the first install, and loading them
// from the store into the globals.

// On a store that was never launched ("IsInstallFirst" false) writes the first-install values:
// 2000 diamonds, level 1, avatar 1, name "Player8862", country 1, both volumes 1.0, "ModelCTR"
// 0, and "IsInstallFirst" true, as one store write: a killed process leaves all or none.
void WriteFirstInstallDefaults();

// WhichLevel, PlayerAvtar, PlayerName, RunningCountry, MusicVolume and SoundVolume from the
// store. A value out of its range (WhichLevel below 1, PlayerAvtar outside 1..12, a volume
// outside 0..1) comes from a corrupt or edited store; later code indexes tables with these, so
// it is replaced, in the global and in the store, by its first-install value, with one log
// line. RunningCountry always becomes the country whose range holds the level (CountryOfLevel),
// with one log line when the stored one was another. A negative "UDDiamond" or "UDKey" (kept in the
// store only) is set to 0 the same way.
void LoadGlobalsFromStore();
