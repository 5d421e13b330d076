#pragma once
// What the shell builds without knowing it: the scenes LoadingScreen::RedirectView switches to
// and the layers the shell's own screens open from the subsystems above it (dialogs, hub
// screens). The shell names them here and calls them through these declarations; both tables
// are defined at the game's top, in game/scene_table.cpp, the one file that includes every
// screen. So the shell includes nothing of the rooms, the contest, the screens or the dialogs.
#include <memory>

namespace eng {
class Node;
class Scene;
}  // namespace eng

// The argument of LoadingScreen::RedirectView. The rooms' targets are their RunningView values,
// so a caller going to the running theme's room passes RunningView itself.
using SceneTargetId = int;

namespace SceneTarget {
inline constexpr SceneTargetId IndianView = 1;
inline constexpr SceneTargetId CasualView = 2;
inline constexpr SceneTargetId GlamView = 3;
inline constexpr SceneTargetId BeachView = 4;
inline constexpr SceneTargetId WesternView = 5;
inline constexpr SceneTargetId Hub = 25;
inline constexpr SceneTargetId TitleScreen = 30;
}  // namespace SceneTarget

struct SceneTargetRow {
    SceneTargetId id;
    std::shared_ptr<eng::Scene> (*make)();
    double fade;  // seconds through black; 0 switches without transition
};

// The row of `id`, or nullptr when the table has none.
[[nodiscard]] const SceneTargetRow* FindSceneTarget(SceneTargetId id);

// Tests only: from now on target `id` (one the table has) is built by `make`, with its row's
// fade, so that a scene that cannot be set up can be switched to; nullptr gives the row its
// own maker back. One target at a time.
void SetSceneMakerForTest(SceneTargetId id, std::shared_ptr<eng::Scene> (*make)());

// The layers the shell opens that belong to the subsystems above it.
enum class UpperLayer {
    SettingPopup,      // the settings dialog (title screen, in-room top panel)
    QuitMatchDialog,   // the quit-match dialog (top panel's level button and back key)
    FreeDiamondOffer,  // the diamond offer in its FreeDiamonds mode (top panel's diamond panel)
    ThemeChooser,      // the in-room theme chooser (top panel's level-change button)
    NotFullyDressed,   // the notice of a look without its main garment (top panel's "Submit look")
};

// A new, initialised layer of that kind (nullptr when its init fails); the opener adds it.
[[nodiscard]] std::shared_ptr<eng::Node> CreateUpperLayer(UpperLayer which);

// At launch, once the stored values are loaded: pays what a process that died left claimed and
// unpaid (game/progress/owed_rewards.h).
void PayOwedAtLaunch();
