/*
 * Checks country progression: the per-country table of last levels and names, the unlock rows of
 * each country, and what one contest win does to level, diamonds, country and progress bar.
 * SetLevelWiseUnlockItem fills shared global vectors for one country, and ApplyWinProgression then
 * looks up the level just reached in them, so the fill has to come first. The tests drive that
 * pair through WhichLevel, RunningCountry and the store, from a new player's first win to past the
 * last level. The remaining cases feed it mismatched tables, countries outside 1 to 11, the
 * largest int level and a stored country that contradicts the level.
 */
#include "game/progress/level_wise_unlock.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/dialogs/daily_task.h"
#include "game/shell/currency.h"
#include "game/shell/globals.h"
#include "game/shell/player_values.h"
#include "game/shell/store.h"
#include "tests/game/screens/game_fixture.h"

namespace {

class LevelWiseUnlockTest : public GameFixture {
protected:
    LevelWiseUnlockTest() { bare_engine(); }

    // One contest won the way the game plays it: the hub has filled the table for the running
    // country, then the win step runs.
    WinProgress win_from_hub() {
        // Filled for the country held before the win, so a win that crosses a border is still
        // looked up in the old country's rows: going from 3 to 4 searches country 1's levels 2 and
        // 1 and pays nothing.
        SetLevelWiseUnlockItem(RunningCountry);
        return ApplyWinProgression();
    }
};

TEST(CountryTable, LastLevelsAndNamesOfEveryCountryAndOfNumbersOutsideIt) {
    // The index is the country number, with 0 and 12 as the out-of-range neighbours. A country
    // begins one level after the previous one ends, so country 2 covers levels 4 to 10.
    const int last[] = {0, 3, 10, 18, 30, 37, 48, 60, 70, 85, 105, 140, 0};
    const char* names[] = {"", "India", "Indonesia", "Usa", "Paris", "Australia", "Dubai",
                           "London", "Rome", "Egypt", "Russia", "Mexico", ""};
    for (int country = 0; country <= 12; ++country) {
        EXPECT_EQ(getCountryBunch(country), last[country]) << country;
        EXPECT_EQ(CountryName(country), names[country]) << country;
    }
    EXPECT_EQ(getCountryBunch(-5), 0);
    EXPECT_EQ(CountryName(-1), "");
    // The container counts from zero while CountryName counts from one: its front is country 1.
    EXPECT_EQ(CountryNames.front(), "India");
    EXPECT_EQ(CountryNames.back(), "Mexico");
}

// Names, amounts, levels and pictures are parallel by index. For country 7, index 1 gives Diamond,
// 600, level 57. Rows need not be in level order, as country 4's 22, 26, 16 shows.
TEST_F(LevelWiseUnlockTest, EveryCountrysRowsAndTheArrivalAmounts) {
    struct Case {
        int country;
        std::vector<std::string> names;
        std::vector<int> amounts;  // empty where the country carries none
        std::vector<int> levels;
        std::vector<std::string> pictures;
    };
    const std::string d = "ItemUnlockPopupDiamond.png";
    const Case cases[] = {
        {0, {}, {}, {}, {}},
        {1, {"Diamond", "Blush"}, {100, 0}, {2, 1}, {d, "C_M_M_Blush.png"}},
        {2, {"Diamond", "Eyelash"}, {200, 0}, {7, 4}, {d, "C_M_M_EyeLash.png"}},
        {3, {"Spin", "Avtar"}, {}, {13, 15}, {"Unlock_SpinIcon.png", "SS_Profile_2.png"}},
        {4, {"Diamond", "Avtar", "Purse"}, {300, 0, 0}, {22, 26, 16}, {d, "SS_Profile_3.png", "C_D_M_Purse.png"}},
        {5, {"Diamond", "Avtar"}, {400, 0}, {33, 35}, {d, "SS_Profile_4.png"}},
        {6, {"Diamond", "Avtar", "Necklash"}, {500, 0, 0}, {42, 45, 31}, {d, "SS_Profile_5.png", "C_M_M_Necklace.png"}},
        {7, {"Avtar", "Diamond", "Earring"}, {0, 600, 0}, {55, 57, 40}, {"SS_Profile_6.png", d, "C_M_M_Earrings.png"}},
        {8, {"Avtar", "Diamond", "Shoes"}, {0, 700, 0}, {63, 65, 51}, {"SS_Profile_7.png", d, "C_D_M_Shoes.png"}},
        {9, {"Diamond", "Avtar"}, {800, 0}, {75, 79}, {d, "SS_Profile_8.png"}},
        {10, {"Avtar", "Diamond", "Avtar"}, {0, 900, 0}, {89, 93, 96}, {"SS_Profile_9.png", d, "SS_Profile_10.png"}},
        {11, {"Avtar", "Diamond", "Avtar"}, {0, 1000, 0}, {110, 120, 140}, {"SS_Profile_11.png", d, "SS_Profile_12.png"}},
        {12, {}, {}, {}, {}},
    };
    // Indexed by country minus one, and the same whichever country is filled, even 0 or 12, whose
    // item rows are empty.
    const std::vector<int> arrival = {500, 750, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
    for (const Case& c : cases) {
        LevelWiseUnlockItemName = {"stale"};  // every fill replaces what was there
        LevelWiseUnlockDCost = {1};
        const std::vector<std::string> pictures = SetLevelWiseUnlockItem(c.country);
        EXPECT_EQ(LevelWiseUnlockItemName, c.names) << c.country;
        EXPECT_EQ(LevelWiseUnlockItemIndexORCost, c.amounts) << c.country;
        EXPECT_EQ(LevelWiseUnlockItemLevel, c.levels) << c.country;
        EXPECT_EQ(pictures, c.pictures) << c.country;
        EXPECT_EQ(LevelWiseUnlockDCost, arrival) << c.country;
    }
    // Country 2 reads element 1, which is 750.
    EXPECT_EQ(LevelWiseArrivalDiamonds(2), 750);
    EXPECT_EQ(LevelWiseArrivalDiamonds(11), 1000);
    EXPECT_EQ(LevelWiseArrivalDiamonds(0), 0);
    EXPECT_EQ(LevelWiseArrivalDiamonds(12), 0);
    LevelWiseUnlockDCost.clear();
    EXPECT_EQ(LevelWiseArrivalDiamonds(3), 0) << "table not filled yet";
}

TEST_F(LevelWiseUnlockTest, ClimbFromLevelOneToPastTheLastLevel) {
    // Level reached by a win -> diamonds the table pays; level -> country it starts.
    const std::map<int, int> paid = {{2, 100},  {7, 200},  {22, 300},  {33, 400},  {42, 500},
                                     {57, 600}, {65, 700}, {75, 800}, {93, 900}, {120, 1000}};
    // Each key is the previous country's last level plus one: 3 + 1 starts country 2, 10 + 1
    // starts country 3.
    const std::map<int, int> country_starts = {{4, 2},   {11, 3},  {19, 4},  {31, 5},  {38, 6},
                                               {49, 7}, {61, 8}, {71, 9}, {86, 10}, {106, 11}};
    int diamonds = 0;
    for (int before = 1; before <= 150; ++before) {
        // Fatal on purpose: each pass builds on the level the previous win left, so a wrong level
        // would make every later check meaningless.
        ASSERT_EQ(WhichLevel, before);
        const int country_before = RunningCountry;
        // Cleared before each win, so a true value afterwards can only come from this win.
        setUDbool("NewCountryUnlock", false);
        const WinProgress win = win_from_hub();

        const int level = before + 1;
        EXPECT_EQ(win.level, level);
        EXPECT_EQ(getUDint("UDUnlockLevel"), level);
        const auto pay = paid.find(level);
        EXPECT_EQ(win.diamonds, pay == paid.end() ? 0 : pay->second) << "win to level " << level;
        diamonds += win.diamonds;
        EXPECT_EQ(GetDiamond(), diamonds) << "win to level " << level;

        const auto start = country_starts.find(level);
        const int country = start == country_starts.end() ? country_before : start->second;
        EXPECT_EQ(RunningCountry, country) << "win to level " << level;
        // The first change is the win at level 3; until then the key is unwritten and reads 0,
        // although RunningCountry is already 1.
        EXPECT_EQ(getUDint("RunningCountry"), before < 3 ? 0 : country) << "stored only when it changes";
        EXPECT_EQ(win.new_country, country != country_before) << "win to level " << level;
        EXPECT_EQ(getUDbool("NewCountryUnlock"), win.new_country);

        // The bar uses the level played, not the one reached, over the old country's last level:
        // winning at 5 in country 2 gives 5 / 10 * 100 = 50. Past level 140 the ratio would exceed
        // 1, so it is held at 100.
        const float bar = before <= 140 ? static_cast<float>(before) / getCountryBunch(country_before) * 100.0f : 100.0f;
        EXPECT_FLOAT_EQ(win.percent, bar) << "win from level " << before;
        EXPECT_GE(win.percent, 0.0f);
        EXPECT_LE(win.percent, 100.0f);
        // The returned percent still shows the full bar on a border win, while the stored value
        // restarts at 0 for the new country.
        EXPECT_FLOAT_EQ(getUDfloat("CompleteProgress"), win.new_country ? 0.0f : bar);
    }
    // The sum of the ten payments, 100 + 200 and so on up to 1000.
    EXPECT_EQ(diamonds, 5500);
    EXPECT_EQ(DailyTask::Count(EarnGems), 5500) << "every table payment is a gain";
    EXPECT_EQ(RunningCountry, 11);
    EXPECT_EQ(WhichLevel, 151);
}

TEST_F(LevelWiseUnlockTest, FirstWinsOfANewPlayer) {
    WinProgress win = win_from_hub();
    EXPECT_EQ(win.percent, 1.0f / 3.0f * 100.0f);  // single precision, 33.333336
    EXPECT_EQ(win.diamonds, 100);
    win_from_hub();  // 2 -> 3
    win = win_from_hub();  // 3 -> 4: the bar fills to 100 and the player moves on
    EXPECT_EQ(win.percent, 100.0f);
    EXPECT_TRUE(win.new_country);
    EXPECT_EQ(win.diamonds, 0) << "country 1's rows hold nothing at level 4";
    win = win_from_hub();
    // The win at level 4 gives 4 / 10 * 100; counting from the country's own first level would
    // give a much smaller bar.
    EXPECT_EQ(win.percent, 40.0f) << "measured from level 0";
}

TEST_F(LevelWiseUnlockTest, WinWithTheTableEmptyOrHoldingAnotherCountryPaysNothingWrong) {
    // Level 2 matches row 0, but that row has no amount, so the lookup must check the amounts'
    // size too.
    LevelWiseUnlockItemLevel = {2};  // a level vector longer than its amounts
    LevelWiseUnlockItemIndexORCost.clear();
    EXPECT_EQ(ApplyWinProgression().diamonds, 0);
    // The win above moved the level to 2; going back to 1 makes the next win reach 2 again, which
    // matches index 1 and pays 40.
    WhichLevel = 1;
    LevelWiseUnlockItemLevel = {5, 2, 9};
    LevelWiseUnlockItemIndexORCost = {7, 40};
    EXPECT_EQ(ApplyWinProgression().diamonds, 40);
}

TEST_F(LevelWiseUnlockTest, StoredCountryOutsideTheTableIsNeverAdvancedNorDividedBy) {
    for (int country : {0, 12, 99, -3}) {
        // Created anew for each country, so every one has to log its own message.
        eng::LogCapture log;
        RunningCountry = country;
        // getCountryBunch gives 0 for these countries, so the percent must be 0 without a
        // division, and a win at level 140 must not look like the end of a country.
        WhichLevel = 140;
        const WinProgress win = win_from_hub();
        EXPECT_EQ(win.percent, 0.0f) << country;
        EXPECT_EQ(win.level, 141) << country;
        EXPECT_FALSE(win.new_country) << country;
        EXPECT_EQ(RunningCountry, country);
        EXPECT_TRUE(log.contains("outside 1..11")) << country;
    }
}

// The largest level the store holds is the last: a win there neither wraps nor moves on.
TEST_F(LevelWiseUnlockTest, AWinAtTheLargestLevelStaysThere) {
    // The maximum of a 32-bit int, where adding one would overflow.
    WhichLevel = 2147483647;
    RunningCountry = 11;
    const WinProgress win = win_from_hub();
    EXPECT_EQ(win.level, 2147483647);
    EXPECT_EQ(getUDint("UDUnlockLevel"), 2147483647);
    EXPECT_FALSE(win.new_country);
    EXPECT_EQ(win.percent, 100.0f);
}

// A stored country that does not hold the level is repaired at launch to the level's own, so
// the next win pays no arrival of a country the level had passed long ago.
TEST_F(LevelWiseUnlockTest, AfterARepairedCountryAWinPaysNoArrivalAlreadyPassed) {
    for (int stored : {1, 12, 0}) {
        SCOPED_TRACE(stored);
        // Written again on each pass, because the win below leaves level 51; LoadGlobalsFromStore
        // then reads both keys into the globals.
        setUDint("UDUnlockLevel", 50);
        setUDint("RunningCountry", stored);
        setUDbool("NewCountryUnlock", false);
        LoadGlobalsFromStore();
        ASSERT_EQ(RunningCountry, 7);  // London: levels 49 to 60
        const WinProgress win = win_from_hub();
        EXPECT_EQ(win.level, 51);
        EXPECT_FALSE(win.new_country);
        EXPECT_FALSE(getUDbool("NewCountryUnlock"));
        EXPECT_EQ(getUDint("RunningCountry"), 7);
    }
}

}  // namespace
