/*
 * Draws the opponent's clothes and makeup for one theme from constant tables. Each table row holds
 * a picture pattern, an item category, a draw rule, a place and a scoring mark, and the row order
 * is both the stacking order of the layers and the order in which random numbers are used.
 * DrawOpponentOutfit gets the table from OpponentProfile, walks it, asks OutfitSources for locks,
 * item counts and numbers, and adds one finished layer per worn row. Nothing is kept between
 * calls, so equal answers from the sources give an equal outfit. Moving or adding a row shifts the
 * numbers that later rows receive.
 */
#include "game/contest/opponent_outfit.h"

#include <cstdio>

#include "engine/core/log.h"

namespace contest {
namespace {

using D = OutfitDraw;
using M = OutfitMark;
// With this anchor a row's position is where the top edge sits, so a longer picture reaches
// further down while its upper end stays in place. The other rows use the centre anchor, so their
// positions can't be carried over to rows that use this one.
constexpr eng::Vec2 kTopMiddle{0.5f, 1.0f};  // scarves and the mala hang from their top edge

// Indian ids: Choli 0, Dress 1, Purse 3, Mala 4, Shoes 5; Hair 10, Bindi 11, Eyeball 12, Lip 13,
// Blush 14, Earring 15, Necklace 16, EyeBrow 17, EyeLash 18, EyeShadow 19, Tikka 20.
// No Bangle is ever drawn for the opponent.
constexpr OutfitRow kIndian[] = {
    {"I_Body_%d_1.png", -1, D::model, {265, 433}, 1, M::ignore},
    {"I_D_Shoes_%d.png", 5, D::lock_only, {259, 105}, 1},
    {"I_D_Dress_%d.png", 1, D::either_garment, {275, 426}, 1, M::none, {0.5f, 0.5f}, "I_D_Choli_%d.png", 0, {238, 424}},
    {"I_Body_%d_2.png", -1, D::model, {265, 433}, 1},
    {"I_D_Purse_%d.png", 3, D::lock_and_coin, {355, 594}, 1},
    {"I_Face_%d.png", -1, D::model, {259, 857}, 0.31f, M::ignore},
    {"I_M_EyeBrow_%d.png", 17, D::full, {258, 871}, 0.315f},
    {"I_M_EyeShadow_%d.png", 19, D::accessory, {259, 854}, 0.315f},
    {"I_M_EyeLash_%d.png", 18, D::full, {259, 854}, 0.315f},
    {"I_D_Mala_%d.png", 4, D::accessory, {260, 789}, 1, M::tag, kTopMiddle},
    {"I_M_Necklace_%d.png", 16, D::accessory, {259, 744}, 0.315f, M::tag},
    {"I_M_Hair_%d.png", 10, D::full, {259, 809}, 0.31f, M::tag},
    {"I_M_Bindi_%d.png", 11, D::accessory, {259, 873}, 0.315f, M::tag},
    {"I_M_Lip_%d.png", 13, D::full, {259, 803}, 0.315f, M::tag},
    {"I_M_Eyeball_%d.png", 12, D::full, {259, 850}, 0.315f},
    {"I_M_Blush_%d.png", 14, D::accessory, {259, 821}, 0.315f},
    {"I_M_Earring_%d.png", 15, D::accessory, {259, 804}, 0.315f},
    {"I_M_Tikka_%d.png", 20, D::accessory, {258, 906}, 0.315f},
};

// Casual ids: Shirt 0, Pent 1, Scarf 2, Purse 3, Goggles 4, Shoes 5; Hair 10, EyeBall 11,
// Lip 12, Blush 13, Earring 14, Necklace 15, EyeBrow 16, EyeLash 17, EyeShadow 18 (the glam
// and beach makeup ids are the same).
constexpr OutfitRow kCasual[] = {
    {"C_Body_%d_1.png", -1, D::model, {265, 433}, 1, M::ignore},
    {"C_D_Shoes_%d.png", 5, D::lock_only, {259, 111}, 1},
    {"C_D_Pent_%d.png", 1, D::full, {267, 361}, 1},
    {"C_D_Shirt_%d.png", 0, D::full, {229, 664}, 1},
    {"C_Body_%d_2.png", -1, D::model, {265, 433}, 1},
    {"C_D_Purse_%d.png", 3, D::lock_and_coin, {146, 547}, 1},
    {"C_Face_%d.png", -1, D::model, {259, 866}, 0.31f, M::ignore},
    {"C_M_EyeBrow_%d.png", 16, D::full, {259, 876}, 0.315f},
    {"C_M_EyeShadow_%d.png", 18, D::accessory, {259, 866}, 0.315f},
    {"C_M_EyeLash_%d.png", 17, D::full, {259, 864}, 0.315f},
    {"C_M_Hair_%d.png", 10, D::full, {261, 834}, 0.315f, M::tag},
    {"C_M_Lip_%d.png", 12, D::full, {259, 811}, 0.315f, M::tag},
    {"C_M_EyeBall_%d.png", 11, D::full, {259, 861}, 0.315f},
    {"C_M_Necklace_%d.png", 15, D::accessory, {258, 745}, 0.315f, M::tag},
    {"C_D_Scarf_%d.png", 2, D::accessory, {265, 792}, 0.315f, M::tag, kTopMiddle},
    {"C_M_Blush_%d.png", 13, D::accessory, {259, 830}, 0.315f},
    {"C_M_Earring_%d.png", 14, D::accessory, {259, 813}, 0.315f},
    {"C_D_Goggles_%d.png", 4, D::accessory, {259, 859}, 0.315f, M::tag},
};

// Glam dress ids: Top 0, Skirt 1, Scarf 2, Purse 3, Watch 4, Goggles 5, Shoes 6.
constexpr OutfitRow kGlam[] = {
    {"G_Body_%d_1.png", -1, D::model, {265, 433}, 1, M::ignore},
    {"G_D_Shoes_%d.png", 6, D::lock_only, {275, 110}, 1},
    {"G_D_Skirt_%d.png", 1, D::full, {288, 369}, 1},
    {"G_D_Top_%d.png", 0, D::full, {253, 641}, 1},
    {"G_Body_%d_2.png", -1, D::model, {265, 433}, 1},
    {"G_D_Purse_%d.png", 3, D::lock_and_coin, {197, 516}, 1},
    {"G_Face_%d.png", -1, D::model, {269, 869}, 0.31f, M::ignore},
    {"G_M_EyeBrow_%d.png", 16, D::full, {270, 884}, 0.315f},
    {"G_M_EyeShadow_%d.png", 18, D::accessory, {268, 868}, 0.315f},
    {"G_M_EyeLash_%d.png", 17, D::full, {269, 865}, 0.315f},
    {"G_M_Necklace_%d.png", 15, D::accessory, {271, 755}, 0.315f, M::tag},
    {"G_D_Scarf_%d.png", 2, D::accessory, {275, 798}, 0.315f, M::tag, kTopMiddle},
    {"G_M_Hair_%d.png", 10, D::full, {268, 810}, 0.31f, M::tag},
    {"G_M_Lip_%d.png", 12, D::full, {269, 814}, 0.315f, M::tag},
    {"G_M_EyeBall_%d.png", 11, D::full, {270, 864}, 0.315f},
    {"G_M_Blush_%d.png", 13, D::accessory, {268, 837}, 0.315f},
    {"G_M_Earring_%d.png", 14, D::accessory, {270, 812}, 0.315f},
    {"G_D_Watch_%d.png", 4, D::accessory, {375, 520}, 1, M::tag},
    {"G_D_Goggles_%d.png", 5, D::accessory, {271, 863}, 0.315f, M::tag},
};

// Beach dress ids: Dress 0, Scarf 1, Purse 2, Goggles 3, Shoes 4.
constexpr OutfitRow kBeach[] = {
    {"B_Body_%d_1.png", -1, D::model, {265, 433}, 1, M::ignore},
    {"B_D_Shoes_%d.png", 4, D::lock_only, {276, 111}, 1},
    {"B_D_Dress_%d.png", 0, D::full, {270, 530}, 1},
    {"B_Body_%d_2.png", -1, D::model, {265, 433}, 1},
    {"B_D_Purse_%d.png", 2, D::lock_and_coin, {172, 504}, 1},
    {"B_Face_%d.png", -1, D::model, {270, 874}, 0.31f, M::ignore},
    {"B_M_EyeBrow_%d.png", 16, D::full, {271, 884}, 0.315f},
    {"B_M_EyeShadow_%d.png", 18, D::accessory, {270, 876}, 0.315f},
    {"B_M_EyeLash_%d.png", 17, D::full, {270, 871}, 0.315f},
    {"B_D_Scarf_%d.png", 1, D::accessory, {272, 792}, 0.315f, M::tag, kTopMiddle},
    {"B_M_Hair_%d.png", 10, D::full, {273, 816}, 0.31f, M::tag},
    {"B_M_Lip_%d.png", 12, D::full, {270, 819}, 0.315f, M::tag},
    {"B_M_EyeBall_%d.png", 11, D::full, {270, 869}, 0.315f},
    {"B_M_Necklace_%d.png", 15, D::accessory, {269, 754}, 0.315f, M::tag},
    {"B_M_Blush_%d.png", 13, D::accessory, {271, 842}, 0.315f},
    {"B_M_Earring_%d.png", 14, D::accessory, {271, 817}, 0.315f},
    {"B_D_Goggles_%d.png", 3, D::accessory, {271, 867}, 0.315f, M::tag},
};

// Western ids: Dress 0, Bookey 1, Purse 2, Watch 3, Goggles 4, Shoes 5; Hair 10, Crown 11,
// EyeBall 12, Lip 13, Blush 14, Earring 15, Necklace 16, EyeBrow 17, EyeLash 18, EyeShadow 19.
constexpr OutfitRow kWestern[] = {
    {"W_Body_%d_1.png", -1, D::model, {265, 433}, 1, M::ignore},
    {"W_D_Shoes_%d.png", 5, D::lock_only, {276, 111}, 1},
    {"W_D_Dress_%d.png", 0, D::full, {282, 433}, 1},
    {"W_Body_%d_2.png", -1, D::model, {265, 433}, 1},
    {"W_D_Purse_%d.png", 2, D::lock_and_coin, {176, 544}, 1},
    {"W_Face_%d.png", -1, D::model, {270, 870}, 0.31f, M::ignore},
    {"W_M_EyeBrow_%d.png", 17, D::full, {271, 880}, 0.315f},
    {"W_M_EyeShadow_%d.png", 19, D::accessory, {270, 872}, 0.315f},
    {"W_M_EyeLash_%d.png", 18, D::full, {270, 867}, 0.315f},
    {"W_D_Bookey_%d.png", 1, D::accessory, {420, 431}, 1, M::tag},
    {"W_Body_%d_3.png", -1, D::model, {265, 433}, 1},
    {"W_M_Hair_%d.png", 10, D::full, {270, 825}, 0.31f, M::tag},
    {"W_M_Lip_%d.png", 13, D::full, {270, 815}, 0.315f, M::tag},
    {"W_M_EyeBall_%d.png", 12, D::full, {270, 865}, 0.315f},
    {"W_M_Necklace_%d.png", 16, D::accessory, {269, 754}, 0.315f, M::tag},
    {"W_M_Blush_%d.png", 14, D::accessory, {271, 838}, 0.315f},
    {"W_M_Earring_%d.png", 15, D::accessory, {271, 813}, 0.315f},
    {"W_D_Goggles_%d.png", 4, D::accessory, {271, 863}, 0.315f, M::tag},
    {"W_M_Crown_%d.png", 11, D::accessory, {270, 937}, 0.315f, M::tag},
    {"W_D_Watch_%d.png", 3, D::accessory, {375, 520}, 1, M::tag},
};

// Puts the number into the pattern's single %d, so "I_D_Mala_%d.png" with 4 gives
// "I_D_Mala_4.png". The pattern reaches snprintf as its format, so a new table row must hold
// exactly one %d and no other percent sign.
std::string Format(std::string_view pattern, int number) {
    char buf[96];
    // A string_view does not promise a closing zero byte, which snprintf needs, so the pattern is
    // copied into a string first.
    const std::string p(pattern);
    // The size argument cuts a result longer than 95 characters instead of writing past the
    // buffer; the table patterns are far shorter.
    std::snprintf(buf, sizeof buf, p.c_str(), number);
    return buf;
}

// Uses up one random number per call, whatever the answer: 7 is a yes, 8 is a no.
bool CoinSaysYes(const OutfitSources& s) { return (s.random() & 1u) == 1u; }

}  // namespace

// The span points into constant tables that live as long as the program, so callers may keep it.
// An unknown theme gives an empty span, and DrawOpponentOutfit then returns no layers and takes no
// random number.
std::span<const OutfitRow> OpponentProfile(int theme_id) {
    switch (theme_id) {
        case 1: return kIndian;
        case 2: return kCasual;
        case 3: return kGlam;
        case 4: return kBeach;
        case 5: return kWestern;
        default: return {};
    }
}

std::vector<OpponentLayer> DrawOpponentOutfit(int theme_id, const OutfitSources& s) {
    std::vector<OpponentLayer> layers;
    for (const OutfitRow& row : OpponentProfile(theme_id)) {
        // These start as copies of the row because the tables are constant and an either_garment
        // row may swap all three for its alternative below. Code after the switch must read the
        // copies, not the row.
        std::string_view picture = row.picture;
        int category = row.category;
        eng::Vec2 position = row.position;
        // Model rows keep this number for their picture; for the other rows it is replaced by the
        // drawn item index.
        int number = s.model;
        bool accessory_draw = false;
        bool worn = true;
        std::uint32_t item_random = 0;

        // Decides whether the row is worn and takes its first random numbers. A full draw takes
        // its item number here, before the item count is known, while the accessory kinds wait
        // until the count has passed. So a full row left out for too few items has still used one
        // number, and an accessory row just its coin.
        switch (row.draw) {
            case D::model: break;
            case D::full: item_random = s.random(); break;
            case D::accessory:
                worn = CoinSaysYes(s);
                accessory_draw = true;
                break;
            case D::lock_only:
                worn = s.unlocked(row.category);
                accessory_draw = true;
                break;
            case D::lock_and_coin:
                // No coin is taken while the lock is closed.
                worn = s.unlocked(row.category) && CoinSaysYes(s);
                accessory_draw = true;
                break;
            case D::either_garment:
                // The coin must come before the item number. With 4 and then 9 from the source, 4
                // is even, so the Choli of category 0 replaces the Dress; if that category has 6
                // items, 9 mod 5 = 4 gives "I_D_Choli_4.png".
                if (!CoinSaysYes(s)) {
                    picture = row.alt_picture;
                    category = row.alt_category;
                    position = row.alt_position;
                }
                item_random = s.random();
                break;
        }
        // Leaves before the item count is asked for, so an unworn row causes no warning and takes
        // no item number.
        if (!worn) continue;
        // Model rows carry category -1, which has no items to count, so they must skip this block.
        if (row.draw != D::model) {
            // Asks for the chosen category, which for a swapped garment differs from row.category.
            const int count = s.item_count(category);
            // With 2 items the accessory divisor count - 2 would be 0, and with 1 it would turn
            // into a huge unsigned value. A full draw could still work with 2 items, but the same
            // limit applies to both kinds.
            if (count < 3) {
                ENG_WARN("Opponent", "category %d of theme %d has %d items: its layer is left out", category,
                         theme_id, count);
                continue;
            }
            if (accessory_draw) {
                item_random = s.random();
                // The divisor is cast so that the remainder is taken unsigned. With 8 items and
                // 4294967295 from the source, the remainder by 6 is 3 and the item is 4; as a
                // signed -1 it would come out as item 0. With 3 items the result is 1 whatever the
                // number.
                number = 1 + static_cast<int>(item_random % static_cast<std::uint32_t>(count - 2));
            } else {
                // With 8 items the divisor is 7, so 13 gives item 6 and 14 gives item 0, the
                // default look.
                number = static_cast<int>(item_random % static_cast<std::uint32_t>(count - 1));
            }
        }
        OpponentLayer layer;
        layer.file = Format(picture, number);
        layer.position = position;
        layer.scale = row.scale;
        layer.anchor = row.anchor;
        // A full draw can store tag 0 here, for instance on the lips. CountRule in the score code
        // wants at least 1, so such a layer is shown but brings no points.
        if (row.mark == M::tag) layer.tag = number;
        // The tag stays at -1 for these rows, and that is what keeps them out of the score.
        if (row.mark == M::ignore) layer.name = "Ignore";
        layers.push_back(std::move(layer));
    }
    return layers;
}

}  // namespace contest
