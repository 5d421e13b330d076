// The one place that knows every screen: the scenes the scene switcher builds and the layers
// the shell opens from the subsystems above it (declared in game/shell/scene_targets.h).
// A new scene target or opened layer is one row here.
#include <array>
#include <string>

#include "engine/core/node.h"
#include "game/contest/not_fully_dressed.h"
#include "game/dialogs/diamond_earn_popup.h"
#include "game/dialogs/exit_popup.h"
#include "game/dialogs/setting_popup.h"
#include "game/screens/level_change_popup.h"
#include "game/screens/start_screen.h"
#include "game/shell/globals.h"
#include "game/shell/main_screen.h"
#include "game/shell/scene_targets.h"

namespace {

constexpr double kFade = 0.2;
constexpr double kNoFade = 0.0;

// Stands in for a theme room until the rooms exist: the room's scaled root layer, named after
// the room, on its own scene.
std::shared_ptr<eng::Scene> placeholder_room(const char* name) {
    auto scene = eng::Scene::create();
    auto root = eng::Layer::create();
    root->set_scale(mrXscale, mrYscale);
    scene->add_child(root, 0, std::string(name));
    return scene;
}

// The rooms' rows are placeholders: each theme room's own createScene takes its row.
constexpr std::array kSceneTargets = {
    SceneTargetRow{SceneTarget::IndianView, [] { return placeholder_room("IndianView"); }, kNoFade},
    SceneTargetRow{SceneTarget::CasualView, [] { return placeholder_room("CasualView"); }, kNoFade},
    SceneTargetRow{SceneTarget::GlamView, [] { return placeholder_room("GlamView"); }, kNoFade},
    SceneTargetRow{SceneTarget::BeachView, [] { return placeholder_room("BeachView"); }, kNoFade},
    SceneTargetRow{SceneTarget::WesternView, [] { return placeholder_room("WesternView"); }, kNoFade},
    SceneTargetRow{SceneTarget::Hub, &StartScreen::createScene, kFade},
    SceneTargetRow{SceneTarget::TitleScreen, &MainScreen::createScene, kFade},
};

}  // namespace

const SceneTargetRow* FindSceneTarget(SceneTargetId id) {
    for (const SceneTargetRow& row : kSceneTargets)
        if (row.id == id) return &row;
    return nullptr;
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
