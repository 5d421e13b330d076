/*
 * Holds the unlock rows of every country as constants and applies a won contest to the stored
 * progress. SetLevelWiseUnlockItem copies one country's rows into global vectors, and
 * ApplyWinProgression later pays from those vectors, not from the constants. The fill therefore
 * has to run for the running country before a win is applied, and again after the country moves
 * on. Both sides treat entry k of the vectors as one row.
 */
#include "game/progress/level_wise_unlock.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>

#include "engine/core/log.h"
#include "game/progress/diamond_gain.h"
#include "game/shell/currency.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"

namespace {

struct UnlockRow {
    const char* name;
    // An amount of 0 can still be met by a win: the row then pays nothing, and its unlock is not
    // carried out here.
    int amount;  // diamonds of a "Diamond" row, 0 otherwise
    int level;
    const char* picture;
};

struct CountryRows {
    // Country 3's rows carry no amounts at all: the amount vector stays empty for it, which
    // the win step and the information popup both rely on.
    bool has_amounts;
    std::span<const UnlockRow> rows;
};

constexpr const char* kDiamondPicture = "ItemUnlockPopupDiamond.png";

constexpr UnlockRow kRows1[] = {{"Diamond", 100, 2, kDiamondPicture}, {"Blush", 0, 1, "C_M_M_Blush.png"}};
constexpr UnlockRow kRows2[] = {{"Diamond", 200, 7, kDiamondPicture}, {"Eyelash", 0, 4, "C_M_M_EyeLash.png"}};
constexpr UnlockRow kRows3[] = {{"Spin", 0, 13, "Unlock_SpinIcon.png"}, {"Avtar", 0, 15, "SS_Profile_2.png"}};
// Rows need not stand in level order (here 22, 26, 16), so a search by level has to look at all of
// them.
constexpr UnlockRow kRows4[] = {{"Diamond", 300, 22, kDiamondPicture},
                                {"Avtar", 0, 26, "SS_Profile_3.png"},
                                {"Purse", 0, 16, "C_D_M_Purse.png"}};
constexpr UnlockRow kRows5[] = {{"Diamond", 400, 33, kDiamondPicture}, {"Avtar", 0, 35, "SS_Profile_4.png"}};
constexpr UnlockRow kRows6[] = {{"Diamond", 500, 42, kDiamondPicture},
                                {"Avtar", 0, 45, "SS_Profile_5.png"},
                                {"Necklash", 0, 31, "C_M_M_Necklace.png"}};
constexpr UnlockRow kRows7[] = {{"Avtar", 0, 55, "SS_Profile_6.png"},
                                {"Diamond", 600, 57, kDiamondPicture},
                                {"Earring", 0, 40, "C_M_M_Earrings.png"}};
constexpr UnlockRow kRows8[] = {{"Avtar", 0, 63, "SS_Profile_7.png"},
                                {"Diamond", 700, 65, kDiamondPicture},
                                {"Shoes", 0, 51, "C_D_M_Shoes.png"}};
constexpr UnlockRow kRows9[] = {{"Diamond", 800, 75, kDiamondPicture}, {"Avtar", 0, 79, "SS_Profile_8.png"}};
// A name can occur twice in one country, as "Avtar" does at levels 89 and 96, so it cannot serve
// as a key for a row.
constexpr UnlockRow kRows10[] = {{"Avtar", 0, 89, "SS_Profile_9.png"},
                                 {"Diamond", 900, 93, kDiamondPicture},
                                 {"Avtar", 0, 96, "SS_Profile_10.png"}};
constexpr UnlockRow kRows11[] = {{"Avtar", 0, 110, "SS_Profile_11.png"},
                                 {"Diamond", 1000, 120, kDiamondPicture},
                                 {"Avtar", 0, 140, "SS_Profile_12.png"}};

// Indexed by country - 1, so the order here is the order of the countries.
constexpr CountryRows kCountries[kCountryCount] = {
    {true, kRows1}, {true, kRows2}, {false, kRows3}, {true, kRows4},  {true, kRows5},  {true, kRows6},
    {true, kRows7}, {true, kRows8}, {true, kRows9},  {true, kRows10}, {true, kRows11},
};

bool IsCountry(int country) { return country >= 1 && country <= kCountryCount; }

}  // namespace

std::string_view CountryName(int country) { return IsCountry(country) ? CountryNames[country - 1] : std::string_view{}; }

std::vector<std::string> SetLevelWiseUnlockItem(int country) {
    // Emptied before the country is checked, so a bad number cannot leave the previous country's
    // rows behind to be paid by the next win.
    LevelWiseUnlockItemName.clear();
    LevelWiseUnlockItemIndexORCost.clear();
    LevelWiseUnlockItemLevel.clear();
    LevelWiseUnlockDCost.clear();
    // (i + 2) x 250, capped at 1000: 500, 750, then 1000.
    for (int i = 0; i < kCountryCount; ++i) LevelWiseUnlockDCost.push_back(std::min((i + 2) * 250, 1000));

    std::vector<std::string> pictures;
    if (!IsCountry(country)) return pictures;
    const CountryRows& c = kCountries[country - 1];
    for (const UnlockRow& row : c.rows) {
        LevelWiseUnlockItemName.emplace_back(row.name);
        // Pushed for the whole country or not at all, which keeps index k on the same row wherever
        // amounts exist.
        if (c.has_amounts) LevelWiseUnlockItemIndexORCost.push_back(row.amount);
        LevelWiseUnlockItemLevel.push_back(row.level);
        pictures.emplace_back(row.picture);
    }
    return pictures;
}

int LevelWiseArrivalDiamonds(int country) {
    // The size test covers a call made before the first fill, when the cost vector may still be
    // empty.
    if (!IsCountry(country) || static_cast<std::size_t>(country) > LevelWiseUnlockDCost.size()) return 0;
    return LevelWiseUnlockDCost[country - 1];
}

WinProgress ApplyWinProgression() {
    WinProgress result;
    // Taken before anything changes; a bad country skips only the step to the next country, while
    // the level still rises and is stored.
    const bool known_country = IsCountry(RunningCountry);
    if (!known_country)
        ENG_WARN("Progress", "running country %d is outside 1..%d: the win moves no country", RunningCountry,
                 kCountryCount);

    // The bar is measured from level 0, with the level before this win.
    const int last_level = getCountryBunch(RunningCountry);
    // The test avoids a division by zero and leaves the percent at 0. With a last level of 140, a
    // win at level 35 gives 25, and one at level 150 gives 107, held to 100.
    if (last_level > 0)
        result.percent = std::clamp(static_cast<float>(WhichLevel) / static_cast<float>(last_level) * 100.0f, 0.0f,
                                    100.0f);
    setUDfloat("CompleteProgress", result.percent);

    // The level stops at the largest number the store holds rather than wrap.
    if (WhichLevel < std::numeric_limits<int>::max()) WhichLevel += 1;
    else ENG_WARN("Progress", "level %d is the last the store can hold: the win raises it no further", WhichLevel);
    result.level = WhichLevel;

    // The amounts may be missing (country 3) while names and levels hold rows: walk only the
    // rows both vectors have.
    const std::size_t rows = std::min(LevelWiseUnlockItemLevel.size(), LevelWiseUnlockItemIndexORCost.size());
    for (std::size_t k = 0; k < rows; ++k) {
        // Compared with the level already raised: in country 1 a win at level 1 makes it 2, which
        // meets the "Diamond" row and pays 100. Only an exact match pays, so a level passed
        // earlier is not paid again.
        if (LevelWiseUnlockItemLevel[k] != WhichLevel) continue;
        IncDiamond(LevelWiseUnlockItemIndexORCost[k], Reward::level_reward);
        result.diamonds += LevelWiseUnlockItemIndexORCost[k];
    }
    setUDint("UDUnlockLevel", WhichLevel);

    // Country 11 is the last: a win past level 140 stays there.
    if (known_country && RunningCountry < kCountryCount && WhichLevel > last_level) {
        // The global vectors still hold the old country's rows after this; SetLevelWiseUnlockItem
        // must run before the next win.
        RunningCountry += 1;
        setUDint("RunningCountry", RunningCountry);
        // Only the stored bar restarts; result.percent keeps the fill this win reached in the old
        // country.
        setUDfloat("CompleteProgress", 0.0f);
        setUDbool("NewCountryUnlock", true);
        result.new_country = true;
    }
    return result;
}
