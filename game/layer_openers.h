#pragma once
// Layers: engine < shell < progress < dialogs < contest < room, screens < scene_table, layer_openers.
//
// Opening a screen or dialog layer by its class name, as its opener would, on whatever scene is
// running. The headless runner's `open NAME` uses this to reach screens whose opener (a hub
// button, a map building) is not built yet or is many taps away. The table itself lives at the
// game's top (game/layer_openers.cpp), beside the scene-target table: a new screen is one row.
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace eng {
class Node;
class Scene;
}  // namespace eng

struct LayerOpenerRow {
    std::string_view name;  // the layer's class name, as `open NAME` spells it
    // Builds the layer and adds it to `root` (the running scene's root layer) at z 100, with
    // whatever its opener calls on it after adding; false when the layer's set-up fails.
    bool (*open)(eng::Node& root);
};

// The row of `name` (exact, case-sensitive), or nullptr.
[[nodiscard]] const LayerOpenerRow* FindLayerOpener(std::string_view name);
// Every row, in table order (the soak picks from them).
[[nodiscard]] std::span<const LayerOpenerRow> LayerOpenerRows();
// Every row's name, in table order, separated by ", " (for error messages).
[[nodiscard]] std::string LayerOpenerNames();
// Opens `name` on the running scene's root layer (its first child). An empty result is
// success; otherwise it says why nothing was opened.
[[nodiscard]] std::string OpenLayerByName(eng::Scene* running, std::string_view name);
