#pragma once
// A launched game that switches straight into a theme room the way the match screens will
// (LoadingScreen::RedirectView), with helpers to reach the room and its parts.
#include <string>

#include "engine/graphics/sprite.h"
#include "game/room/rooms.h"
#include "game/shell/loading_screen.h"
#include "tests/game/screens/game_fixture.h"

class RoomFixture : public GameFixture {
protected:
    // Into theme room `theme` (1..5) without a loading scene; the room is the running scene
    // after the frame this runs. Time 0 of the entrance is the RedirectView call.
    void enter(int theme) {
        if (!app_) launch();
        InterstitialCTR = 1;  // odd: a direct switch
        LoadingScreen::RedirectView(theme, true);
        engine().frame();
    }
    [[nodiscard]] ThemeRoom* room() { return RunningRoom(scene()); }
    [[nodiscard]] static std::string image_of(const eng::Node* node) { return node ? node->describe() : ""; }
};
