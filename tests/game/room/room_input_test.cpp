// The room's view buttons through the engine's touches: the end states of both switches on a
// phone-shaped screen (the side marks other code reads included), the held room, and a
// cancelled touch acting as an ended one.
#include <gtest/gtest.h>

#include "engine/core/actions.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "game/shell/globals.h"
#include "room_fixture.h"

namespace {

// Taps the room's two view buttons and compares the resulting layout with one table of end states,
// expect_makeup_side(). ready() launches the tall screen before entering a room, since enter()
// would otherwise launch with its own defaults. Tests wait 0.6 s after a tap before they compare,
// because the room is held while the sides change.
class RoomInput : public RoomFixture {
protected:
    // A phone taller than the design, so the screen-fit gaps are not 0.
    ThemeRoom& ready(int theme) {
        // Launched once per test; later calls in a loop only switch rooms.
        if (!app_) launch(1080, 2340);
        enter(theme);
        run(2.1);
        return *room();
    }
    // The side on show rests at the screen-fit gaps, and the other is parked 600 to the right or
    // 600 down. The visible button is the one leading to the other side.
    static void expect_makeup_side(const ThemeRoom& r, bool makeup) {
        EXPECT_EQ(r.MakeupButton->visible(), !makeup);
        EXPECT_EQ(r.DressButton->visible(), makeup);
        EXPECT_EQ(r.makeup_BottomPanel->name(), makeup ? "ON" : "OFF");
        EXPECT_EQ(r.SidePanelLayer->position(), makeup ? eng::Vec2(600, 0) : eng::Vec2(mrXMaxGap, 0));
        EXPECT_EQ(r.BottomPanel->position(), makeup ? eng::Vec2(0, -600) : eng::Vec2(0, -mrYMaxGap));
        EXPECT_EQ(r.makeup_SidePanelLayer->position(), makeup ? eng::Vec2(mrXMaxGap, 0) : eng::Vec2(600, 0));
        EXPECT_EQ(r.makeup_BottomPanel->position(), makeup ? eng::Vec2(0, -mrYMaxGap) : eng::Vec2(0, -600));
        EXPECT_FLOAT_EQ(r.CharacterNode->scale(), makeup ? 2.5f : 1.0f);
        EXPECT_EQ(r.CharacterNode->position(), makeup ? r.Theme().makeup_zoom : eng::Vec2(0, 0));
    }
};

TEST_F(RoomInput, ViewButtonsSwitchSidesInEveryRoom) {
    for (const room::ThemeRecord& theme : room::AllThemes()) {
        SCOPED_TRACE(theme.room_class);
        ThemeRoom& r = ready(theme.theme_id);
        // With a gap of 0, a panel that ignored the gap would still match the table.
        ASSERT_GT(mrYMaxGap, 0.0f);
        tap_node(*r.MakeupButton);
        run(0.6);
        expect_makeup_side(r, true);
        EXPECT_EQ(r.SelectedCategoryId, room::kMakeupIdBase);
        tap_node(*r.DressButton);
        run(0.6);
        expect_makeup_side(r, false);
        EXPECT_EQ(r.SelectedCategoryId, 0);
    }
    // Written out as numbers because the helper compares the model with the theme record itself
    // and would accept any value there.
    EXPECT_EQ(room::FindTheme(2)->makeup_zoom, eng::Vec2(160, -800));
    EXPECT_EQ(room::FindTheme(1)->makeup_zoom, eng::Vec2(100, -800));
}

// Each side remembers its own selection across switches, every step a tap.
TEST_F(RoomInput, TheSwitchSelectsTheCategoryThatSideHadSelected) {
    ThemeRoom& r = ready(3);
    tap_node(*r.SidePanelThumbs[1]);
    run(0.1);
    ASSERT_EQ(r.SelectedCategoryId, 1);
    tap_node(*r.MakeupButton);
    run(0.6);
    EXPECT_EQ(r.SelectedCategoryId, 10) << "the makeup side's first category, as built";
    // Thumb 2 of the makeup side is category 12, as makeup ids start at 10.
    tap_node(*r.makeup_SidePanelThumbs[2]);
    run(0.1);
    ASSERT_EQ(r.SelectedCategoryId, 12);
    tap_node(*r.DressButton);
    run(0.6);
    EXPECT_EQ(r.SelectedCategoryId, 1);
    // The id alone would not show that the side was redrawn, so the thumb's mark and the strip are
    // checked too.
    EXPECT_EQ(r.SidePanelThumbs[1]->name(), "ON");
    EXPECT_TRUE(r.ItemStrips[1]->visible());
    tap_node(*r.MakeupButton);
    run(0.6);
    EXPECT_EQ(r.SelectedCategoryId, 12);
    EXPECT_EQ(r.makeup_SidePanelThumbs[2]->name(), "ON");
    EXPECT_TRUE(r.makeup_ItemStrips[2]->visible());
}

TEST_F(RoomInput, AHeldRoomTakesNoTapAndACancelledTouchActsAsAnEndedOne) {
    ThemeRoom& r = ready(4);
    tap_node(*r.MakeupButton);
    run(0.2);  // the dress button is in, the room still held
    ASSERT_TRUE(r.DressButton->visible());
    // Had this tap counted, the room would be back on the dress side when checked.
    tap_node(*r.DressButton);
    run(0.6);
    expect_makeup_side(r, true);

    // The touch is built by hand at the button's centre, since it has to finish with a cancel.
    const eng::Size s = r.DressButton->content_size();
    const eng::Vec2 at = r.DressButton->to_world_space({s.width / 2, s.height / 2});
    engine().touch_down(0, at);
    engine().touch_cancel(0, at);
    run(0.6);
    expect_makeup_side(r, false);
}

TEST_F(RoomInput, AViewButtonAtAnotherOpacityOrRunningAnActionTakesNoTap) {
    ThemeRoom& r = ready(5);
    // One step below full opacity is already enough to refuse the tap.
    r.MakeupButton->set_opacity(254);
    tap_node(*r.MakeupButton);
    run(0.6);
    expect_makeup_side(r, false);
    // Opacity is restored first, so the running action is the only thing left to block the tap. A
    // delay changes nothing on the button itself.
    r.MakeupButton->set_opacity(255);
    r.MakeupButton->run_action(eng::act::delay(1.0));
    tap_node(*r.MakeupButton);
    run(0.6);
    expect_makeup_side(r, false);
}

}  // namespace
