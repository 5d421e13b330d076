// The one place that knows every screen: the scenes the scene switcher builds and the layers
// the shell opens from the subsystems above it (declared in game/shell/scene_targets.h).
// A new scene target or opened layer is one row here.
#include <array>

#include "engine/core/node.h"
#include "game/contest/not_fully_dressed.h"
#include "game/dialogs/diamond_earn_popup.h"
#include "game/dialogs/exit_popup.h"
#include "game/dialogs/setting_popup.h"
#include "game/progress/owed_rewards.h"
#include "game/screens/level_change_popup.h"
#include "game/room/rooms.h"
#include "game/screens/start_screen.h"
#include "game/shell/main_screen.h"
#include "game/shell/scene_targets.h"

namespace {

constexpr double kFade = 0.2;
constexpr double kNoFade = 0.0;

// A row's make() gives nullptr when the scene cannot be set up; the switcher then keeps the
// player on a living scene.
constexpr std::array kSceneTargets = {
    SceneTargetRow{SceneTarget::IndianView, &IndianView::createScene, kNoFade},
    SceneTargetRow{SceneTarget::CasualView, &CasualView::createScene, kNoFade},
    SceneTargetRow{SceneTarget::GlamView, &GlamView::createScene, kNoFade},
    SceneTargetRow{SceneTarget::BeachView, &BeachView::createScene, kNoFade},
    SceneTargetRow{SceneTarget::WesternView, &WesternView::createScene, kNoFade},
    SceneTargetRow{SceneTarget::Hub, &StartScreen::createScene, kFade},
    SceneTargetRow{SceneTarget::TitleScreen, &MainScreen::createScene, kFade},
};

}  // namespace

namespace {

SceneTargetRow test_row{0, nullptr, kNoFade};  // make == nullptr: no target replaced

}  // namespace

const SceneTargetRow* FindSceneTarget(SceneTargetId id) {
    if (test_row.make && id == test_row.id) return &test_row;
    for (const SceneTargetRow& row : kSceneTargets)
        if (row.id == id) return &row;
    return nullptr;
}

void SetSceneMakerForTest(SceneTargetId id, std::shared_ptr<eng::Scene> (*make)()) {
    test_row.make = nullptr;
    const SceneTargetRow* own = FindSceneTarget(id);
    if (!own || !make) return;
    test_row = {id, make, own->fade};
}

std::shared_ptr<eng::Node> CreateUpperLayer(UpperLayer which) {
    switch (which) {
        case UpperLayer::SettingPopup: return SettingPopup::create();
        case UpperLayer::QuitMatchDialog: return ExitPopup::create();
        case UpperLayer::FreeDiamondOffer: {
            auto offer = DiamondEarnPopup::create();
            if (offer) offer->ChangePopup(FreeDiamonds);
            return offer;
        }
        case UpperLayer::ThemeChooser: return LevelChangePopup::create();
        case UpperLayer::NotFullyDressed: return NotFullyDressed::create();
    }
    return nullptr;
}

void PayOwedAtLaunch() { PayEverythingOwed(); }
