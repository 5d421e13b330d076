/*
 * Checks how an opponent's outfit is drawn from random numbers, item counts and locks, all of
 * which the tests supply themselves. DrawOpponentOutfit walks a theme's profile in order and asks
 * the sources for a number wherever a coin or an item is to be decided, so one number too many or
 * too few shifts all later picks. A coin is yes on an odd number. A plain item is the number mod
 * (count - 1), an accessory 1 + the number mod (count - 2), so neither reaches the last item.
 * Scripted numbers pin single picks, a seeded sweep checks the ranges, and a constant source
 * checks the whole layer table.
 */
#include "game/contest/opponent_outfit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/services/random.h"

namespace {

using contest::DrawOpponentOutfit;
using contest::OpponentLayer;
using contest::OutfitSources;

// The rooms' strip sizes (None thumb included), by theme and category id.
const std::map<int, std::map<int, int>> kItemCounts = {
    {1, {{0, 11}, {1, 11}, {2, 12}, {3, 12}, {4, 12}, {5, 12}, {10, 11}, {11, 12}, {12, 11}, {13, 11},
         {14, 12}, {15, 12}, {16, 12}, {17, 11}, {18, 11}, {19, 12}, {20, 11}}},
    {2, {{0, 10}, {1, 11}, {2, 12}, {3, 12}, {4, 12}, {5, 12}, {10, 11}, {11, 11}, {12, 11}, {13, 12},
         {14, 12}, {15, 12}, {16, 11}, {17, 11}, {18, 12}}},
    {3, {{0, 11}, {1, 11}, {2, 12}, {3, 12}, {4, 12}, {5, 12}, {6, 12}, {10, 11}, {11, 11}, {12, 11},
         {13, 12}, {14, 12}, {15, 12}, {16, 11}, {17, 11}, {18, 12}}},
    {4, {{0, 10}, {1, 11}, {2, 12}, {3, 12}, {4, 12}, {10, 11}, {11, 11}, {12, 11}, {13, 12}, {14, 12},
         {15, 12}, {16, 11}, {17, 11}, {18, 12}}},
    {5, {{0, 11}, {1, 12}, {2, 12}, {3, 12}, {4, 12}, {5, 12}, {10, 11}, {11, 12}, {12, 11}, {13, 11},
         {14, 12}, {15, 11}, {16, 12}, {17, 11}, {18, 11}, {19, 12}}},
};

// Hands out the scripted numbers in order and counts what was asked for.
struct Script {
    // Holds the numbers in the order in which the draw must ask for them, coins and items mixed.
    std::vector<std::uint32_t> numbers;
    // Index of the next number and so also the count of numbers taken; a test can compare it with
    // the script's size to prove that none was left over.
    std::size_t next = 0;
    // Asking past the end records a failure and gives 0, so the draw runs on to its end without
    // reading outside the vector. Pass the script by std::ref: std::function would otherwise count
    // in its own copy, and next would stay 0 in the test.
    std::uint32_t operator()() {
        EXPECT_LT(next, numbers.size()) << "more numbers drawn than scripted";
        return next < numbers.size() ? numbers[next++] : 0;
    }
};

// Builds the sources for one theme. The default model 3 is the number in the body and face
// pictures, as in B_Body_3_1.png. The theme is captured by value, so the result may outlive the
// call, but a random source that refers to a local must not outlive that local.
OutfitSources Sources(int theme, std::function<std::uint32_t()> random, bool locks_open, int model = 3) {
    OutfitSources s;
    s.item_count = [theme](int category) {
        // A theme outside 1..5 throws here, at the first count asked for and not when the sources
        // are built. A category the theme lacks gives 0 items instead.
        const auto& counts = kItemCounts.at(theme);
        auto it = counts.find(category);
        return it == counts.end() ? 0 : it->second;
    };
    // One answer for all locks, whatever id is asked for, so a test has either everything open or
    // everything closed.
    s.unlocked = [locks_open](int) { return locks_open; };
    s.random = std::move(random);
    s.model = model;
    return s;
}

// Reduces the layers to their picture names in the same order, so that a whole outfit compares in
// one step and a mismatch prints readable names.
std::vector<std::string> Files(const std::vector<OpponentLayer>& layers) {
    std::vector<std::string> files;
    for (const auto& l : layers) files.push_back(l.file);
    return files;
}

TEST(OpponentOutfit, BeachWithClosedLocksTakesExactlyTheScriptedNumbers) {
    // Shoes and purse locked: no number is taken for either. Coins come before their items.
    Script script{{17,                 // Dress, 10 items: 17 mod 9 = 8, the top (9 is never drawn)
                   10,                 // EyeBrow: 10 mod 10 = 0, the default look
                   2,                  // EyeShadow coin: even, not worn (no item number)
                   23,                 // EyeLash: 3
                   1, 9,               // Scarf: coin yes, 1 + 9 mod 9 = 1
                   19,                 // Hair: 9, its top
                   0,                  // Lip: 0
                   5,                  // EyeBall: 5
                   3, 9,               // Necklace: yes, 1 + 9 mod 10 = 10, its top
                   0,                  // Blush: no
                   0xFFFFFFFFu, 0xFFFFFFFFu,  // Earring: yes, reduced unsigned: 1 + 5
                   5, 20}};            // Goggles: yes, 1 + 0 = 1
    // The two largest numbers in the script guard the unsigned arithmetic: 4294967295 mod 10 is 5
    // and gives earring 6, while the same bits read as a signed -1 would give 1 - 1 = 0, an item
    // no accessory may have.
    const auto layers = DrawOpponentOutfit(4, Sources(4, std::ref(script), false));
    // Together with the failure on overdrawing, this proves that exactly the scripted numbers were
    // used, and so that the locked shoes and purse took none.
    EXPECT_EQ(script.next, script.numbers.size());
    const std::vector<std::string> files = {
        "B_Body_3_1.png", "B_D_Dress_8.png", "B_Body_3_2.png",   "B_Face_3.png",    "B_M_EyeBrow_0.png",
        "B_M_EyeLash_3.png", "B_D_Scarf_1.png", "B_M_Hair_9.png", "B_M_Lip_0.png",   "B_M_EyeBall_5.png",
        "B_M_Necklace_10.png", "B_M_Earring_6.png", "B_D_Goggles_1.png"};
    // Stops the test on a mismatch, because the loop below indexes files and tags by the number of
    // layers.
    ASSERT_EQ(Files(layers), files);
    // Tags only on the scoring layers (Scarf, Hair, Lip, Necklace, Goggles), names only on the
    // lower body and face.
    const std::vector<int> tags = {-1, -1, -1, -1, -1, -1, 1, 9, 0, -1, 10, -1, 1};
    // A tag is the item number itself, so the lip's 0 is a real tag and -1 means none.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        EXPECT_EQ(layers[i].tag, tags[i]) << files[i];
        EXPECT_EQ(layers[i].name, i == 0 || i == 3 ? "Ignore" : "") << files[i];
    }
    EXPECT_FLOAT_EQ(layers[3].scale, 0.31f);
    EXPECT_EQ(layers[6].anchor, (eng::Vec2{0.5f, 1.0f})) << "the scarf hangs from its top edge";
    EXPECT_EQ(layers[6].position, (eng::Vec2{272, 792}));
}

// With open locks the shoes are worn at once and their first number is already the item. The purse
// needs a coin as well, so it takes two numbers when worn and one when not.
TEST(OpponentOutfit, OpenLocksWearShoesWithoutACoinAndThePurseOnACoin) {
    struct Case {
        std::vector<std::uint32_t> head;  // the numbers up to the first upper-body layer
        std::vector<std::string> files;   // the layers they give
    };
    const Case cases[] = {
        // Shoes 1 + 13 mod 10 = 4; Pent 3; Shirt 2 mod 9 = 2; purse coin yes, 1 + 0.
        {{13, 3, 2, 1, 0}, {"C_Body_1_1.png", "C_D_Shoes_4.png", "C_D_Pent_3.png", "C_D_Shirt_2.png",
                            "C_Body_1_2.png", "C_D_Purse_1.png"}},
        // Purse coin no: no purse, and no item number taken.
        {{0, 0, 0, 2}, {"C_Body_1_1.png", "C_D_Shoes_1.png", "C_D_Pent_0.png", "C_D_Shirt_0.png",
                        "C_Body_1_2.png"}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> numbers = c.head;
        // Enough zeros for the rows after the purse: each coin then says no, and each plain item
        // is its look 0. Without them the script would run out and report failures unrelated to
        // the case.
        numbers.resize(numbers.size() + 40, 0);  // the rest: coins no, items 0
        Script script{numbers};
        // Model 1 in place of the default shows that the number reaches the body and face
        // pictures.
        const auto layers = DrawOpponentOutfit(2, Sources(2, std::ref(script), true, 1));
        std::vector<std::string> head = Files(layers);
        // Keeps just the layers the case describes. Were there fewer, the padding would be empty
        // names, which match no expected file.
        head.resize(c.files.size());
        EXPECT_EQ(head, c.files);
        // The face must follow directly. In the second case this is what shows that no purse came
        // after the upper body.
        EXPECT_EQ(layers[c.files.size()].file, "C_Face_1.png");
    }
}

// The garment row takes a coin and then one item number: odd picks the Dress, even the Choli. Both
// have 11 items in this theme, so 14 mod 10 gives item 4 either way, and the two runs differ in
// the coin alone.
TEST(OpponentOutfit, IndianWearsOneOfDressAndCholiAndNeverABangle) {
    for (std::uint32_t coin : {1u, 0u}) {
        std::vector<std::uint32_t> numbers = {coin, 14};  // shoes locked; garment coin, then 14 mod 10
        numbers.resize(40, 0);
        Script script{numbers};
        const auto files = Files(DrawOpponentOutfit(1, Sources(1, std::ref(script), false)));
        // The garment sits at index 1, right after the lower body, because the locked shoes add no
        // layer.
        EXPECT_EQ(files[1], coin ? "I_D_Dress_4.png" : "I_D_Choli_4.png");
        int garments = 0;
        for (const auto& f : files) {
            // Each match adds 1, so an outfit with both garments would count 2 and one with
            // neither 0.
            garments += f.starts_with("I_D_Dress") || f.starts_with("I_D_Choli");
            EXPECT_FALSE(f.starts_with("I_D_Bangle")) << f;
        }
        EXPECT_EQ(garments, 1);
    }
}

// Sweeps 300 outfits for each of the five themes and checks each worn item against its profile
// row. This covers ranges the scripted cases touch at single points.
TEST(OpponentOutfit, NoThemeEverDrawsTheLastItemOrAnAccessoryZero) {
    for (int theme = 1; theme <= 5; ++theme) {
        // Seeding with the theme number keeps the runs repeatable, so a failure can be reproduced.
        eng::SeededEntropy entropy(static_cast<std::uint32_t>(theme));
        for (int contest = 0; contest < 300; ++contest) {
            // Locks alternate, open on even rounds, so rows behind a lock are checked both worn
            // and missing.
            const bool open = contest % 2 == 0;
            // The source refers to the one generator, so its sequence goes on from round to round.
            // A copy made per round would draw the same numbers each time.
            const auto layers = DrawOpponentOutfit(theme, Sources(theme, [&] { return entropy.next(); }, open));
            ASSERT_FALSE(layers.empty());
            EXPECT_EQ(layers.front().name, "Ignore");
            for (const auto& row : contest::OpponentProfile(theme)) {
                // Body and face files carry the model number, which the item ranges below do not
                // apply to.
                if (row.draw == contest::OutfitDraw::model) continue;
                // Find this row's layer by its picture stem, when worn.
                for (const auto& l : layers) {
                    // A row may have a second picture with a category of its own, such as one
                    // garment in place of another. Whichever was drawn must be checked against the
                    // count of its own category.
                    for (auto [pattern, category] : {std::pair{row.picture, row.category},
                                                     std::pair{row.alt_picture, row.alt_category}}) {
                        // A row without a second picture must be skipped here: its stem would be
                        // empty, each file name starts with an empty string, and std::stoi would
                        // then throw on the letters.
                        if (pattern.empty()) continue;
                        const std::string stem(pattern.substr(0, pattern.find("%d")));
                        if (!l.file.starts_with(stem)) continue;
                        // The stem ends just before the number, and std::stoi stops at the dot:
                        // "B_M_Hair_9.png" without "B_M_Hair_" gives 9.
                        const int item = std::stoi(l.file.substr(stem.size()));
                        const int count = kItemCounts.at(theme).at(category);
                        // With 11 items, numbered 0 to 10, the highest that may appear is 9.
                        EXPECT_LE(item, count - 2) << l.file;
                        // These three kinds differ in whether a lock, a coin or both decide, but
                        // they share the item formula that starts at 1, since 0 is the None thumb.
                        const bool accessory = row.draw == contest::OutfitDraw::accessory ||
                                               row.draw == contest::OutfitDraw::lock_only ||
                                               row.draw == contest::OutfitDraw::lock_and_coin;
                        if (accessory) {
                            EXPECT_GE(item, 1) << l.file;
                        }
                        EXPECT_EQ(l.tag, row.mark == contest::OutfitMark::tag ? item : -1) << l.file;
                        // A shoe layer found in a round with closed locks means that the lock was
                        // not asked or its answer was ignored.
                        if (row.category == 4 && theme == 4) {
                            EXPECT_TRUE(open) << "beach shoes only while open";
                        }
                    }
                }
            }
        }
    }
}

// Every layer of every theme's profile as a source of 21s draws it: 21 is odd, so every coin
// says yes (and the Indian garment is the Dress), a full draw gives 21 mod (count - 1) (3, 1,
// 10 for 10, 11, 12 items) and an accessory draw 1 + 21 mod (count - 2) (4 and 2 for 11 and 12).
TEST(OpponentOutfit, EachProfileRowAsATwentyOneDrawsIt) {
    // One expected layer. A tag of -1 and an empty name mean that the layer carries none.
    struct Row {
        const char* file;
        float x, y, scale;
        // True for a picture placed by the middle of its top edge, anchor (0.5, 1); the others are
        // placed by their centre.
        bool hangs;
        int tag;
        const char* name;
    };
    struct Profile {
        int theme;
        std::vector<Row> rows;
    };
    // clang-format off
    const Profile profiles[] = {
    {1, {
         {"I_Body_3_1.png", 265, 433, 1.0f, false, -1, "Ignore"},
         {"I_D_Shoes_2.png", 259, 105, 1.0f, false, -1, ""},
         {"I_D_Dress_1.png", 275, 426, 1.0f, false, -1, ""},
         {"I_Body_3_2.png", 265, 433, 1.0f, false, -1, ""},
         {"I_D_Purse_2.png", 355, 594, 1.0f, false, -1, ""},
         {"I_Face_3.png", 259, 857, 0.31f, false, -1, "Ignore"},
         {"I_M_EyeBrow_1.png", 258, 871, 0.315f, false, -1, ""},
         {"I_M_EyeShadow_2.png", 259, 854, 0.315f, false, -1, ""},
         {"I_M_EyeLash_1.png", 259, 854, 0.315f, false, -1, ""},
         {"I_D_Mala_2.png", 260, 789, 1.0f, true, 2, ""},
         {"I_M_Necklace_2.png", 259, 744, 0.315f, false, 2, ""},
         {"I_M_Hair_1.png", 259, 809, 0.31f, false, 1, ""},
         {"I_M_Bindi_2.png", 259, 873, 0.315f, false, 2, ""},
         {"I_M_Lip_1.png", 259, 803, 0.315f, false, 1, ""},
         {"I_M_Eyeball_1.png", 259, 850, 0.315f, false, -1, ""},
         {"I_M_Blush_2.png", 259, 821, 0.315f, false, -1, ""},
         {"I_M_Earring_2.png", 259, 804, 0.315f, false, -1, ""},
         {"I_M_Tikka_4.png", 258, 906, 0.315f, false, -1, ""},
     }},
    {2, {
         {"C_Body_3_1.png", 265, 433, 1.0f, false, -1, "Ignore"},
         {"C_D_Shoes_2.png", 259, 111, 1.0f, false, -1, ""},
         {"C_D_Pent_1.png", 267, 361, 1.0f, false, -1, ""},
         {"C_D_Shirt_3.png", 229, 664, 1.0f, false, -1, ""},
         {"C_Body_3_2.png", 265, 433, 1.0f, false, -1, ""},
         {"C_D_Purse_2.png", 146, 547, 1.0f, false, -1, ""},
         {"C_Face_3.png", 259, 866, 0.31f, false, -1, "Ignore"},
         {"C_M_EyeBrow_1.png", 259, 876, 0.315f, false, -1, ""},
         {"C_M_EyeShadow_2.png", 259, 866, 0.315f, false, -1, ""},
         {"C_M_EyeLash_1.png", 259, 864, 0.315f, false, -1, ""},
         {"C_M_Hair_1.png", 261, 834, 0.315f, false, 1, ""},
         {"C_M_Lip_1.png", 259, 811, 0.315f, false, 1, ""},
         {"C_M_EyeBall_1.png", 259, 861, 0.315f, false, -1, ""},
         {"C_M_Necklace_2.png", 258, 745, 0.315f, false, 2, ""},
         {"C_D_Scarf_2.png", 265, 792, 0.315f, true, 2, ""},
         {"C_M_Blush_2.png", 259, 830, 0.315f, false, -1, ""},
         {"C_M_Earring_2.png", 259, 813, 0.315f, false, -1, ""},
         {"C_D_Goggles_2.png", 259, 859, 0.315f, false, 2, ""},
     }},
    {3, {
         {"G_Body_3_1.png", 265, 433, 1.0f, false, -1, "Ignore"},
         {"G_D_Shoes_2.png", 275, 110, 1.0f, false, -1, ""},
         {"G_D_Skirt_1.png", 288, 369, 1.0f, false, -1, ""},
         {"G_D_Top_1.png", 253, 641, 1.0f, false, -1, ""},
         {"G_Body_3_2.png", 265, 433, 1.0f, false, -1, ""},
         {"G_D_Purse_2.png", 197, 516, 1.0f, false, -1, ""},
         {"G_Face_3.png", 269, 869, 0.31f, false, -1, "Ignore"},
         {"G_M_EyeBrow_1.png", 270, 884, 0.315f, false, -1, ""},
         {"G_M_EyeShadow_2.png", 268, 868, 0.315f, false, -1, ""},
         {"G_M_EyeLash_1.png", 269, 865, 0.315f, false, -1, ""},
         {"G_M_Necklace_2.png", 271, 755, 0.315f, false, 2, ""},
         {"G_D_Scarf_2.png", 275, 798, 0.315f, true, 2, ""},
         {"G_M_Hair_1.png", 268, 810, 0.31f, false, 1, ""},
         {"G_M_Lip_1.png", 269, 814, 0.315f, false, 1, ""},
         {"G_M_EyeBall_1.png", 270, 864, 0.315f, false, -1, ""},
         {"G_M_Blush_2.png", 268, 837, 0.315f, false, -1, ""},
         {"G_M_Earring_2.png", 270, 812, 0.315f, false, -1, ""},
         {"G_D_Watch_2.png", 375, 520, 1.0f, false, 2, ""},
         {"G_D_Goggles_2.png", 271, 863, 0.315f, false, 2, ""},
     }},
    {4, {
         {"B_Body_3_1.png", 265, 433, 1.0f, false, -1, "Ignore"},
         {"B_D_Shoes_2.png", 276, 111, 1.0f, false, -1, ""},
         {"B_D_Dress_3.png", 270, 530, 1.0f, false, -1, ""},
         {"B_Body_3_2.png", 265, 433, 1.0f, false, -1, ""},
         {"B_D_Purse_2.png", 172, 504, 1.0f, false, -1, ""},
         {"B_Face_3.png", 270, 874, 0.31f, false, -1, "Ignore"},
         {"B_M_EyeBrow_1.png", 271, 884, 0.315f, false, -1, ""},
         {"B_M_EyeShadow_2.png", 270, 876, 0.315f, false, -1, ""},
         {"B_M_EyeLash_1.png", 270, 871, 0.315f, false, -1, ""},
         {"B_D_Scarf_4.png", 272, 792, 0.315f, true, 4, ""},
         {"B_M_Hair_1.png", 273, 816, 0.31f, false, 1, ""},
         {"B_M_Lip_1.png", 270, 819, 0.315f, false, 1, ""},
         {"B_M_EyeBall_1.png", 270, 869, 0.315f, false, -1, ""},
         {"B_M_Necklace_2.png", 269, 754, 0.315f, false, 2, ""},
         {"B_M_Blush_2.png", 271, 842, 0.315f, false, -1, ""},
         {"B_M_Earring_2.png", 271, 817, 0.315f, false, -1, ""},
         {"B_D_Goggles_2.png", 271, 867, 0.315f, false, 2, ""},
     }},
    {5, {
         {"W_Body_3_1.png", 265, 433, 1.0f, false, -1, "Ignore"},
         {"W_D_Shoes_2.png", 276, 111, 1.0f, false, -1, ""},
         {"W_D_Dress_1.png", 282, 433, 1.0f, false, -1, ""},
         {"W_Body_3_2.png", 265, 433, 1.0f, false, -1, ""},
         {"W_D_Purse_2.png", 176, 544, 1.0f, false, -1, ""},
         {"W_Face_3.png", 270, 870, 0.31f, false, -1, "Ignore"},
         {"W_M_EyeBrow_1.png", 271, 880, 0.315f, false, -1, ""},
         {"W_M_EyeShadow_2.png", 270, 872, 0.315f, false, -1, ""},
         {"W_M_EyeLash_1.png", 270, 867, 0.315f, false, -1, ""},
         {"W_D_Bookey_2.png", 420, 431, 1.0f, false, 2, ""},
         {"W_Body_3_3.png", 265, 433, 1.0f, false, -1, ""},
         {"W_M_Hair_1.png", 270, 825, 0.31f, false, 1, ""},
         {"W_M_Lip_1.png", 270, 815, 0.315f, false, 1, ""},
         {"W_M_EyeBall_1.png", 270, 865, 0.315f, false, -1, ""},
         {"W_M_Necklace_2.png", 269, 754, 0.315f, false, 2, ""},
         {"W_M_Blush_2.png", 271, 838, 0.315f, false, -1, ""},
         {"W_M_Earring_4.png", 271, 813, 0.315f, false, -1, ""},
         {"W_D_Goggles_2.png", 271, 863, 0.315f, false, 2, ""},
         {"W_M_Crown_2.png", 270, 937, 0.315f, false, 2, ""},
         {"W_D_Watch_2.png", 375, 520, 1.0f, false, 2, ""},
     }},
    };
    // clang-format on
    for (const Profile& p : profiles) {
        SCOPED_TRACE(testing::Message() << "theme " << p.theme);
        // Open locks and odd numbers leave no optional row out, so the result has one layer for
        // each row of the table. The constant source also makes the picks independent of how many
        // numbers were taken before.
        const auto layers = DrawOpponentOutfit(p.theme, Sources(p.theme, [] { return 21u; }, true));
        // Must stop the test on a mismatch, since the loop reads p.rows at the index of each
        // layer.
        ASSERT_EQ(layers.size(), p.rows.size());
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const Row& want = p.rows[i];
            SCOPED_TRACE(testing::Message() << "row " << i + 1 << " " << want.file);
            EXPECT_EQ(layers[i].file, want.file);
            // The positions are whole numbers, which a float holds exactly, so plain equality is
            // enough; the fractional scales use the float comparison.
            EXPECT_EQ(layers[i].position, (eng::Vec2{want.x, want.y}));
            EXPECT_FLOAT_EQ(layers[i].scale, want.scale);
            EXPECT_EQ(layers[i].anchor, want.hangs ? eng::Vec2(0.5f, 1.0f) : eng::Vec2(0.5f, 0.5f));
            EXPECT_EQ(layers[i].tag, want.tag);
            EXPECT_EQ(layers[i].name, want.name);
        }
    }
}

// Themes 0 and 6 lie just outside the range 1..5. Their sources use theme 1, because the count
// table would throw for an unknown theme, and the empty result must come from the draw itself.
TEST(OpponentOutfit, UnknownThemeOrTooFewItemsGiveNoLayerAndNoCrash) {
    EXPECT_TRUE(DrawOpponentOutfit(0, Sources(1, [] { return 7u; }, true)).empty());
    EXPECT_TRUE(DrawOpponentOutfit(6, Sources(1, [] { return 7u; }, true)).empty());
    OutfitSources few = Sources(4, [] { return 7u; }, true);
    // With 2 items the accessory formula would divide by count - 2 = 0. Locks are open and 7 is
    // odd, so the counts are the sole reason for a missing layer, and what remains is the body and
    // face, which need no item. Plain rows are left out too, though 7 mod 1 would give 0.
    few.item_count = [](int) { return 2; };
    const auto layers = DrawOpponentOutfit(4, few);
    EXPECT_EQ(Files(layers), (std::vector<std::string>{"B_Body_3_1.png", "B_Body_3_2.png", "B_Face_3.png"}));
}

}  // namespace
