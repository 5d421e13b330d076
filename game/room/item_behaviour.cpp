/*
 * Looks up how a category's layer acts when an item is put on it, from a fixed table searched by
 * the category's name. ThemeRoom asks twice for one item: at the press for the tag and the moment
 * of showing, and again when the fly-in ends for that moment and the sparkle's place. Nothing is
 * stored between the two, so both answers must come out the same.
 */
#include "game/room/item_behaviour.h"

#include <array>
#include <string_view>

#include "engine/core/log.h"

namespace room {
namespace {

struct Row {
    std::string_view word;
    ItemBehaviour behaviour;
};

constexpr ShownWhen kPress = ShownWhen::at_press;
constexpr ShownWhen kFinish = ShownWhen::at_finish;

// Words are compared exactly, capitals included, so "EyeBall" and "Eyeball" each need a row. The
// first match wins.
constexpr std::array kRows = {
    // dress side
    Row{"Dress", {true, kPress, {40, 40}}},
    Row{"Shirt", {true, kPress, {40, 40}}},
    Row{"Top", {true, kPress, {40, 40}}},
    Row{"Skirt", {true, kPress, {40, 40}}},
    Row{"Pent", {true, kPress, {0, 150}}},
    Row{"Choli", {true, kFinish, {40, 40}}},
    Row{"Scarf", {false, kFinish, {0, -100}}},
    Row{"Bangle", {false, kFinish, {0, -100}}},
    Row{"Mala", {false, kFinish, {0, -100}}},
    Row{"Bookey", {false, kFinish, {0, -100}}},
    Row{"Purse", {true, kFinish, {0, 0}}},
    Row{"Goggles", {true, kFinish, {0, 0}}},
    Row{"Watch", {true, kFinish, {0, 0}}},
    Row{"Shoes", {false, kFinish, {0, 0}}},
    // makeup side
    Row{"Hair", {true, kPress, {0, 80}}},
    Row{"Lip", {true, kPress, {0, 0}}},
    Row{"EyeBall", {false, kPress, {0, 0}}},
    Row{"Eyeball", {false, kPress, {0, 0}}},
    Row{"EyeBrow", {false, kPress, {0, 0}}},
    Row{"EyeLash", {false, kPress, {0, 0}}},
    Row{"Earring", {true, kFinish, {0, 0}}},
    Row{"Necklace", {true, kFinish, {0, 0}}},
    Row{"Crown", {true, kPress, {0, 0}}},
    Row{"Blush", {false, kFinish, {0, 0}}},
    Row{"EyeShadow", {false, kPress, {0, 0}}},
    Row{"Bindi", {false, kPress, {0, 0}}},
    Row{"Tikka", {false, kPress, {0, 0}}},
};

}  // namespace

ItemBehaviour BehaviourOf(const ThemeRecord& theme, const CategoryRecord& category) {
    ItemBehaviour found;
    bool known = false;
    for (const Row& row : kRows)
        if (row.word == category.name) {
            found = row.behaviour;
            known = true;
            break;
        }
    if (!known)
        ENG_WARN("ThemeRoom", "no apply behaviour for category %d (%.*s)", category.id,
                 static_cast<int>(category.name.size()), category.name.data());
    // Only the moment of showing is replaced. A "Dress" in the pair keeps its tag and its {40, 40}
    // offset but waits for the finish; shown at the press, it would appear in its old picture
    // while the partner is still visible.
    if (theme.exclusive_pair && (category.id == theme.exclusive_pair->first || category.id == theme.exclusive_pair->second))
        found.shown = ShownWhen::at_finish;
    return found;
}

}  // namespace room
