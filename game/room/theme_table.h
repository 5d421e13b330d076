#pragma once
// The theme table: everything that tells the five theme rooms apart, as constant data built
// into the program. One ThemeRecord per theme (1 Indian, 2 casual, 3 glam, 4 beach,
// 5 western, the RunningView values); each lists its dress and makeup categories and the stack
// of character layers that draws the model. Nothing here changes at run time.
//
// Category ids (ItemCategoryId): dress categories are numbered 0, 1, ... in side-panel order,
// makeup categories 10, 11, ...; the category position on its side is the id on the dress side
// and id - 10 on the makeup side. Item index 0 is the None thumb; a category's item count
// includes it.
//
// Per-category columns. Data that a room part keeps per theme and category (side-panel icon,
// thumb-picture prefix, and later sparkle offsets and apply behaviour) is a field of the
// CategoryRecord, so that every part reaches it by the same category id and no part keeps a
// parallel list of its own.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/node.h"
#include "engine/core/types.h"

class TopPanel;

namespace room {

inline constexpr int kMakeupIdBase = 10;
inline constexpr int kThemeCount = 5;

enum class CategoryKind {
    // Item 0 is a real picture: the layer starts with (and returns to) the "_0" file.
    default_present,
    // Nothing to draw for item 0: the layer starts hidden with the "_1" file loaded.
    optional,
};

// Which unlock level closes a category until the player reaches it: an entry of DUnLockIndex
// (dress_0 Purse, dress_1 Shoes) or MUnLockIndex (makeup_0 Blush .. makeup_3 EyeLash).
enum class LevelLock { none, dress_0, dress_1, makeup_0, makeup_1, makeup_2, makeup_3 };

struct CategoryRecord {
    int id = 0;                // ItemCategoryId
    std::string_view name;     // the word the category's layer files carry
    int item_count = 0;        // strip entries, the None thumb included
    CategoryKind kind = CategoryKind::optional;
    LevelLock level_lock = LevelLock::none;
    std::string_view icon;          // the side-panel thumb's icon picture
    std::string_view thumb_prefix;  // item thumbs show prefix + item index + ".png"

    [[nodiscard]] bool makeup() const { return id >= kMakeupIdBase; }
    // The place on its side: the id on the dress side, id - 10 on the makeup side.
    [[nodiscard]] int position() const { return makeup() ? id - kMakeupIdBase : id; }
};

// What a character layer shows: a category's items, or a slice of the body, or the face.
enum class LayerShows { category, lower_body, upper_body, third_body, face };

struct LayerRecord {
    LayerShows shows = LayerShows::category;
    int category = -1;  // the ItemCategoryId for LayerShows::category, else -1
    eng::Vec2 position;  // in the character node, design points
    float scale = 1.0f;
    eng::Vec2 anchor{0.5f, 0.5f};
    bool starts_shown = true;
    std::string_view node_name;  // "", "ignore" or "Hair"
};

// The store keys of the category level locks: "IsMainPanel%dUnlocked" and its kin carry the
// category id alone (shared by the rooms that use them), or the theme first
// ("Is%dMainPanel%dUnlocked").
enum class LevelKeyForm { shared, theme_scoped };

// Which applied dress categories (the dress row of ViewItemApply) let a look be submitted.
enum class MainGarment {
    first_or_second,   // id 0 or id 1 (Indian: Choli or Dress)
    first_and_second,  // id 0 and id 1 (casual: Shirt and Pent)
    first,             // id 0 alone
};

struct ThemeRecord {
    int theme_id = 0;                   // RunningView and SceneTargetId
    std::string_view room_class;        // "IndianView", ...
    char letter = '?';                  // first letter of every themed file name
    eng::NodeRef<TopPanel>* top_panel;  // the process-wide pointer the room keeps its top panel in
    const char* background_format;      // one %d, drawn from background_range
    std::pair<int, int> background_range;
    std::span<const CategoryRecord> dress;   // ids 0, 1, ...
    std::span<const CategoryRecord> makeup;  // ids 10, 11, ...
    std::span<const LayerRecord> layers;     // creation order = stacking order, bottom first
    MainGarment main_garment = MainGarment::first;
    std::optional<std::pair<int, int>> exclusive_pair;  // two dress ids of which only one shows
    eng::Vec2 makeup_zoom;  // where the character node goes for the makeup side
    bool ads_at_entry = true;
    LevelKeyForm level_keys = LevelKeyForm::shared;

    // The category of that id, nullptr when the theme has none.
    [[nodiscard]] const CategoryRecord* category(int id) const;
    // The layer that draws the category, nullptr when the theme has no such category.
    [[nodiscard]] const LayerRecord* layer_of(int category_id) const;
    // The categories of one side: makeup for ids from 10 on.
    [[nodiscard]] std::span<const CategoryRecord> side(bool makeup_side) const { return makeup_side ? makeup : dress; }
    // Whether the applied dress categories satisfy the main-garment rule.
    [[nodiscard]] bool MainGarmentApplied(const bool* dress_row) const;
};

// The record of theme 1..5; nullptr for any other number.
[[nodiscard]] const ThemeRecord* FindTheme(int theme_id);
// All five, in theme order.
[[nodiscard]] std::span<const ThemeRecord> AllThemes();

// "B_D_Dress_3.png": letter, "_D_" or "_M_", category name, "_", item index. Empty for a
// category the theme lacks.
[[nodiscard]] std::string LayerFileName(const ThemeRecord& theme, int category_id, int item_index);
// "I_Body_2_1.png" (slice 1 lower, 2 upper, 3 the western third) and "I_Face_2.png", for the
// model number (WhichModel).
[[nodiscard]] std::string BodyFileName(const ThemeRecord& theme, int slice, int model);
[[nodiscard]] std::string FaceFileName(const ThemeRecord& theme, int model);
// The file a layer starts with: the "_0" item of a default-present category, the "_1" item of
// an optional one, the body slice or face of the model.
[[nodiscard]] std::string LayerStartFile(const ThemeRecord& theme, const LayerRecord& layer, int model);

}  // namespace room
