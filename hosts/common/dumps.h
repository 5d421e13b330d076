#pragma once
// Text dumps of the game's state for scripts and tests: the node tree, the store and the host
// calls. Each is line-oriented and stable from run to run, so dumps can be compared with diff.
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Node;
class KeyValueStore;
}  // namespace eng

namespace hosts {

// One line a node, depth-first in drawing order, indented two spaces a level:
//   Kind name="n" tag=3 z=100 pos=(320,568) scale=(1,0.8192) rot=0 opacity=255 visible=1 image="a.png"
// The last field is image="..." for nodes that show an image file, text="..." for text, and is
// left out for nodes that show neither.
[[nodiscard]] std::string dump_tree(const eng::Node& root);

// One line a key, sorted: key<TAB>type<TAB>value.
[[nodiscard]] std::string dump_store(const eng::KeyValueStore& store);

// The image file a node shows, if it shows one: a sprite's file, or the picture a node built of
// pictures describes itself by (a button's normal image, a slider's track, a progress bar's
// sprite). A label shows text, even one that reads like a file name.
[[nodiscard]] std::optional<std::string> shown_image(const eng::Node& node);

// `node` and its subtree in the order the renderer draws them: passes of global z ascending,
// each in walk order (children of negative local z, the node, then its other children).
void drawing_order(const eng::Node& node, std::vector<const eng::Node*>& out);

}  // namespace hosts
