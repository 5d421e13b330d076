#pragma once
// The player's progress through the eleven countries, and the level-wise unlock table: for one
// country, the rewards met on the way through it (diamond payments, avatars, the spin wheel,
// item categories), each with its level, and the diamonds paid for arriving in each country.
//
// The table lives in the four globals LevelWiseUnlockItemName, LevelWiseUnlockItemIndexORCost,
// LevelWiseUnlockItemLevel and LevelWiseUnlockDCost (globals.h). The row vectors are NOT all
// the same length: a country whose rows carry no amounts (country 3) leaves
// LevelWiseUnlockItemIndexORCost empty while the names and levels hold its rows. Read a row k
// only where k is below the size of every vector you read.
#include <array>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kCountryCount = 11;

// The countries in order, index RunningCountry - 1. Display texts and file-name stems (the
// country map's flag animations are named after them).
inline constexpr std::array<std::string_view, kCountryCount> CountryNames = {
    "India", "Indonesia", "Usa", "Paris", "Australia", "Dubai", "London", "Rome", "Egypt", "Russia", "Mexico"};

// The name of country 1..11; empty for any other number.
[[nodiscard]] std::string_view CountryName(int country);

// Fills the table for `country` (every call replaces all four vectors) and returns the rows'
// pictures in row order. LevelWiseUnlockDCost is filled whatever the country; a country
// outside 1..11 leaves the row vectors and the pictures empty.
std::vector<std::string> SetLevelWiseUnlockItem(int country);

// The diamonds paid for arriving in `country` (2..11: 750, then 1000), read from
// LevelWiseUnlockDCost; 0 for country 1 is not special-cased (entry 0 is 500, never paid).
// A country outside 1..11, or a table not filled yet, gives 0.
[[nodiscard]] int LevelWiseArrivalDiamonds(int country);

// What one won contest did to the progress.
struct WinProgress {
    float percent = 0.0f;  // the country bar's fill for this win, 0..100
    int level = 0;         // WhichLevel after the win
    int diamonds = 0;      // paid from the table's rows at the new level
    bool new_country = false;
};

// The level and country step of a won contest, in this order: the progress percent of the
// level before the win over the country's last level (stored as "CompleteProgress"), the level
// raised and stored ("UDUnlockLevel"), the table's rows whose level is the new level paid
// through IncDiamond, and, when the new level is past the country's last level, the next
// country stored ("RunningCountry"), "CompleteProgress" back to 0 and "NewCountryUnlock" set.
// The table must hold RunningCountry's rows (the hub fills it on every entry).
//
// The data ends at country 11, level 140: past it the level still rises (up to the largest
// int, where it stops), but the country stays 11 and the percent stays 100. A stored country outside 1..11 (corrupt store) is
// logged and never advanced; its percent is 0.
WinProgress ApplyWinProgression();
