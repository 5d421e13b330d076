/*
 * Holds the fixed data for the five dress-up rooms and answers lookups on it: categories, layers,
 * and the image file names built from them. Each room has a dress table, a makeup table and a
 * layer stack, which kThemes ties together in one record. Callers get a record from FindTheme or
 * AllThemes, then pass it to the file name functions, which turn a category id back into its table
 * entry through ThemeRecord::category. Nothing here changes at run time, but ids must agree
 * between the category tables, the layer stacks and the id literals in kThemes.
 */
#include "game/room/theme_table.h"

#include <array>
#include <cstdio>

#include "game/shell/globals.h"

namespace room {
namespace {

using K = CategoryKind;
using L = LevelLock;
// The kind decides which item LayerStartFile loads first: index 0 for kPresent, index 1 for
// kOptional. In the stacks below, kOptional categories start hidden, while kPresent ones start
// shown except the Indian Dress.
constexpr K kPresent = K::default_present;
constexpr K kOptional = K::optional;

// ---- categories: id, name, item count, kind, level lock, side-panel icon, thumb prefix ----

constexpr std::array<CategoryRecord, 6> kIndianDress{{
    {0, "Choli", 11, kPresent, L::none, "I_D_M_Choli.png", "I_D_T_Choli_"},
    {1, "Dress", 11, kPresent, L::none, "I_D_M_Dress.png", "I_D_T_Dress_"},
    {2, "Bangle", 12, kOptional, L::none, "I_D_M_Bangles.png", "I_D_T_Bangle_"},
    {3, "Purse", 12, kOptional, L::dress_0, "C_D_M_Purse.png", "I_D_T_Purse_"},
    {4, "Mala", 12, kOptional, L::none, "I_D_M_Mala.png", "I_D_T_Mala_"},
    {5, "Shoes", 12, kOptional, L::dress_1, "C_D_M_Shoes.png", "I_D_T_Shoes_"},
}};
// Makeup ids start at 10, apart from the dress ids that start at 0, so an id alone tells
// ThemeRecord::category which table to search. Ids are per room: Lip is 13 here but 12 in the
// casual room, so an id means nothing without its theme. The name column goes into layer file
// names as spelled, giving "I_M_Eyeball_0.png" here against "C_M_EyeBall_0.png" in the casual
// room, so a change of case changes the file asked for.
constexpr std::array<CategoryRecord, 11> kIndianMakeup{{
    {10, "Hair", 11, kPresent, L::none, "C_M_M_Hair.png", "I_M_T_Hair_"},
    {11, "Bindi", 12, kOptional, L::none, "I_M_M_Bindi.png", "I_M_T_Bindi_"},
    {12, "Eyeball", 11, kPresent, L::none, "C_M_M_EyeBall.png", "I_M_T_Eyeball_"},
    {13, "Lip", 11, kPresent, L::none, "C_M_M_Lips.png", "I_M_T_Lip_"},
    {14, "Blush", 12, kOptional, L::makeup_0, "C_M_M_Blush.png", "I_M_T_Blush_"},
    {15, "Earring", 12, kOptional, L::makeup_2, "C_M_M_Earrings.png", "I_M_T_Earring_"},
    {16, "Necklace", 12, kOptional, L::makeup_1, "C_M_M_Necklace.png", "I_M_T_NeckLace_"},
    {17, "EyeBrow", 11, kPresent, L::none, "C_M_M_EyeBrow.png", "I_M_T_Eyebrow_"},
    {18, "EyeLash", 11, kPresent, L::makeup_3, "C_M_M_EyeLash.png", "I_M_T_EyeLash_"},
    {19, "EyeShadow", 12, kOptional, L::none, "C_M_M_EyeShadow.png", "I_M_T_Eyeshadow_"},
    {20, "Tikka", 11, kOptional, L::none, "I_M_M_Tikka.png", "I_M_T_Tikka_"},
}};

// Item counts don't follow from the kind: Shirt has 10 and Pent 11, though both are kPresent. The
// first two entries must stay at ids 0 and 1, because this room's main garment rule tests exactly
// those two.
constexpr std::array<CategoryRecord, 6> kCasualDress{{
    {0, "Shirt", 10, kPresent, L::none, "C_D_M_Shirt.png", "C_D_T_Shirt_"},
    {1, "Pent", 11, kPresent, L::none, "C_D_M_Pent.png", "C_D_T_Pent_"},
    {2, "Scarf", 12, kOptional, L::none, "C_D_M_Scarf.png", "C_D_T_Scarf_"},
    {3, "Purse", 12, kOptional, L::dress_0, "C_D_M_Purse.png", "C_D_T_Purse_"},
    {4, "Goggles", 12, kOptional, L::none, "C_D_M_Goggles.png", "C_D_T_Goggles_"},
    {5, "Shoes", 12, kOptional, L::dress_1, "C_D_M_Shoes.png", "C_D_T_Shoes_"},
}};
// The level locks go with the category, not its id: Blush is makeup_0, Necklace makeup_1, Earring
// makeup_2 and EyeLash makeup_3 in all five rooms. EyeLash is locked and yet kPresent, so its
// layer is on show from the start with item 0.
constexpr std::array<CategoryRecord, 9> kCasualMakeup{{
    {10, "Hair", 11, kPresent, L::none, "C_M_M_Hair.png", "C_M_T_Hair_"},
    {11, "EyeBall", 11, kPresent, L::none, "C_M_M_EyeBall.png", "C_M_T_EyeBall_"},
    {12, "Lip", 11, kPresent, L::none, "C_M_M_Lips.png", "C_M_T_Lip_"},
    {13, "Blush", 12, kOptional, L::makeup_0, "C_M_M_Blush.png", "C_M_T_Blush_"},
    {14, "Earring", 12, kOptional, L::makeup_2, "C_M_M_Earrings.png", "C_M_T_EarRing_"},
    {15, "Necklace", 12, kOptional, L::makeup_1, "C_M_M_Necklace.png", "C_M_T_NeckLace_"},
    {16, "EyeBrow", 11, kPresent, L::none, "C_M_M_EyeBrow.png", "C_M_T_EyeBrow_"},
    {17, "EyeLash", 11, kPresent, L::makeup_3, "C_M_M_EyeLash.png", "C_M_T_EyeLash_"},
    {18, "EyeShadow", 12, kOptional, L::none, "C_M_M_EyeShadow.png", "C_M_T_EyeShadow_"},
}};

// Icons can be shared between rooms, so the icon letter need not match the room's: Scarf here uses
// "C_D_M_Scarf.png" but has its own "G_D_T_Scarf_" thumbs. Neither column can be derived from the
// theme letter.
constexpr std::array<CategoryRecord, 7> kGlamDress{{
    {0, "Top", 11, kPresent, L::none, "G_D_M_Top.png", "G_D_T_Top_"},
    {1, "Skirt", 11, kPresent, L::none, "G_D_M_Skirt.png", "G_D_T_Skirt_"},
    {2, "Scarf", 12, kOptional, L::none, "C_D_M_Scarf.png", "G_D_T_Scarf_"},
    {3, "Purse", 12, kOptional, L::dress_0, "C_D_M_Purse.png", "G_D_T_Purse_"},
    {4, "Watch", 12, kOptional, L::none, "G_D_M_Watch.png", "G_D_T_Watch_"},
    {5, "Goggles", 12, kOptional, L::none, "C_D_M_Goggles.png", "G_D_T_Goggles_"},
    {6, "Shoes", 12, kOptional, L::dress_1, "C_D_M_Shoes.png", "G_D_T_Shoes_"},
}};
// Thumb prefixes are spelled out because they can differ from the name in case: EyeBrow has
// "G_M_T_Eyebrow_" and Necklace "G_M_T_NeckLace_".
constexpr std::array<CategoryRecord, 9> kGlamMakeup{{
    {10, "Hair", 11, kPresent, L::none, "C_M_M_Hair.png", "G_M_T_Hair_"},
    {11, "EyeBall", 11, kPresent, L::none, "C_M_M_EyeBall.png", "G_M_T_EyeBall_"},
    {12, "Lip", 11, kPresent, L::none, "C_M_M_Lips.png", "G_M_T_Lip_"},
    {13, "Blush", 12, kOptional, L::makeup_0, "C_M_M_Blush.png", "G_M_T_Blush_"},
    {14, "Earring", 12, kOptional, L::makeup_2, "C_M_M_Earrings.png", "G_M_T_EarRing_"},
    {15, "Necklace", 12, kOptional, L::makeup_1, "C_M_M_Necklace.png", "G_M_T_NeckLace_"},
    {16, "EyeBrow", 11, kPresent, L::none, "C_M_M_EyeBrow.png", "G_M_T_Eyebrow_"},
    {17, "EyeLash", 11, kPresent, L::makeup_3, "C_M_M_EyeLash.png", "G_M_T_EyeLash_"},
    {18, "EyeShadow", 12, kOptional, L::none, "C_M_M_EyeShadow.png", "G_M_T_EyeShadow_"},
}};

// With a single garment, the accessories move down: Purse is 2 here but 3 in the glam room. The
// layer stack for this room uses these shifted ids.
constexpr std::array<CategoryRecord, 5> kBeachDress{{
    {0, "Dress", 10, kPresent, L::none, "B_D_M_Dress.png", "B_D_T_Dress_"},
    {1, "Scarf", 11, kOptional, L::none, "C_D_M_Scarf.png", "B_D_T_Scarf_"},
    {2, "Purse", 12, kOptional, L::dress_0, "C_D_M_Purse.png", "B_D_T_Purse_"},
    {3, "Goggles", 12, kOptional, L::none, "C_D_M_Goggles.png", "B_D_T_Goggles_"},
    {4, "Shoes", 12, kOptional, L::dress_1, "C_D_M_Shoes.png", "B_D_T_Shoes_"},
}};
constexpr std::array<CategoryRecord, 9> kBeachMakeup{{
    {10, "Hair", 11, kPresent, L::none, "C_M_M_Hair.png", "B_M_T_Hair_"},
    {11, "EyeBall", 11, kPresent, L::none, "C_M_M_EyeBall.png", "B_M_T_EyeBall_"},
    {12, "Lip", 11, kPresent, L::none, "C_M_M_Lips.png", "B_M_T_Lip_"},
    {13, "Blush", 12, kOptional, L::makeup_0, "C_M_M_Blush.png", "B_M_T_Blush_"},
    {14, "Earring", 12, kOptional, L::makeup_2, "C_M_M_Earrings.png", "B_M_T_EarRing_"},
    {15, "Necklace", 12, kOptional, L::makeup_1, "C_M_M_Necklace.png", "B_M_T_NeckLace_"},
    {16, "EyeBrow", 11, kPresent, L::none, "C_M_M_EyeBrow.png", "B_M_T_Eyebrow_"},
    {17, "EyeLash", 11, kPresent, L::makeup_3, "C_M_M_EyeLash.png", "B_M_T_EyeLash_"},
    {18, "EyeShadow", 12, kOptional, L::none, "C_M_M_EyeShadow.png", "B_M_T_EyeShadow_"},
}};

constexpr std::array<CategoryRecord, 6> kWesternDress{{
    {0, "Dress", 11, kPresent, L::none, "B_D_M_Dress.png", "W_D_T_Dress_"},
    {1, "Bookey", 12, kOptional, L::none, "W_D_M_Bookey.png", "W_D_T_Bookey_"},
    {2, "Purse", 12, kOptional, L::dress_0, "C_D_M_Purse.png", "W_D_T_Purse_"},
    {3, "Watch", 12, kOptional, L::none, "G_D_M_Watch.png", "W_D_T_Watch_"},
    {4, "Goggles", 12, kOptional, L::none, "C_D_M_Goggles.png", "W_D_T_Goggles_"},
    {5, "Shoes", 12, kOptional, L::dress_1, "C_D_M_Shoes.png", "W_D_T_Shoes_"},
}};
// Crown takes id 11, which pushes EyeBall and the entries after it one higher than in the casual,
// glam and beach rooms. Layer ids copied from one of those rooms would point at the wrong
// category.
constexpr std::array<CategoryRecord, 10> kWesternMakeup{{
    {10, "Hair", 11, kPresent, L::none, "C_M_M_Hair.png", "W_M_T_Hair_"},
    {11, "Crown", 12, kOptional, L::none, "W_M_M_Crown.png", "W_M_T_Crown_"},
    {12, "EyeBall", 11, kPresent, L::none, "C_M_M_EyeBall.png", "W_M_T_EyeBall_"},
    {13, "Lip", 11, kPresent, L::none, "C_M_M_Lips.png", "W_M_T_Lip_"},
    {14, "Blush", 12, kOptional, L::makeup_0, "C_M_M_Blush.png", "W_M_T_Blush_"},
    {15, "Earring", 11, kOptional, L::makeup_2, "C_M_M_Earrings.png", "W_M_T_EarRing_"},
    {16, "Necklace", 12, kOptional, L::makeup_1, "C_M_M_Necklace.png", "W_M_T_NeckLace_"},
    {17, "EyeBrow", 11, kPresent, L::none, "C_M_M_EyeBrow.png", "W_M_T_Eyebrow_"},
    {18, "EyeLash", 11, kPresent, L::makeup_3, "C_M_M_EyeLash.png", "W_M_T_EyeLash_"},
    {19, "EyeShadow", 12, kOptional, L::none, "C_M_M_EyeShadow.png", "W_M_T_EyeShadow_"},
}};

// ---- layer stacks ----
// Body slices at (265, 433), scale 1, always shown; the lower one and the face are named
// "ignore". Face 0.31; Hair 0.31 ("Hair"; 0.315 in the casual room); the other makeup layers,
// Scarf and Goggles 0.315; garments and the other accessories 1. Scarf and Mala hang from
// their top edge.

constexpr eng::Vec2 kBodyAt{265, 433};
// Anchors are fractions of the image, with y growing upward. With kTop, a layer's y is the line
// its top edge hangs from, so a longer item reaches further down instead of also growing up over
// the face.
constexpr eng::Vec2 kTop{0.5f, 1.0f};
constexpr eng::Vec2 kCentre{0.5f, 0.5f};
constexpr float kFace = 0.31f;
constexpr float kSmall = 0.315f;

// Body and face layers carry category -1, which matches no table entry; their files come from the
// model number rather than from a chosen item.
constexpr LayerRecord body(LayerShows slice) { return {slice, -1, kBodyAt, 1.0f, kCentre, true, slice == LayerShows::lower_body ? "ignore" : ""}; }
constexpr LayerRecord face(float x, float y) { return {LayerShows::face, -1, {x, y}, kFace, kCentre, true, "ignore"}; }
constexpr LayerRecord shown(int id, float x, float y, float scale = 1.0f) { return {LayerShows::category, id, {x, y}, scale, kCentre, true, ""}; }
// Takes an anchor where shown() doesn't, because the layers hung from kTop, Mala and the Scarfs,
// all start hidden.
constexpr LayerRecord hidden(int id, float x, float y, float scale = 1.0f, eng::Vec2 anchor = kCentre) {
    return {LayerShows::category, id, {x, y}, scale, anchor, false, ""};
}
// Category 10 is fixed here, so Hair must keep id 10 in each makeup table. The scale is a
// parameter because the casual room passes kSmall.
constexpr LayerRecord hair(float x, float y, float scale = kFace) { return {LayerShows::category, 10, {x, y}, scale, kCentre, true, "Hair"}; }

// Entries stand in stack order, not id order, and layer_of searches by id, so moving one doesn't
// break lookups. Each category of the room has exactly one layer: 6 dress + 11 makeup + 2 body
// slices + 1 face = 20. When adding a category, add its layer and raise both array sizes; a size
// larger than the list compiles and leaves blank records at the end.
constexpr std::array<LayerRecord, 20> kIndianLayers{{
    body(LayerShows::lower_body),
    hidden(5, 259, 105),            // Shoes
    shown(0, 238, 424),             // Choli
    hidden(1, 275, 426),            // Dress: the Choli shows instead (exclusive pair)
    body(LayerShows::upper_body),
    hidden(3, 355, 594),            // Purse
    hidden(2, 266, 652),            // Bangle
    face(259, 857),
    shown(17, 258, 871, kSmall),    // EyeBrow
    hidden(19, 259, 854, kSmall),   // EyeShadow
    shown(18, 259, 854, kSmall),    // EyeLash
    hidden(4, 260, 789, 1.0f, kTop),  // Mala
    hidden(11, 259, 873, kSmall),   // Bindi
    hidden(16, 259, 744, kSmall),   // Necklace
    hair(259, 809),
    shown(13, 259, 803, kSmall),    // Lip
    shown(12, 259, 850, kSmall),    // Eyeball
    hidden(14, 259, 821, kSmall),   // Blush
    hidden(15, 259, 804, kSmall),   // Earring
    hidden(20, 258, 906, kSmall),   // Tikka
}};

constexpr std::array<LayerRecord, 18> kCasualLayers{{
    body(LayerShows::lower_body),
    hidden(5, 259, 111),            // Shoes
    shown(1, 267, 361),             // Pent
    shown(0, 229, 664),             // Shirt
    body(LayerShows::upper_body),
    hidden(3, 146, 547),            // Purse
    face(259, 866),
    shown(16, 259, 876, kSmall),    // EyeBrow
    hidden(18, 259, 866, kSmall),   // EyeShadow
    shown(17, 259, 864, kSmall),    // EyeLash
    hidden(2, 265, 792, kSmall, kTop),  // Scarf
    hair(261.5f, 834, kSmall),
    shown(12, 259, 811, kSmall),    // Lip
    shown(11, 259, 861, kSmall),    // EyeBall
    hidden(15, 258, 745, kSmall),   // Necklace
    hidden(13, 259, 830, kSmall),   // Blush
    hidden(14, 259, 813, kSmall),   // Earring
    hidden(4, 259, 859, kSmall),    // Goggles
}};

constexpr std::array<LayerRecord, 19> kGlamLayers{{
    body(LayerShows::lower_body),
    hidden(6, 275, 110),            // Shoes
    shown(1, 288, 369),             // Skirt
    shown(0, 253, 641),             // Top
    body(LayerShows::upper_body),
    hidden(3, 197, 516),            // Purse
    face(269, 869),
    shown(16, 270, 884, kSmall),    // EyeBrow
    hidden(18, 268, 868, kSmall),   // EyeShadow
    shown(17, 269, 865, kSmall),    // EyeLash
    hidden(15, 271, 755, kSmall),   // Necklace
    hidden(2, 275, 798, kSmall, kTop),  // Scarf
    hair(268, 810),
    shown(12, 269, 814, kSmall),    // Lip
    shown(11, 270, 864, kSmall),    // EyeBall
    hidden(13, 268, 837, kSmall),   // Blush
    hidden(14, 270, 812, kSmall),   // Earring
    hidden(5, 271, 863, kSmall),    // Goggles
    hidden(4, 375, 520),            // Watch
}};

constexpr std::array<LayerRecord, 17> kBeachLayers{{
    body(LayerShows::lower_body),
    hidden(4, 276, 111),            // Shoes
    shown(0, 270, 530),             // Dress
    body(LayerShows::upper_body),
    hidden(2, 172, 504),            // Purse
    face(270, 874),
    shown(16, 271, 884, kSmall),    // EyeBrow
    hidden(18, 270, 876, kSmall),   // EyeShadow
    shown(17, 270, 871, kSmall),    // EyeLash
    hidden(1, 272, 792, kSmall, kTop),  // Scarf
    hair(273, 816),
    shown(12, 270, 819, kSmall),    // Lip
    shown(11, 270, 869, kSmall),    // EyeBall
    hidden(15, 269, 754, kSmall),   // Necklace
    hidden(13, 271, 842, kSmall),   // Blush
    hidden(14, 271, 817, kSmall),   // Earring
    hidden(3, 271, 867, kSmall),    // Goggles
}};

// The only stack with a third body slice, placed straight after Bookey and before the hair. That
// makes 6 dress + 10 makeup + 3 body slices + 1 face = 20.
constexpr std::array<LayerRecord, 20> kWesternLayers{{
    body(LayerShows::lower_body),
    hidden(5, 276, 111),            // Shoes
    shown(0, 282, 433),             // Dress
    body(LayerShows::upper_body),
    hidden(2, 176, 544),            // Purse
    face(270, 870),
    shown(17, 271, 880, kSmall),    // EyeBrow
    hidden(19, 270, 872, kSmall),   // EyeShadow
    shown(18, 270, 867, kSmall),    // EyeLash
    hidden(1, 420, 431),            // Bookey
    body(LayerShows::third_body),
    hair(270, 825),
    shown(13, 270, 815, kSmall),    // Lip
    shown(12, 270, 865, kSmall),    // EyeBall
    hidden(16, 269, 754, kSmall),   // Necklace
    hidden(14, 271, 838, kSmall),   // Blush
    hidden(15, 271, 813, kSmall),   // Earring
    hidden(4, 271, 863, kSmall),    // Goggles
    hidden(3, 375, 520),            // Watch
    hidden(11, 270, 937, kSmall),   // Crown
}};

constexpr eng::Vec2 kZoom{100, -800};

// Records must stay in id order without gaps, since FindTheme indexes by id - 1 and never compares
// the id field. The TP globals are stored by address, so a read through the record sees their
// current value. Only the Indian room has an exclusive pair, {0, 1} for Choli and Dress, which
// fits its first_or_second rule. The casual room alone sets the key form; the others leave it at
// the member's default.
const std::array<ThemeRecord, kThemeCount> kThemes{{
    {1, "IndianView", 'I', &TPIndian, "I_bg%d.jpg", {1, 5}, kIndianDress, kIndianMakeup, kIndianLayers,
     MainGarment::first_or_second, std::pair{0, 1}, kZoom, true},
    {2, "CasualView", 'C', &TPCasual, "C_bg%d.jpg", {1, 5}, kCasualDress, kCasualMakeup, kCasualLayers,
     MainGarment::first_and_second, std::nullopt, {160, -800}, true, LevelKeyForm::theme_scoped},
    {3, "GlamView", 'G', &TPGlam, "G_bg%d.jpg", {1, 5}, kGlamDress, kGlamMakeup, kGlamLayers, MainGarment::first,
     std::nullopt, kZoom, true},
    {4, "BeachView", 'B', &TPBeach, "B_bg%d.jpg", {1, 5}, kBeachDress, kBeachMakeup, kBeachLayers,
     MainGarment::first, std::nullopt, kZoom, true},
    {5, "WesternView", 'W', &TPWestern, "W_bg%d.jpg", {1, 5}, kWesternDress, kWesternMakeup, kWesternLayers,
     MainGarment::first, std::nullopt, kZoom, false},
}};

}  // namespace

// Picks one side by the id, then scans it linearly. A negative id falls on the dress side and
// matches nothing there.
const CategoryRecord* ThemeRecord::category(int id) const {
    for (const CategoryRecord& c : side(id >= kMakeupIdBase))
        if (c.id == id) return &c;
    // Reached for an id this room doesn't have, such as 20 outside the Indian room, so callers
    // must test the result.
    return nullptr;
}

// Checks the layer's type as well as its id, so passing -1 yields null rather than a body slice or
// the face.
const LayerRecord* ThemeRecord::layer_of(int category_id) const {
    for (const LayerRecord& l : layers)
        if (l.shows == LayerShows::category && l.category == category_id) return &l;
    return nullptr;
}

// dress_row is indexed by dress category id and isn't checked for null. It needs at least two
// entries for the two-garment rules. With only Shirt applied, the casual room gives false, while
// Choli alone is enough in the Indian room.
bool ThemeRecord::MainGarmentApplied(const bool* dress_row) const {
    switch (main_garment) {
        case MainGarment::first_or_second: return dress_row[0] || dress_row[1];
        case MainGarment::first_and_second: return dress_row[0] && dress_row[1];
        case MainGarment::first: return dress_row[0];
    }
    // Reached only if main_garment holds a value outside the three cases; such a room counts as
    // not dressed.
    return false;
}

// Ids are 1-based: 4 gives kThemes[3], BeachView, while 0 and kThemeCount + 1 give null. The
// pointer refers to static data, so it stays valid and must not be freed.
const ThemeRecord* FindTheme(int theme_id) {
    if (theme_id < 1 || theme_id > kThemeCount) return nullptr;
    return &kThemes[static_cast<std::size_t>(theme_id - 1)];
}

// A view of the table in id order, without copying it.
std::span<const ThemeRecord> AllThemes() { return kThemes; }

// Casual Shirt, item 3, becomes "C_D_Shirt_3.png"; Western Crown, item 1, becomes
// "W_M_Crown_1.png". The item index isn't checked against the category's item count, so the caller
// must keep it in range.
std::string LayerFileName(const ThemeRecord& theme, int category_id, int item_index) {
    const CategoryRecord* c = theme.category(category_id);
    // An id unknown to this room gives an empty string, which callers can tell from a real name.
    if (!c) return {};
    // The (count, char) constructor makes a one-character string, so the appends that follow are
    // string appends and not arithmetic on a char.
    std::string name(1, theme.letter);
    name += c->makeup() ? "_M_" : "_D_";
    name += c->name;
    name += "_" + std::to_string(item_index) + ".png";
    return name;
}

// The parameters take slice before model, but the name puts model first: slice 2 of model 1 in the
// Indian room is "I_Body_1_2.png". Both are plain ints, so swapped arguments compile and name
// another image.
std::string BodyFileName(const ThemeRecord& theme, int slice, int model) {
    char buf[32];
    // snprintf stops at the buffer's size and still terminates the string; small model numbers use
    // about half of the 32 bytes.
    std::snprintf(buf, sizeof buf, "%c_Body_%d_%d.png", theme.letter, model, slice);
    return buf;
}

std::string FaceFileName(const ThemeRecord& theme, int model) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c_Face_%d.png", theme.letter, model);
    return buf;
}

// Gives the image a layer has before the player picks anything. Body slices map to numbers 1 to 3
// and the face depends on the model alone; category layers leave the switch and ignore the model.
std::string LayerStartFile(const ThemeRecord& theme, const LayerRecord& layer, int model) {
    switch (layer.shows) {
        case LayerShows::lower_body: return BodyFileName(theme, 1, model);
        case LayerShows::upper_body: return BodyFileName(theme, 2, model);
        case LayerShows::third_body: return BodyFileName(theme, 3, model);
        case LayerShows::face: return FaceFileName(theme, model);
        case LayerShows::category: break;
    }
    const CategoryRecord* c = theme.category(layer.category);
    if (!c) return {};
    // Casual Shirt starts as "C_D_Shirt_0.png" and the optional Shoes as "C_D_Shoes_1.png".
    // Visibility plays no part: the hidden Indian Dress is default_present and so gets
    // "I_D_Dress_0.png".
    return LayerFileName(theme, layer.category, c->kind == CategoryKind::default_present ? 0 : 1);
}

}  // namespace room
