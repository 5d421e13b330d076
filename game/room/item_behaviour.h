#pragma once
// How a category behaves when its items are applied to the model: one row per kind of
// category (keyed by the word its pictures carry), the same in every theme that has it. The
// None thumb and the reset follow the category's CategoryKind (default picture or hidden
// layer); this row adds the rest.
#include "engine/core/types.h"
#include "game/room/theme_table.h"

namespace room {

enum class ShownWhen {
    at_press,     // the layer shows at once (an optional one with its previous picture)
    at_finish,    // the layer shows when the fly-in copy arrives
};

struct ItemBehaviour {
    bool tagged = false;  // the layer's tag holds the applied item index (the contest scores it)
    ShownWhen shown = ShownWhen::at_finish;
    eng::Vec2 sparkle_offset;  // from the layer's position, in the character node
};

// The row of the category in that theme. A garment of the theme's exclusive pair shows by its
// None thumb or at the finish, whatever its word says elsewhere. A word without a row gets an
// untagged, shown-at-finish behaviour (logged).
[[nodiscard]] ItemBehaviour BehaviourOf(const ThemeRecord& theme, const CategoryRecord& category);

// The sparkle's scale on the makeup side (the model is zoomed there); the dress side keeps 1.
inline constexpr float kMakeupSparkleScale = 0.5f;

}  // namespace room
