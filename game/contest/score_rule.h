#pragma once
// The contest's score rule and its score flights.
//
// A contest is decided layer by layer. A layer of a character node counts when it is named
// "Hair" (the player's hair: always), or when its name is not "ignore" and its tag, the item
// index it shows, is 1 or more. The opponent's lower body and face are named "Ignore" and keep
// tag -1, and its hair is not named "Hair", so they fall under the tag rule. A counted layer
// weighs its tag; the hair weighs 1 at item index 0. Each flight adds weight x multiplier
// (5, 6 or 7) to its side's score label, whose text is the only store of the running total.
//
// The counted layers are held as node handles, taken when the contest starts: a layer is
// scored through its handle, never found again by its place among the children, and a layer
// gone meanwhile scores nothing.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/node.h"

namespace eng {
class Label;
}

namespace contest {

enum ContestSide : int { kPlayerSide = 1, kOpponentSide = 2 };

enum class WeightRule {
    hair,  // the tag, or 1 when it is 0
    tag,   // the tag
};

// How the layer counts; nullopt when it does not.
[[nodiscard]] std::optional<WeightRule> CountRule(const eng::Node& layer);
[[nodiscard]] int LayerWeight(WeightRule rule, int tag);
// The counted layers among the node's children, in child (stacking) order.
[[nodiscard]] std::vector<eng::NodeRef<eng::Node>> CountedLayers(const eng::Node& character_node);

// 5, 6 or 7 from a uniform 32-bit number.
[[nodiscard]] constexpr int ScoreMultiplier(std::uint32_t r) { return static_cast<int>(r % 3u) + 5; }
// The total a label's text stands for, read as the C library's atoi reads it: leading blanks
// and a sign, then digits; 0 when the text does not begin with a number. Saturates instead of
// overflowing.
[[nodiscard]] int ReadTotal(std::string_view text);

// Seconds from a flight's start to its label update, and how long a call keeps the room busy.
inline constexpr double kFlightTime = 0.5;
inline constexpr double kScoreHold = 1.5;

// One score call: the multiplier is drawn first; a stale handle, a layer that no longer counts
// or a missing label ends the call without effect (false). Otherwise the room runs the flight
// (a "ScoreParticle.plist" sparkle on a Bezier path from the layer to the label, bent 100 to
// the right or left by a fresh draw, "scorecounter.mp3", a pulse of the layer) and then a
// 1.5 s delay that holds its touch lock; 0.5 s after the start the label's total grows by the
// layer's weight (its tag read again then) times the multiplier. All positions are taken in
// the room's space.
bool ScoreLayer(eng::Node& room, const eng::NodeRef<eng::Node>& layer, eng::Label* label);

}  // namespace contest
