#pragma once
// A launched game that switches straight into a theme room the way the match screens will
// (LoadingScreen::RedirectView), with helpers to reach the room and its parts.
#include <algorithm>
#include <string>

#include "engine/graphics/sprite.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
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
    // Category id's item strip and item j's thumb in it.
    [[nodiscard]] static eng::ScrollView& strip(ThemeRoom& r, int id) {
        return id >= 10 ? *r.makeup_ItemStrips[static_cast<std::size_t>(id - 10)] : *r.ItemStrips[static_cast<std::size_t>(id)];
    }
    [[nodiscard]] static eng::Button& thumb(ThemeRoom& r, int id, int j) {
        auto& lists = id >= 10 ? r.makeup_ItemThumbs : r.ItemThumbs;
        return *lists[static_cast<std::size_t>(id >= 10 ? id - 10 : id)][static_cast<std::size_t>(j)];
    }
    // Brings the category's strip up (the makeup side's panel with it) the way a category press
    // does; run before pressing its items.
    void show_category(ThemeRoom& r, int id) {
        if (id >= 10)
            r.makeup_SidePanelThumbPressed(r.makeup_SidePanelThumbs[static_cast<std::size_t>(id - 10)].get(),
                                           eng::TouchPhase::ended);
        else if (r.SelectedCategoryId != id)
            tap_node(*r.SidePanelThumbs[static_cast<std::size_t>(id)]);
        engine().frame();
    }
    // A tap on item j's thumb, the strip scrolled so that the thumb is in view.
    void press(ThemeRoom& r, int id, int j) {
        eng::ScrollView& s = strip(r, id);
        eng::Button& t = thumb(r, id, j);
        const float min_x = s.view_size().width - s.inner_size().width;
        s.set_content_offset({std::clamp(s.view_size().width / 2 - t.position().x, min_x, 0.0f), 0});
        tap_node(t);
    }
    [[nodiscard]] static std::string image_of(const eng::Node* node) { return node ? node->describe() : ""; }
};
