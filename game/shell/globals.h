#pragma once
// The game's process-wide state, all of it defined in globals.cpp, where one function writes
// the values of library load (also for the test reset). These are plain globals on purpose:
// every screen reads and writes them directly, and only the engine thread touches them. What
// must outlive the process is written to the store by the code that changes it; nothing here
// is saved as a block. A new global is defined in globals.cpp and given its load value there.
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/types.h"

class TopPanel;

// ---- player, theme and model ----
extern int WhichLevel;      // the player's level, at least 1
extern int RunningCountry;  // 1..11, numbered as CountryNames
extern int PlayerAvtar;     // 1..12
extern std::string PlayerName;
extern int RunningView;     // the theme room in play: 1 Indian, 2 casual, 3 glam, 4 beach, 5 western
extern float SoundVolume;   // 0..1
extern float MusicVolume;   // 0..1

// The model body, 1..5. It is drawn the first time it is read, not while the library's
// globals are being constructed: the draw uses the engine's shared twister, which a global
// initialiser in another file could not rely on (their order across files is unspecified),
// and a test that seeds the twister gets a repeatable model. Read and assign it like an int;
// in printf-style calls pass `int(WhichModel)`.
class LazyModelNumber {
public:
    operator int();
    LazyModelNumber& operator=(int model);
    // Forgets the value: the next read draws again.
    void reset() { value_ = 0; }

private:
    int value_ = 0;  // 0: not drawn yet
};
extern LazyModelNumber WhichModel;

// ---- screen fit, written only by the launch ----
extern eng::Size SCREEN_SIZE;     // the device frame in pixels
extern float mrXscale, mrYscale;  // scale of every scene root, undoing the stretch of the design
extern float mrXMaxGap, mrYMaxGap;  // margins between the design box and the screen edges, scene units
extern float mrXGap, mrYGap;        // the same margins less 90 device pixels (whole margin when narrower)

// ---- dressing room ----
inline constexpr int kViewItemApplySize = 40;
// [side][ItemCategoryId]: an owned item other than None is applied; side 0 dress, 1 makeup.
extern bool ViewItemApply[kViewItemApplySize][kViewItemApplySize];
extern std::vector<int> DUnLockIndex;  // unlock levels of Purse, Shoes
extern std::vector<int> MUnLockIndex;  // unlock levels of Blush, Necklace, Earring, EyeLash
// Each theme room's top panel. The room owns the panel; these handles only point at it and
// read as empty once the room's scene is gone.
extern eng::NodeRef<TopPanel> TPBeach, TPCasual, TPGlam, TPIndian, TPWestern;

// ---- opponent ----
extern std::vector<std::string> OpponentNameList;  // 22 display names, entry 0 "Player1992"
extern std::string OpponentName;

// ---- scene switching and the title screen ----
// (The pending switch, LoadingScreen::SceneToReplace and LoadingScreen::RIsAsShow, is the
// loading scene's class's; it is defined and given its load values in globals.cpp too.)
extern int InterstitialCTR;  // direct switches carried out since the first scene
extern bool UpdateCallOnce;  // the in-app update check was requested in this process

// ---- level-wise unlock table, filled by the hub and the country map ----
extern std::vector<std::string> LevelWiseUnlockItemName;
extern std::vector<int> LevelWiseUnlockItemIndexORCost;
extern std::vector<int> LevelWiseUnlockItemLevel;
extern std::vector<int> LevelWiseUnlockDCost;

// ---- the shell's own ----
// Fallbacks said once per process in the log (no store, no audio player, no random sources).
struct OnceWarnings {
    bool no_store = false;
    bool no_audio = false;
    bool no_random = false;
};
extern OnceWarnings WarnedOnce;

// Puts the whole process state back to its values at library load, by the same function the
// load runs: every global above (WhichModel back to undrawn), the loading scene's pending
// switch, the waiting alert answers (dropped) and the warned-once flags. Only tests call it:
// globals outlive the engine, so each test that launches the game or builds screens starts
// from here.
void ResetGlobalsForTest();
