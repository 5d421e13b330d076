#include "game/shell/main_screen.h"

#include "game/shell/globals.h"

std::shared_ptr<eng::Scene> MainScreen::createScene() {
    auto scene = eng::Scene::create();
    scene->add_child(create());
    return scene;
}

bool MainScreen::init() {
    if (!Layer::init()) return false;
    set_scale(mrXscale, mrYscale);
    return true;
}
