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
// Every gain names the reward that pays it, and every applied change (gain or spend) goes to the
// balance watcher when one is installed, so a watcher can tell each reward's payments apart
// and check them against what caused them (the random-input soak does).
//
// The flights only animate: each returns the seconds until its last sprite lands and never
// touches a balance, so the caller credits (or has debited) itself, usually after that time.

#include <functional>
#include <optional>

#include "engine/core/types.h"

namespace eng {
class Node;
}

// What pays a gain.
enum class Reward : unsigned char {
    win_result,        // the win result's boxes: 100 diamonds and a key
    loss_result,       // the loss result's box: 25 diamonds
    result_video,      // a result's rewarded video: 500 diamonds
    chest,             // one chest's diamonds (or the chests still in flight as the room closes)
    daily_task,        // one daily task's claim
    diamond_offer,     // the diamond offer's rewarded video
    spin,              // one turn of the wheel
    level_reward,      // the diamonds of a level reached
    country_arrival,   // the reward of a country reached
};
inline constexpr int kRewardKinds = 9;
// "win result", "chest", ...: the reward's name in log lines and messages.
[[nodiscard]] const char* RewardName(Reward reward);

// One change of a balance as it was applied (after the clamps): `by` > 0 is a gain paid by
// `reward`, `by` < 0 a spend (no reward). A call that changes nothing reports nothing.
struct BalanceChange {
    bool keys = false;  // "UDKey"; else "UDDiamond"
    int by = 0;
    std::optional<Reward> reward;
    friend bool operator==(const BalanceChange&, const BalanceChange&) = default;
};
using BalanceWatch = std::function<void(const BalanceChange&)>;
// Installs the process's one balance watcher (an empty one: none) and returns the one before,
// so whoever installs it can put the previous back. Called on the game's thread.
BalanceWatch WatchBalances(BalanceWatch watch);

[[nodiscard]] int GetDiamond();
[[nodiscard]] int GetKey();
// The balance step of a diamond gain, nothing else: the game's gains go through IncDiamond
// (game/progress/diamond_gain.h), which counts them for the daily task EarnGems first. A
// negative n changes nothing and is logged under IncDiamond's name.
void AddDiamondBalance(int n, Reward from);
void DecDiamond(int n);
void IncKey(int n, Reward from);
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
// The country whose level range holds `level`: 1 up to level 3, 2 for 4..10, ..., 11 for 106 and
// every level past 140 (the data ends there). 1 for a level below 1.
[[nodiscard]] int CountryOfLevel(int level);
