#include "game/screens/start_screen.h"

#include "game/shell/globals.h"
#include "game/shell/loading_screen.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

std::shared_ptr<eng::Scene> StartScreen::createScene() { return SceneWith<StartScreen>(); }

bool StartScreen::init() {
    if (!TouchLockLayer::init()) return false;
    createSprite(this, StoreKey("SS_BG_%d.jpg", RunningCountry), {320, 568}, 1);
    set_scale(mrXscale, mrYscale);
    ListenTouches(true, "StartScreen - ");
    ListenBackKey();
    return true;
}

void StartScreen::onBackKey() { LoadingScreen::RedirectView(SceneTarget::TitleScreen, true); }
