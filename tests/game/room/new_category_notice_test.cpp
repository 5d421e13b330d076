// Category level locks queueing the new-category notice, and the notice itself: which icon it
// shows, its button, the touches it swallows, and a pending index this room cannot show.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/widgets/button.h"
#include "game/room/item_unlock_popup.h"
#include "game/shell/store.h"
#include "room_fixture.h"

namespace {

class NewCategoryNotice : public RoomFixture {
protected:
    [[nodiscard]] ItemUnlockPopup* popup() {
        ThemeRoom* r = room();
        if (!r) return nullptr;
        for (const auto& c : r->children())
            if (auto* p = dynamic_cast<ItemUnlockPopup*>(c.get())) return p;
        return nullptr;
    }
    [[nodiscard]] static int pending() { return getUDint("NewPanelUnlockIndex"); }
    // Enters and runs past the notice step: the icon announced, "-" for none.
    std::string visit(int theme, int level) {
        if (!app_) launch();  // the launch loads WhichLevel from the store
        WhichLevel = level;
        enter(theme);
        run(1.05);
        ItemUnlockPopup* p = popup();
        const std::string icon = p ? p->Icon()->file() : "-";
        run(1.5);
        return icon;
    }
};

TEST_F(NewCategoryNotice, EachCategoryIsQueuedOncePerKeyForm) {
    struct Row {
        int theme, level;
        const char* announced;
    };
    // Each opening is visited at the level just before it as well: nothing is announced there.
    const Row rows[] = {
        {1, 1, "-"},                    // all six closed at level 1
        {1, 2, "-"},                    // Blush (2) opens only a level later
        {1, 3, "C_M_M_Blush.png"},      // Indian Blush, shared id 14
        {1, 3, "-"},                    // re-entry queues nothing
        {2, 2, "-"},
        {2, 3, "C_M_M_Blush.png"},      // casual Blush: its own keys
        {3, 3, "C_M_M_Blush.png"},      // glam Blush, shared id 13
        {4, 3, "-"},                    // beach Blush is id 13 as well
        {4, 4, "-"},                    // EyeLash (4) opens at 5
        {4, 5, "C_M_M_EyeLash.png"},    // beach EyeLash, id 17
        {4, 15, "-"},
        {4, 16, "C_D_M_Purse.png"},     // beach Purse, id 2
        {5, 16, "C_M_M_EyeLash.png"},   // western: Purse is id 2 as well, but EyeLash is id 18
        {4, 31, "-"},
        {4, 32, "C_M_M_Necklace.png"},  // beach Necklace, id 15
        {4, 40, "-"},
        {4, 41, "-"},                   // beach Earring is id 14, taken by the Indian Blush
        {1, 41, "C_M_M_Necklace.png"},  // Indian: Purse (3) and Necklace (16) new; Earring is id 15, taken
        {4, 50, "-"},
        {4, 51, "C_D_M_Shoes.png"},     // beach Shoes, id 4
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "theme " << row.theme << " level " << row.level);
        EXPECT_EQ(visit(row.theme, row.level), row.announced);
        EXPECT_EQ(pending(), 0);
    }
}

TEST_F(NewCategoryNotice, SeveralOpeningAtOnceAnnounceTheLastAndQueueTheRest) {
    launch();
    WhichLevel = 20;  // casual: Purse, Blush and EyeLash open together
    enter(2);
    EXPECT_EQ(pending(), 18);
    EXPECT_EQ(getUDint("NewPanelUnlockType"), 10);
    EXPECT_TRUE(getUDbool("Is2MainPanel3UnlockedPopup"));
    EXPECT_TRUE(getUDbool("Is2MainPanel13UnlockedPopup"));
    EXPECT_FALSE(getUDbool("IsMainPanel3UnlockedPopup")) << "the shared keys are untouched";
    run(0.95);
    EXPECT_EQ(popup(), nullptr) << "shown 1 s after entry";
    run(0.1);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->local_z(), 100);
    EXPECT_EQ(popup()->Icon()->file(), "C_M_M_EyeLash.png");
    EXPECT_EQ(pending(), 0) << "cleared as it shows";
    EXPECT_EQ(effects("NewItemUnlock.mp3"), 1);
    EXPECT_EQ(effects("pop up open.mp3"), 1);
}

TEST_F(NewCategoryNotice, TheButtonClosesItOnceItHasPoppedInAndNothingBelowHearsATouch) {
    launch();
    WhichLevel = 3;
    enter(4);
    run(1.05);
    ItemUnlockPopup* p = popup();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Icon()->file(), "C_M_M_Blush.png");
    tap_node(*p->Button());
    run(0.5);
    EXPECT_NE(popup(), nullptr) << "the button pops in for 1.2 s";

    run(1.5);  // the room takes taps from 2 s on, but the popup swallows them
    ThemeRoom* r = room();
    tap_node(*r->SidePanelThumbs[1]);
    EXPECT_EQ(r->SelectedCategoryId, 0);
    engine().tap({20, 1100});
    run(0.5);
    EXPECT_NE(popup(), nullptr) << "a tap beside the button does nothing";

    tap_node(*popup()->Button());
    run(0.3);
    EXPECT_NE(popup(), nullptr);
    run(0.2);
    EXPECT_EQ(popup(), nullptr) << "removed 0.4 s after the tap";
    tap_node(*r->SidePanelThumbs[1]);
    EXPECT_EQ(r->SelectedCategoryId, 1);
}

TEST_F(NewCategoryNotice, AnIndexThisRoomCannotShowIsSkippedAndCleared) {
    struct Row {
        int index, type;
    };
    // Glam Shoes (id 6) in the beach room's five dress categories; a makeup id with the dress
    // type; a dress id with the makeup type.
    for (const Row& row : {Row{7, 0}, Row{15, 0}, Row{3, 10}}) {
        SCOPED_TRACE(row.index);
        launch();
        setUDint("NewPanelUnlockIndex", row.index);
        setUDint("NewPanelUnlockType", row.type);
        eng::LogCapture log;
        enter(4);
        run(1.1);
        EXPECT_EQ(popup(), nullptr);
        EXPECT_EQ(pending(), 0);
        int lines = 0;
        for (const auto& line : log.lines()) lines += line.find("names no category") != std::string::npos;
        EXPECT_EQ(lines, 1);
    }
}

}  // namespace
