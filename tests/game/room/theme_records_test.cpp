// The five theme records, row by row, as the built rooms show them: every character layer
// (file, place, scale, anchor, start visibility, name), every category (layer word, thumb
// prefix, strip length, level lock), the background and the makeup zoom. The expected values
// are written out here, so a slip in the room data fails a row.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/widgets/button.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "room_fixture.h"

namespace {

// Enters the five themes one after another in a single launched app and compares the live node
// tree of each room with the rows below. The character layers are matched by index, so their order
// counts, while categories are looked up by id. What a room looks like on entry is read first,
// with no time run since it was entered; only then does the clock advance for the makeup zoom.
// WhichModel, RunningView and the stored level keys are shared by the whole walk, so what one
// theme leaves in them can meet the next.
struct LayerRow {
    const char* file;  // with model 3
    // Place and scale are relative to the character node, not the screen. Face art is drawn at
    // 0.31 or 0.315, so once the makeup zoom sets the node to 2.5, a 0.31 face shows at 0.31 * 2.5
    // = 0.775 of its file size, before any scale of the room itself.
    float x, y, scale;
    // Set for the Mala of theme 1 and the Scarf of themes 2, 3 and 4; theme 5 has no such row.
    // With this anchor y is the top edge of the image rather than its middle, so changing the flag
    // without changing y moves the layer by half its height.
    bool hangs;  // anchor (0.5, 1) instead of the centre
    // Visibility flag on entry, apart from opacity. A category layer whose file ends in _0 starts
    // shown and one ending in _1 starts hidden, except I_D_Dress_0.png, which starts hidden while
    // the Choli is shown. Body and face layers are all shown.
    bool shown;
    // Node name: "ignore" on the first body slice and the face, "Hair" on the hair, empty on the
    // rest. The empty ones are compared as well, so a name added to another layer fails its row.
    const char* name;
};

// One category of a theme. Dress ids count from 0 and makeup ids from 10, and the same id can mean
// different things in different themes: 11 is the Bindi in theme 1 but the EyeBall in theme 2.
struct CategoryRow {
    int id;
    const char* layer_word;  // "I_D_Choli_": the layer files' start
    // Written out rather than derived from the layer word, because the letter case can differ
    // between the two: I_M_Necklace_ goes with I_M_T_NeckLace_, and I_M_EyeShadow_ layers go with
    // I_M_T_Eyeshadow_ thumbs.
    const char* thumb_prefix;
    // Length of the thumb strip including slot 0, so the highest file number is one less: 11 means
    // that the last thumb is number 10.
    int count;
    int lock_level;  // 0: none
};

// Everything expected of one room. The layers must stand in the child order of the character node,
// as row i is compared with child i; the order of the categories is free, since each row carries
// its id.
struct ThemeRows {
    int theme;
    const char* room_class;
    const char* background;  // regex
    // Position of the character node when the makeup zoom has ended. Theme 2 ends at x 160, the
    // others at 100.
    float zoom_x, zoom_y;
    std::vector<CategoryRow> categories;
    std::vector<LayerRow> layers;
};

// clang-format off
const ThemeRows kThemes[] = {
    {1, "IndianView", "I_bg[1-5]\\.jpg", 100, -800,
     {{0, "I_D_Choli_", "I_D_T_Choli_", 11, 0}, {1, "I_D_Dress_", "I_D_T_Dress_", 11, 0},
      {2, "I_D_Bangle_", "I_D_T_Bangle_", 12, 0}, {3, "I_D_Purse_", "I_D_T_Purse_", 12, 16},
      {4, "I_D_Mala_", "I_D_T_Mala_", 12, 0}, {5, "I_D_Shoes_", "I_D_T_Shoes_", 12, 51},
      {10, "I_M_Hair_", "I_M_T_Hair_", 11, 0}, {11, "I_M_Bindi_", "I_M_T_Bindi_", 12, 0},
      {12, "I_M_Eyeball_", "I_M_T_Eyeball_", 11, 0}, {13, "I_M_Lip_", "I_M_T_Lip_", 11, 0},
      {14, "I_M_Blush_", "I_M_T_Blush_", 12, 2}, {15, "I_M_Earring_", "I_M_T_Earring_", 12, 40},
      {16, "I_M_Necklace_", "I_M_T_NeckLace_", 12, 31}, {17, "I_M_EyeBrow_", "I_M_T_Eyebrow_", 11, 0},
      {18, "I_M_EyeLash_", "I_M_T_EyeLash_", 11, 4}, {19, "I_M_EyeShadow_", "I_M_T_Eyeshadow_", 12, 0},
      {20, "I_M_Tikka_", "I_M_T_Tikka_", 11, 0}},
     {{"I_Body_3_1.png", 265, 433, 1, false, true, "ignore"}, {"I_D_Shoes_1.png", 259, 105, 1, false, false, ""},
      {"I_D_Choli_0.png", 238, 424, 1, false, true, ""}, {"I_D_Dress_0.png", 275, 426, 1, false, false, ""},
      {"I_Body_3_2.png", 265, 433, 1, false, true, ""}, {"I_D_Purse_1.png", 355, 594, 1, false, false, ""},
      {"I_D_Bangle_1.png", 266, 652, 1, false, false, ""}, {"I_Face_3.png", 259, 857, 0.31f, false, true, "ignore"},
      {"I_M_EyeBrow_0.png", 258, 871, 0.315f, false, true, ""}, {"I_M_EyeShadow_1.png", 259, 854, 0.315f, false, false, ""},
      {"I_M_EyeLash_0.png", 259, 854, 0.315f, false, true, ""}, {"I_D_Mala_1.png", 260, 789, 1, true, false, ""},
      {"I_M_Bindi_1.png", 259, 873, 0.315f, false, false, ""}, {"I_M_Necklace_1.png", 259, 744, 0.315f, false, false, ""},
      {"I_M_Hair_0.png", 259, 809, 0.31f, false, true, "Hair"}, {"I_M_Lip_0.png", 259, 803, 0.315f, false, true, ""},
      {"I_M_Eyeball_0.png", 259, 850, 0.315f, false, true, ""}, {"I_M_Blush_1.png", 259, 821, 0.315f, false, false, ""},
      {"I_M_Earring_1.png", 259, 804, 0.315f, false, false, ""}, {"I_M_Tikka_1.png", 258, 906, 0.315f, false, false, ""}}},
    {2, "CasualView", "C_bg[1-5]\\.jpg", 160, -800,
     {{0, "C_D_Shirt_", "C_D_T_Shirt_", 10, 0}, {1, "C_D_Pent_", "C_D_T_Pent_", 11, 0},
      {2, "C_D_Scarf_", "C_D_T_Scarf_", 12, 0}, {3, "C_D_Purse_", "C_D_T_Purse_", 12, 16},
      {4, "C_D_Goggles_", "C_D_T_Goggles_", 12, 0}, {5, "C_D_Shoes_", "C_D_T_Shoes_", 12, 51},
      {10, "C_M_Hair_", "C_M_T_Hair_", 11, 0}, {11, "C_M_EyeBall_", "C_M_T_EyeBall_", 11, 0},
      {12, "C_M_Lip_", "C_M_T_Lip_", 11, 0}, {13, "C_M_Blush_", "C_M_T_Blush_", 12, 2},
      {14, "C_M_Earring_", "C_M_T_EarRing_", 12, 40}, {15, "C_M_Necklace_", "C_M_T_NeckLace_", 12, 31},
      {16, "C_M_EyeBrow_", "C_M_T_EyeBrow_", 11, 0}, {17, "C_M_EyeLash_", "C_M_T_EyeLash_", 11, 4},
      {18, "C_M_EyeShadow_", "C_M_T_EyeShadow_", 12, 0}},
     {{"C_Body_3_1.png", 265, 433, 1, false, true, "ignore"}, {"C_D_Shoes_1.png", 259, 111, 1, false, false, ""},
      {"C_D_Pent_0.png", 267, 361, 1, false, true, ""}, {"C_D_Shirt_0.png", 229, 664, 1, false, true, ""},
      {"C_Body_3_2.png", 265, 433, 1, false, true, ""}, {"C_D_Purse_1.png", 146, 547, 1, false, false, ""},
      {"C_Face_3.png", 259, 866, 0.31f, false, true, "ignore"}, {"C_M_EyeBrow_0.png", 259, 876, 0.315f, false, true, ""},
      {"C_M_EyeShadow_1.png", 259, 866, 0.315f, false, false, ""}, {"C_M_EyeLash_0.png", 259, 864, 0.315f, false, true, ""},
      {"C_D_Scarf_1.png", 265, 792, 0.315f, true, false, ""}, {"C_M_Hair_0.png", 261.5f, 834, 0.315f, false, true, "Hair"},
      {"C_M_Lip_0.png", 259, 811, 0.315f, false, true, ""}, {"C_M_EyeBall_0.png", 259, 861, 0.315f, false, true, ""},
      {"C_M_Necklace_1.png", 258, 745, 0.315f, false, false, ""}, {"C_M_Blush_1.png", 259, 830, 0.315f, false, false, ""},
      {"C_M_Earring_1.png", 259, 813, 0.315f, false, false, ""}, {"C_D_Goggles_1.png", 259, 859, 0.315f, false, false, ""}}},
    {3, "GlamView", "G_bg[1-5]\\.jpg", 100, -800,
     {{0, "G_D_Top_", "G_D_T_Top_", 11, 0}, {1, "G_D_Skirt_", "G_D_T_Skirt_", 11, 0},
      {2, "G_D_Scarf_", "G_D_T_Scarf_", 12, 0}, {3, "G_D_Purse_", "G_D_T_Purse_", 12, 16},
      {4, "G_D_Watch_", "G_D_T_Watch_", 12, 0}, {5, "G_D_Goggles_", "G_D_T_Goggles_", 12, 0},
      {6, "G_D_Shoes_", "G_D_T_Shoes_", 12, 51},
      {10, "G_M_Hair_", "G_M_T_Hair_", 11, 0}, {11, "G_M_EyeBall_", "G_M_T_EyeBall_", 11, 0},
      {12, "G_M_Lip_", "G_M_T_Lip_", 11, 0}, {13, "G_M_Blush_", "G_M_T_Blush_", 12, 2},
      {14, "G_M_Earring_", "G_M_T_EarRing_", 12, 40}, {15, "G_M_Necklace_", "G_M_T_NeckLace_", 12, 31},
      {16, "G_M_EyeBrow_", "G_M_T_Eyebrow_", 11, 0}, {17, "G_M_EyeLash_", "G_M_T_EyeLash_", 11, 4},
      {18, "G_M_EyeShadow_", "G_M_T_EyeShadow_", 12, 0}},
     {{"G_Body_3_1.png", 265, 433, 1, false, true, "ignore"}, {"G_D_Shoes_1.png", 275, 110, 1, false, false, ""},
      {"G_D_Skirt_0.png", 288, 369, 1, false, true, ""}, {"G_D_Top_0.png", 253, 641, 1, false, true, ""},
      {"G_Body_3_2.png", 265, 433, 1, false, true, ""}, {"G_D_Purse_1.png", 197, 516, 1, false, false, ""},
      {"G_Face_3.png", 269, 869, 0.31f, false, true, "ignore"}, {"G_M_EyeBrow_0.png", 270, 884, 0.315f, false, true, ""},
      {"G_M_EyeShadow_1.png", 268, 868, 0.315f, false, false, ""}, {"G_M_EyeLash_0.png", 269, 865, 0.315f, false, true, ""},
      {"G_M_Necklace_1.png", 271, 755, 0.315f, false, false, ""}, {"G_D_Scarf_1.png", 275, 798, 0.315f, true, false, ""},
      {"G_M_Hair_0.png", 268, 810, 0.31f, false, true, "Hair"}, {"G_M_Lip_0.png", 269, 814, 0.315f, false, true, ""},
      {"G_M_EyeBall_0.png", 270, 864, 0.315f, false, true, ""}, {"G_M_Blush_1.png", 268, 837, 0.315f, false, false, ""},
      {"G_M_Earring_1.png", 270, 812, 0.315f, false, false, ""}, {"G_D_Goggles_1.png", 271, 863, 0.315f, false, false, ""},
      {"G_D_Watch_1.png", 375, 520, 1, false, false, ""}}},
    {4, "BeachView", "B_bg[1-5]\\.jpg", 100, -800,
     {{0, "B_D_Dress_", "B_D_T_Dress_", 10, 0}, {1, "B_D_Scarf_", "B_D_T_Scarf_", 11, 0},
      {2, "B_D_Purse_", "B_D_T_Purse_", 12, 16}, {3, "B_D_Goggles_", "B_D_T_Goggles_", 12, 0},
      {4, "B_D_Shoes_", "B_D_T_Shoes_", 12, 51},
      {10, "B_M_Hair_", "B_M_T_Hair_", 11, 0}, {11, "B_M_EyeBall_", "B_M_T_EyeBall_", 11, 0},
      {12, "B_M_Lip_", "B_M_T_Lip_", 11, 0}, {13, "B_M_Blush_", "B_M_T_Blush_", 12, 2},
      {14, "B_M_Earring_", "B_M_T_EarRing_", 12, 40}, {15, "B_M_Necklace_", "B_M_T_NeckLace_", 12, 31},
      {16, "B_M_EyeBrow_", "B_M_T_Eyebrow_", 11, 0}, {17, "B_M_EyeLash_", "B_M_T_EyeLash_", 11, 4},
      {18, "B_M_EyeShadow_", "B_M_T_EyeShadow_", 12, 0}},
     {{"B_Body_3_1.png", 265, 433, 1, false, true, "ignore"}, {"B_D_Shoes_1.png", 276, 111, 1, false, false, ""},
      {"B_D_Dress_0.png", 270, 530, 1, false, true, ""}, {"B_Body_3_2.png", 265, 433, 1, false, true, ""},
      {"B_D_Purse_1.png", 172, 504, 1, false, false, ""}, {"B_Face_3.png", 270, 874, 0.31f, false, true, "ignore"},
      {"B_M_EyeBrow_0.png", 271, 884, 0.315f, false, true, ""}, {"B_M_EyeShadow_1.png", 270, 876, 0.315f, false, false, ""},
      {"B_M_EyeLash_0.png", 270, 871, 0.315f, false, true, ""}, {"B_D_Scarf_1.png", 272, 792, 0.315f, true, false, ""},
      {"B_M_Hair_0.png", 273, 816, 0.31f, false, true, "Hair"}, {"B_M_Lip_0.png", 270, 819, 0.315f, false, true, ""},
      {"B_M_EyeBall_0.png", 270, 869, 0.315f, false, true, ""}, {"B_M_Necklace_1.png", 269, 754, 0.315f, false, false, ""},
      {"B_M_Blush_1.png", 271, 842, 0.315f, false, false, ""}, {"B_M_Earring_1.png", 271, 817, 0.315f, false, false, ""},
      {"B_D_Goggles_1.png", 271, 867, 0.315f, false, false, ""}}},
    {5, "WesternView", "W_bg[1-5]\\.jpg", 100, -800,
     {{0, "W_D_Dress_", "W_D_T_Dress_", 11, 0}, {1, "W_D_Bookey_", "W_D_T_Bookey_", 12, 0},
      {2, "W_D_Purse_", "W_D_T_Purse_", 12, 16}, {3, "W_D_Watch_", "W_D_T_Watch_", 12, 0},
      {4, "W_D_Goggles_", "W_D_T_Goggles_", 12, 0}, {5, "W_D_Shoes_", "W_D_T_Shoes_", 12, 51},
      {10, "W_M_Hair_", "W_M_T_Hair_", 11, 0}, {11, "W_M_Crown_", "W_M_T_Crown_", 12, 0},
      {12, "W_M_EyeBall_", "W_M_T_EyeBall_", 11, 0}, {13, "W_M_Lip_", "W_M_T_Lip_", 11, 0},
      {14, "W_M_Blush_", "W_M_T_Blush_", 12, 2}, {15, "W_M_Earring_", "W_M_T_EarRing_", 11, 40},
      {16, "W_M_Necklace_", "W_M_T_NeckLace_", 12, 31}, {17, "W_M_EyeBrow_", "W_M_T_Eyebrow_", 11, 0},
      {18, "W_M_EyeLash_", "W_M_T_EyeLash_", 11, 4}, {19, "W_M_EyeShadow_", "W_M_T_EyeShadow_", 12, 0}},
     {{"W_Body_3_1.png", 265, 433, 1, false, true, "ignore"}, {"W_D_Shoes_1.png", 276, 111, 1, false, false, ""},
      {"W_D_Dress_0.png", 282, 433, 1, false, true, ""}, {"W_Body_3_2.png", 265, 433, 1, false, true, ""},
      {"W_D_Purse_1.png", 176, 544, 1, false, false, ""}, {"W_Face_3.png", 270, 870, 0.31f, false, true, "ignore"},
      {"W_M_EyeBrow_0.png", 271, 880, 0.315f, false, true, ""}, {"W_M_EyeShadow_1.png", 270, 872, 0.315f, false, false, ""},
      {"W_M_EyeLash_0.png", 270, 867, 0.315f, false, true, ""}, {"W_D_Bookey_1.png", 420, 431, 1, false, false, ""},
      {"W_Body_3_3.png", 265, 433, 1, false, true, ""}, {"W_M_Hair_0.png", 270, 825, 0.31f, false, true, "Hair"},
      {"W_M_Lip_0.png", 270, 815, 0.315f, false, true, ""}, {"W_M_EyeBall_0.png", 270, 865, 0.315f, false, true, ""},
      {"W_M_Necklace_1.png", 269, 754, 0.315f, false, false, ""}, {"W_M_Blush_1.png", 271, 838, 0.315f, false, false, ""},
      {"W_M_Earring_1.png", 271, 813, 0.315f, false, false, ""}, {"W_D_Goggles_1.png", 271, 863, 0.315f, false, false, ""},
      {"W_D_Watch_1.png", 375, 520, 1, false, false, ""}, {"W_M_Crown_1.png", 270, 937, 0.315f, false, false, ""}}},
};
// clang-format on

class ThemeRecords : public RoomFixture {};

// Walks all themes in one test body. An EXPECT that fails lets the walk go on, but a failed ASSERT
// returns from the function, so the themes after it are not checked in that run.
TEST_F(ThemeRecords, EachBuiltRoomShowsItsRecordRowByRow) {
    launch();
    // Must be set before a room is entered, because the body and face rows name model 3 files such
    // as I_Body_3_1.png and I_Face_3.png.
    WhichModel = 3;
    for (const ThemeRows& t : kThemes) {
        SCOPED_TRACE(t.room_class);
        enter(t.theme);
        // Fetched again for each theme, after enter(), since every theme has a room of its own.
        ThemeRoom* r = room();
        ASSERT_NE(r, nullptr);
        // Wrapping in std::string makes this a comparison of text; two plain char pointers would
        // be compared by address.
        EXPECT_EQ(std::string(r->kind()), t.room_class);
        EXPECT_EQ(RunningView, t.theme);
        EXPECT_EQ(r->scale_x(), mrXscale);
        EXPECT_EQ(r->scale_y(), mrYscale);
        // The room opens on the dress side, so the button leading back to it is hidden until the
        // makeup side has been entered.
        EXPECT_FALSE(r->DressButton->visible());
        EXPECT_FALSE(r->WinnerButton->visible());
        EXPECT_EQ(r->ShareButton->scale(), 0.0f);
        EXPECT_EQ(r->ContestBackdrop->opacity(), 0);
        // regex_match must cover the whole name, so I_bg3.jpg passes while I_bg6.jpg or a name
        // with a folder in front fails. Any of the five pictures is accepted.
        EXPECT_TRUE(std::regex_match(image_of(r->RoomBg.get()), std::regex(t.background))) << image_of(r->RoomBg.get());
        EXPECT_EQ(r->RoomBg->position(), (eng::Vec2{320, 568}));

        // The character layers, bottom first, each at local z 1 in the character node.
        const auto& layers = r->CharacterNode->children();
        // Has to stop the test on a mismatch, because the loop indexes the expected rows by the
        // room's child count and would read past their end if the room had more layers.
        ASSERT_EQ(layers.size(), t.layers.size());
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const LayerRow& want = t.layers[i];
            const eng::Node& got = *layers[i];
            SCOPED_TRACE(testing::Message() << "layer " << i + 1 << " " << want.file);
            EXPECT_EQ(image_of(&got), want.file);
            EXPECT_EQ(got.position(), (eng::Vec2{want.x, want.y}));
            EXPECT_FLOAT_EQ(got.scale_x(), want.scale);
            EXPECT_FLOAT_EQ(got.scale_y(), want.scale);
            EXPECT_EQ(got.anchor(), want.hangs ? eng::Vec2(0.5f, 1.0f) : eng::Vec2(0.5f, 0.5f));
            EXPECT_EQ(got.visible(), want.shown);
            EXPECT_EQ(got.name(), want.name);
            EXPECT_EQ(got.local_z(), 1);
            EXPECT_EQ(got.tag(), 0);
            // Holds for shown layers too: on entry they are flagged visible but still fully
            // transparent. This check therefore belongs before any run().
            EXPECT_EQ(got.opacity(), 0);
            // An image without a width would mean that the named file gave no picture, which the
            // name check alone cannot tell.
            EXPECT_GT(got.content_size().width, 0) << "in the art pack";
        }

        // The categories: side, position, layer, strip and level lock.
        std::size_t dress = 0, makeup = 0;
        // Ties each id to its layer and its strip. The layer walk above has already compared full
        // file names, but it does not know which category a layer belongs to.
        for (const CategoryRow& c : t.categories) {
            SCOPED_TRACE(testing::Message() << "category " << c.id << " " << c.layer_word);
            const bool is_makeup = c.id >= 10;
            // Makeup strips have their own list starting at 0, so makeup id 12 is position 2
            // there, while dress id 2 is position 2 in the dress list.
            const std::size_t pos = static_cast<std::size_t>(is_makeup ? c.id - 10 : c.id);
            (is_makeup ? makeup : dress)++;
            const eng::Sprite* layer = r->CharacterLayer(c.id);
            ASSERT_NE(layer, nullptr);
            // rfind with start 0 can match only at the very beginning, so this is a prefix test:
            // I_D_Choli_0.png gives 0 for I_D_Choli_, and a different start gives npos.
            EXPECT_EQ(image_of(layer).rfind(c.layer_word, 0), 0u) << image_of(layer);
            const auto& thumbs = is_makeup ? r->makeup_ItemThumbs : r->ItemThumbs;
            // This and the next two asserts guard the indexing and the front() calls that follow,
            // which are undefined on a missing strip or a thumb without children.
            ASSERT_LT(pos, thumbs.size());
            ASSERT_EQ(thumbs[pos].size(), static_cast<std::size_t>(c.count));
            ASSERT_FALSE(thumbs[pos][1]->children().empty());
            EXPECT_EQ(image_of(thumbs[pos][1]->children().front().get()), std::string(c.thumb_prefix) + "1.png");
            EXPECT_EQ(image_of(thumbs[pos].back()->children().front().get()),
                      std::string(c.thumb_prefix) + std::to_string(c.count - 1) + ".png");
            // Theme 2 has keys of its own; the other four share keys that hold only the category
            // id.
            const std::string level_key = t.theme == 2 ? StoreKey("Is2MainPanel%dUnlockLevel", c.id)
                                                       : StoreKey("IsMainPanel%dUnlockLevel", c.id);
            // A zero can be expected only where no other theme writes the key. Theme 1 expects 51
            // under id 5, its Shoes, and theme 3 has its unlocked Goggles under the same id, so a
            // value left from the earlier room may still be stored there.
            if (c.lock_level != 0 || t.theme == 2) {
                EXPECT_EQ(getUDint(level_key), c.lock_level);
            }
        }
        // The rows were counted per side on the way, so a strip in the room that has no row here
        // fails these two lines.
        EXPECT_EQ(r->ItemThumbs.size(), dress);
        EXPECT_EQ(r->makeup_ItemThumbs.size(), makeup);

        // The makeup side zooms the model onto the face.
        run(2.1);
        // Tapped last, because the zoom moves and scales the character node. The end position is
        // compared exactly, so the 1.1 s run below has to cover the whole movement.
        tap_node(*r->MakeupButton);
        run(1.1);
        EXPECT_EQ(r->CharacterNode->position(), (eng::Vec2{t.zoom_x, t.zoom_y}));
        EXPECT_FLOAT_EQ(r->CharacterNode->scale(), 2.5f);
        run(1.0);
    }
}

}  // namespace
