#include "game/shell/globals.h"

#include <algorithm>

#include "engine/services/random.h"
#include "game/shell/game_services.h"
#include "game/shell/loading_screen.h"
#include "game/shell/native_alert.h"

// Every global is defined here without a value of its own: SetLoadValues() below writes them
// all, once when the library is loaded and again for each test (ResetGlobalsForTest), so the
// state a test starts from is the one a process starts from.

int WhichLevel;
int RunningCountry;
int PlayerAvtar;
std::string PlayerName;
int RunningView;
float SoundVolume;
float MusicVolume;
LazyModelNumber WhichModel;

eng::Size SCREEN_SIZE;
float mrXscale, mrYscale;
float mrXMaxGap, mrYMaxGap;
float mrXGap, mrYGap;

bool ViewItemApply[kViewItemApplySize][kViewItemApplySize];
std::vector<int> DUnLockIndex;
std::vector<int> MUnLockIndex;
eng::NodeRef<TopPanel> TPBeach, TPCasual, TPGlam, TPIndian, TPWestern;

std::vector<std::string> OpponentNameList;
std::string OpponentName;

int InterstitialCTR;
int LoadingScreen::SceneToReplace;
bool LoadingScreen::RIsAsShow;
bool UpdateCallOnce;

std::vector<std::string> LevelWiseUnlockItemName;
std::vector<int> LevelWiseUnlockItemIndexORCost;
std::vector<int> LevelWiseUnlockItemLevel;
std::vector<int> LevelWiseUnlockDCost;

OnceWarnings WarnedOnce;

LazyModelNumber::operator int() {
    if (value_ == 0) value_ = static_cast<int>(eng::uniform_int(GameRandom().twister(), 1, 5));
    return value_;
}

LazyModelNumber& LazyModelNumber::operator=(int model) {
    value_ = model;
    return *this;
}

namespace {

// The values at library load, in the order they are built there.
void SetLoadValues() {
    SCREEN_SIZE = {0.0f, 0.0f};
    WhichModel.reset();  // drawn at its first read (see globals.h)
    PlayerName.clear();
    OpponentName.clear();
    // The opponent pool: entry 0 is fixed, the rest are plain given names.
    OpponentNameList = {"Player1992", "Amelia", "Sofia", "Hana",  "Lena",  "Maya",  "Clara", "Nora",
                        "Iris",       "Elena",  "Julia", "Anna",  "Rosa",  "Leila", "Mira",  "Eva",
                        "Alice",      "Greta",  "Zoe",   "Chloe", "Ines",  "Lucia"};
    DUnLockIndex = {16, 51};
    MUnLockIndex = {2, 31, 40, 4};
    LevelWiseUnlockItemName.clear();
    LevelWiseUnlockItemIndexORCost.clear();
    LevelWiseUnlockItemLevel.clear();
    LevelWiseUnlockDCost.clear();

    WhichLevel = 1;
    RunningCountry = 1;
    PlayerAvtar = 1;
    RunningView = 1;
    SoundVolume = 1.0f;
    MusicVolume = 1.0f;

    mrXscale = mrYscale = 1.0f;
    mrXMaxGap = mrYMaxGap = 0.0f;
    mrXGap = mrYGap = 0.0f;

    std::fill(&ViewItemApply[0][0], &ViewItemApply[0][0] + kViewItemApplySize * kViewItemApplySize, false);
    for (auto* panel : {&TPBeach, &TPCasual, &TPGlam, &TPIndian, &TPWestern}) panel->reset();

    InterstitialCTR = 0;
    LoadingScreen::SceneToReplace = 0;
    LoadingScreen::RIsAsShow = true;
    UpdateCallOnce = false;

    NativeAlert::clearPending();
    WarnedOnce = {};
}

// Last in the file: every definition above is built before the values are written.
[[maybe_unused]] const bool g_loaded = (SetLoadValues(), true);

}  // namespace

void ResetGlobalsForTest() { SetLoadValues(); }
