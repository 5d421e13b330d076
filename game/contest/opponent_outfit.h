#pragma once
// The opponent's outfit: for each theme, the layers of the opponent's model in stacking order
// and how each layer's item is drawn at random. The room's CreateOpponentCharacter turns a
// drawn outfit into sprites; the draw itself is separate so that it can be checked for any
// sequence of random numbers.
//
// Draws take raw 32-bit numbers, reduced as unsigned:
//   full       r mod (count - 1): 0 .. count - 2, where 0 is the category's "_0" default look;
//   accessory  1 + r mod (count - 2): 1 .. count - 2;
//   coin       yes when the lowest bit is 1.
// The last item of a category (count - 1) is never drawn. A layer with a condition takes the
// coin first, then the item; a layer whose level lock is closed takes no number at all.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/types.h"

namespace contest {

enum class OutfitDraw {
    model,          // body slice or face: the picture takes the model number, nothing is drawn
    full,           // always worn
    accessory,      // worn after a coin flip says yes
    lock_only,      // worn while the category level lock is open (shoes), accessory draw
    lock_and_coin,  // worn while the lock is open and a coin says yes (purse), accessory draw
    either_garment, // one coin picks the category or its alternative, then a full draw
};

enum class OutfitMark {
    none,    // keeps the engine's unset tag, -1: never scores
    ignore,  // named "Ignore" (capital I): the lower body and face
    tag,     // tagged with the drawn item index: scores when it is 1 or more
};

struct OutfitRow {
    std::string_view picture;  // one %d: the item index, or the model number
    int category = -1;         // ItemCategoryId the count (and level lock) come from; -1 for model art
    OutfitDraw draw = OutfitDraw::full;
    eng::Vec2 position;
    float scale = 1.0f;
    OutfitMark mark = OutfitMark::none;
    eng::Vec2 anchor{0.5f, 0.5f};
    // either_garment: the layer worn when the coin says no.
    std::string_view alt_picture = {};
    int alt_category = -1;
    eng::Vec2 alt_position = {};
};

// The rows of theme 1..5 (RunningView numbering); empty for any other number.
[[nodiscard]] std::span<const OutfitRow> OpponentProfile(int theme_id);

// One drawn layer, ready to become a sprite.
struct OpponentLayer {
    std::string file;
    eng::Vec2 position;
    float scale = 1.0f;
    eng::Vec2 anchor{0.5f, 0.5f};
    int tag = -1;      // the drawn item index for scoring layers, else -1
    std::string name;  // "Ignore" for the lower body and face, else empty
};

struct OutfitSources {
    std::function<int(int category)> item_count;   // strip entries of the room's category, None included
    std::function<bool(int category)> unlocked;    // the category level lock is open
    std::function<std::uint32_t()> random;         // uniform 32-bit numbers
    int model = 1;                                 // WhichModel
};

// The outfit for the theme, in stacking order; the first layer is the lower body. A category
// with fewer than 3 items (no such category exists) is left out with a log line rather than
// dividing by zero.
[[nodiscard]] std::vector<OpponentLayer> DrawOpponentOutfit(int theme_id, const OutfitSources& sources);

}  // namespace contest
