// The sound effects a dialog pauses over a theme room come back exactly once, whichever way the
// dialog goes: its own answer, the back key before its fade ends, or the scene switched under it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/graphics/sprite.h"
#include "game/dialogs/exit_popup.h"
#include "game/dialogs/setting_popup.h"
#include "game/shell/globals.h"
#include "game/shell/loading_screen.h"
#include "game/shell/top_panel.h"
#include "tests/game/room/room_fixture.h"

namespace {

class DialogEffects : public RoomFixture {
protected:
    [[nodiscard]] TopPanel& panel() { return *room()->RoomTopPanel(); }
    // Quit-match and settings dialogs on the running room's top panel (none once it is left).
    [[nodiscard]] int panel_dialogs() {
        if (!room()) return 0;
        return (shown<ExitPopup>("ExitPopup") ? 1 : 0) + (shown<SettingPopup>("SettingPopup") ? 1 : 0);
    }
    template <class Dialog>
    [[nodiscard]] Dialog* shown(const char* name) {
        return dynamic_cast<Dialog*>(panel().child_by_name(name));
    }
};

TEST_F(DialogEffects, EveryPauseOfTheEffectsIsMatchedByOneResumeWhicheverWayItsDialogGoes) {
    struct Row {
        const char* how;
        std::function<void()> open;    // the dialog is asked for at time 0
        double until;                  // then this long passes
        std::function<void()> answer;  // and this ends it
        int pauses;                    // effect pauses made meanwhile
        bool leaves;                   // the room is left for the hub
    };
    auto quit_match = [this] { engine().back_key(); };
    auto settings = [this] { tap_node(*panel().SettingButton()); };
    auto to_hub = [] { LoadingScreen::RedirectView(25, true); };
    const std::vector<Row> rows = {
        {"quit match: No", quit_match, 1.0, [this] { tap_node(*shown<ExitPopup>("ExitPopup")->NoButton()); }, 1, false},
        {"quit match: Yes", quit_match, 1.0, [this] { tap_node(*shown<ExitPopup>("ExitPopup")->YesButton()); }, 1, true},
        {"quit match: the back key in the fade", quit_match, 0.5, [this] { engine().back_key(); }, 0, false},
        {"quit match: the scene switched under it", quit_match, 1.0, to_hub, 1, true},
        {"settings: close", settings, 2.0, [this] { tap_node(*shown<SettingPopup>("SettingPopup")->CloseButton()); }, 1,
         false},
        {"settings: the scene switched under it", settings, 2.0, to_hub, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        enter(2);
        run(2.1);
        InterstitialCTR = 1;  // a switch to the hub goes direct
        ASSERT_FALSE(audio_->effects_paused());
        const int pauses = audio_->effect_pauses(), resumes = audio_->effect_resumes();
        row.open();
        run(row.until);
        EXPECT_EQ(audio_->effects_paused(), row.pauses > 0) << "silent while the dialog asks";
        row.answer();
        run(0.6);  // the answer's 0.4 s, then the switch
        EXPECT_EQ(root_kind(), row.leaves ? "StartScreen" : "CasualView");
        EXPECT_EQ(panel_dialogs(), 0) << "the dialog is gone";
        EXPECT_EQ(audio_->effect_pauses() - pauses, row.pauses);
        EXPECT_EQ(audio_->effect_resumes() - resumes, row.pauses) << "one resume for each pause";
        EXPECT_FALSE(audio_->effects_paused()) << "the effects play again";
    }
}

}  // namespace
