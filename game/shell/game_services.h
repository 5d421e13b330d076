#pragma once
// The game's one way to the running engine's audio player and random sources. Each accessor
// gives the running engine's service; when there is no running engine, or its host left the
// slot empty, it gives the one fallback of the process (said once in the log): a player that
// plays nothing, and random sources seeded from the device's entropy, as a process without a
// seed gets them. So game code never checks for a missing service.
//
// The store has its own accessor (GameStore, store.h): without one, writes are dropped.
namespace eng {
class AudioPlayer;
class RandomSources;
}  // namespace eng

[[nodiscard]] eng::AudioPlayer& GameAudio();
[[nodiscard]] eng::RandomSources& GameRandom();
