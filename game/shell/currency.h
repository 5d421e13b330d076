#pragma once
// Diamonds and keys, and the country level table.
//
// Both balances live in the store alone ("UDDiamond", "UDKey"): every read goes to the store
// and every change is one write, so a counter that reads the store each frame shows a change on
// its next frame. After the first-install grant every change goes through these functions.
//
// Balances never go below 0 and never wrap: a spend larger than the balance leaves 0, a gain
// that would pass the store's integer range stops at its top, and a negative amount (a caller's
// fault) changes nothing and is logged. None of them checks that a spend is affordable: the
// caller tests the balance against the price first.
//
// The flights only animate: each returns the seconds until its last sprite lands and never
// touches a balance, so the caller credits (or has debited) itself, usually after that time.
#include "engine/core/types.h"

namespace eng {
class Node;
}

[[nodiscard]] int GetDiamond();
[[nodiscard]] int GetKey();
// Counts the gain for the daily task EarnGems first, then adds it to the balance.
void IncDiamond(int n);
void DecDiamond(int n);
void IncKey(int n);
void DecKey(int n);

// Five "LC_GiftDiamond.png" sprites on `layer` (z 100) start around `from` and fly, one every
// 0.15 s, to (target.x, target.y + mrYMaxGap) in `layer`'s space, each with a diamond trail.
// 0.75 s.
[[nodiscard]] float AddDiamondToPanel(eng::Node* layer, const eng::Node* from, eng::Vec2 target);
// The same five sprites from (target.x, target.y + mrYMaxGap) to `to`. 0.75 s.
[[nodiscard]] float DecDiamondToPanel(eng::Node* layer, const eng::Node* to, eng::Vec2 target);
// One "LC_Key.png" at half size (z 1) flies from `from` to `target` exactly in 1 s. 1.0 s.
[[nodiscard]] float AddKeyToPanel(eng::Node* layer, const eng::Node* from, eng::Vec2 target);

inline constexpr float kDiamondFlightSeconds = 0.75f;
inline constexpr float kKeyFlightSeconds = 1.0f;

// The last level of country 1..11 (3, 10, 18, 30, 37, 48, 60, 70, 85, 105, 140); 0 for any
// other number.
[[nodiscard]] int getCountryBunch(int country);
