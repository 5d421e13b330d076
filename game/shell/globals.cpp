#include "game/shell/globals.h"

#include <algorithm>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/random.h"
#include "game/shell/loading_screen.h"
#include "game/shell/native_alert.h"

namespace {

// The opponent pool: entry 0 is fixed, the rest are plain given names.
const std::vector<std::string> kOpponentNames = {
    "Player1992", "Amelia", "Sofia",  "Hana",   "Lena",  "Maya",  "Clara", "Nora",
    "Iris",       "Elena",  "Julia",  "Anna",   "Rosa",  "Leila", "Mira",  "Eva",
    "Alice",      "Greta",  "Zoe",    "Chloe",  "Ines",  "Lucia"};

// The twister the model is drawn from: the running engine's shared one, or, when the game is
// used without an engine (or without random sources), one of our own from device entropy.
std::mt19937& model_twister() {
    if (eng::Engine* engine = eng::Engine::current(); engine && engine->services().random)
        return engine->services().random->twister();
    static std::mt19937 fallback = [] {
        ENG_WARN("Globals", "no engine random sources: WhichModel drawn from device entropy");
        eng::DeviceEntropy entropy;
        return std::mt19937(entropy.next());
    }();
    return fallback;
}

}  // namespace

LazyModelNumber::operator int() {
    if (value_ == 0) value_ = static_cast<int>(eng::uniform_int(model_twister(), 1, 5));
    return value_;
}

LazyModelNumber& LazyModelNumber::operator=(int model) {
    value_ = model;
    return *this;
}

int WhichLevel = 1;
int RunningCountry = 1;
int PlayerAvtar = 1;
std::string PlayerName;
int RunningView = 1;
float SoundVolume = 1.0f;
float MusicVolume = 1.0f;
LazyModelNumber WhichModel;

eng::Size SCREEN_SIZE{0.0f, 0.0f};
float mrXscale = 1.0f, mrYscale = 1.0f;
float mrXMaxGap = 0.0f, mrYMaxGap = 0.0f;
float mrXGap = 0.0f, mrYGap = 0.0f;

bool ViewItemApply[kViewItemApplySize][kViewItemApplySize] = {};
std::vector<int> DUnLockIndex = {16, 51};
std::vector<int> MUnLockIndex = {2, 31, 40, 4};
eng::NodeRef<TopPanel> TPBeach, TPCasual, TPGlam, TPIndian, TPWestern;

std::vector<std::string> OpponentNameList = kOpponentNames;
std::string OpponentName;

int InterstitialCTR = 0;
bool UpdateCallOnce = false;

std::vector<std::string> LevelWiseUnlockItemName;
std::vector<int> LevelWiseUnlockItemIndexORCost;
std::vector<int> LevelWiseUnlockItemLevel;
std::vector<int> LevelWiseUnlockDCost;

void ResetGlobalsForTest() {
    NativeAlert::clearPending();
    WhichLevel = 1;
    RunningCountry = 1;
    PlayerAvtar = 1;
    PlayerName.clear();
    RunningView = 1;
    SoundVolume = 1.0f;
    MusicVolume = 1.0f;
    WhichModel.reset();

    SCREEN_SIZE = {0.0f, 0.0f};
    mrXscale = mrYscale = 1.0f;
    mrXMaxGap = mrYMaxGap = 0.0f;
    mrXGap = mrYGap = 0.0f;

    std::fill(&ViewItemApply[0][0], &ViewItemApply[0][0] + kViewItemApplySize * kViewItemApplySize, false);
    DUnLockIndex = {16, 51};
    MUnLockIndex = {2, 31, 40, 4};
    for (auto* panel : {&TPBeach, &TPCasual, &TPGlam, &TPIndian, &TPWestern}) panel->reset();

    OpponentNameList = kOpponentNames;
    OpponentName.clear();

    InterstitialCTR = 0;
    LoadingScreen::SceneToReplace = 0;
    LoadingScreen::RIsAsShow = true;
    UpdateCallOnce = false;

    LevelWiseUnlockItemName.clear();
    LevelWiseUnlockItemIndexORCost.clear();
    LevelWiseUnlockItemLevel.clear();
    LevelWiseUnlockDCost.clear();
}
