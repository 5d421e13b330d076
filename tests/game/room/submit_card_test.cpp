// The submit card in a real theme room: the Preview tap, the card's moves on the room and its
// top panel, the way back, and "Submit look" on the card.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/contest/not_fully_dressed.h"
#include "game/shell/globals.h"
#include "game/shell/top_panel.h"
#include "tests/game/room/room_fixture.h"

namespace {

// Opens the submit card by tapping Preview in a live room, then leaves it by the back or submit
// button and compares the room and its top panel with their earlier state. ready() must come
// before open_card(), as the entrance lock would swallow the tap. Waits are matched to the slides,
// so positions are read only at rest.
class SubmitCard : public RoomFixture {
protected:
    // Into the room, past its entrance lock.
    ThemeRoom& ready(int theme) {
        enter(theme);
        run(2.1);
        return *room();
    }
    // Looks in the room running now, so it follows a room switch. The result is null if no child
    // has that name or it is of another type.
    [[nodiscard]] TopPanel* panel() { return dynamic_cast<TopPanel*>(room()->child_by_name("TopPanel")); }
    void open_card(ThemeRoom& r) {
        tap_node(*r.PreviewButton);
        run(1.9);  // 0.3 s to the card, 1 s of slides, the submit button's pop-in by 1.8 s
    }
};

TEST_F(SubmitCard, EachRoomKeepsItsTopPanelInItsPointer) {
    launch();
    for (const room::ThemeRecord& theme : room::AllThemes()) {
        enter(theme.theme_id);
        ASSERT_NE(panel(), nullptr) << theme.room_class;
        // The record holds the address of the room's global pointer, so it is read after entering,
        // when that pointer has been filled.
        EXPECT_EQ(theme.top_panel->get(), panel()) << theme.room_class;
        EXPECT_EQ(panel()->local_z(), 100);
    }
    // The loop ends in the western room, so this ties the record's pointer to the global one by
    // name.
    EXPECT_EQ(TPWestern.get(), panel());
}

TEST_F(SubmitCard, FromTheDressSideTheCardOpensAndBackPutsEverythingWhereItWas) {
    ThemeRoom& r = ready(1);
    TopPanel& p = *panel();
    // Resting places are read before the card opens; later checks use them as a base for offsets
    // and for the return.
    const eng::Vec2 makeup = r.MakeupButton->position(), preview = r.PreviewButton->position();
    const eng::Vec2 setting = p.SettingButton()->position(), level = p.LevelButton()->position(),
                    back = p.BackButton()->position(), diamonds = p.DiamondPanel()->position(),
                    change = p.LevelChangeButton()->position();

    open_card(r);
    EXPECT_EQ(r.SidePanelLayer->position(), eng::Vec2(600, 0));
    EXPECT_EQ(r.BottomPanel->position(), eng::Vec2(0, -600));
    EXPECT_EQ(r.makeup_SidePanelLayer->position(), eng::Vec2(600, 0));
    EXPECT_EQ(r.makeup_BottomPanel->name(), "OFF");
    EXPECT_EQ(r.CharacterNode->position(), eng::Vec2(50, 0));
    EXPECT_FLOAT_EQ(r.CharacterNode->scale(), 1.0f);
    // Controls slide by fixed offsets from where they were, 500 for this one and 1000 for the
    // diamond panel, so the way back must undo exactly that amount.
    EXPECT_EQ(r.MakeupButton->position(), eng::Vec2(makeup.x + 500, makeup.y));
    EXPECT_EQ(r.MakeupButton->opacity(), 0);
    EXPECT_EQ(r.PreviewButton->position(), eng::Vec2(preview.x + 500, preview.y));
    EXPECT_EQ(p.SettingButton()->position(), eng::Vec2(setting.x - 500, setting.y));
    EXPECT_EQ(p.BackButton()->position(), level) << "the back button takes the level button's place";
    EXPECT_EQ(p.DiamondPanel()->position(), eng::Vec2(diamonds.x + 1000, diamonds.y));
    EXPECT_EQ(p.LevelChangeButton()->position(), eng::Vec2(change.x + 500, change.y));
    EXPECT_TRUE(p.SubmitButton()->visible());
    EXPECT_FLOAT_EQ(p.SubmitButton()->scale(), 1.0f);
    EXPECT_TRUE(p.SubmitLabel()->visible());

    tap_node(*p.BackButton());
    run(1.3);
    // The return goes to the screen-fit gaps, not to 0, and only for the side that was showing.
    EXPECT_EQ(r.SidePanelLayer->position(), eng::Vec2(mrXMaxGap, 0));
    EXPECT_EQ(r.BottomPanel->position(), eng::Vec2(0, -mrYMaxGap));
    EXPECT_EQ(r.makeup_SidePanelLayer->position(), eng::Vec2(600, 0)) << "the makeup side stays out of sight";
    EXPECT_EQ(r.makeup_BottomPanel->name(), "OFF");
    EXPECT_EQ(r.CharacterNode->position(), eng::Vec2(0, 0));
    EXPECT_EQ(r.MakeupButton->position(), makeup);
    EXPECT_EQ(r.MakeupButton->opacity(), 255);
    EXPECT_EQ(r.PreviewButton->position(), preview);
    EXPECT_EQ(p.SettingButton()->position(), setting);
    EXPECT_EQ(p.LevelButton()->position(), level);
    EXPECT_EQ(p.BackButton()->position(), back);
    EXPECT_EQ(p.DiamondPanel()->position(), diamonds);
    EXPECT_EQ(p.LevelChangeButton()->position(), change);
    EXPECT_FALSE(p.SubmitButton()->visible());
    EXPECT_FALSE(p.SubmitLabel()->visible());
}

TEST_F(SubmitCard, FromTheMakeupSideBackZoomsTheModelToTheRoomsFacePoint) {
    launch();
    for (int theme : {1, 2}) {
        ThemeRoom& r = ready(theme);
        // Only the two buttons are switched, with no tap and no panel moved. Back still has to
        // bring up the makeup side, so their visibility is what tells the sides apart.
        r.MakeupButton->set_visible(false);  // the makeup side shows
        r.DressButton->set_visible(true);
        open_card(r);
        tap_node(*panel()->BackButton());
        run(1.3);
        EXPECT_FLOAT_EQ(r.CharacterNode->scale(), 2.5f) << theme;
        // Room 2 has its own face point, 160 across instead of 100, so both kinds are tried.
        EXPECT_EQ(r.CharacterNode->position(), theme == 2 ? eng::Vec2(160, -800) : eng::Vec2(100, -800)) << theme;
        EXPECT_EQ(r.makeup_SidePanelLayer->position(), eng::Vec2(mrXMaxGap, 0)) << theme;
        EXPECT_EQ(r.makeup_BottomPanel->name(), "ON") << theme;
        EXPECT_EQ(r.SidePanelLayer->position(), eng::Vec2(600, 0)) << "the dress side stays out of sight";
    }
}

TEST_F(SubmitCard, ADimmedPreviewShowsThePurchaseBubbleInsteadOfTheCard) {
    ThemeRoom& r = ready(3);
    // The limit lies between 199 and 200: 199 still gives the bubble, and 200 at the end of the
    // test opens the card.
    for (int opacity : {100, 199}) {
        r.PreviewButton->set_opacity(static_cast<std::uint8_t>(opacity));
        tap_node(*r.PreviewButton);
        run(0.6);
        eng::Node* bubble = r.PreviewButton->child_by_name("Info");
        ASSERT_NE(bubble, nullptr) << opacity;
        auto* label = dynamic_cast<eng::Label*>(bubble->child_by_tag(1));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "You need to purchase the item to procees!");
        EXPECT_FALSE(panel()->SubmitButton()->visible()) << "no card";
        // That makes 2.6 s since the tap, past the bubble's life, so the next pass cannot find the
        // old bubble.
        run(2.0);
        EXPECT_EQ(r.PreviewButton->child_by_name("Info"), nullptr) << "gone after about 2.4 s";
    }
    r.PreviewButton->set_opacity(200);
    open_card(r);
    EXPECT_TRUE(panel()->SubmitButton()->visible());
}

TEST_F(SubmitCard, SubmitWithoutTheMainGarmentOpensTheNoticeAndWithItStartsTheContest) {
    ThemeRoom& r = ready(2);
    open_card(r);
    // Item 0 of category 0 does not count as the main garment in this room, so submitting must
    // bring up the notice.
    ViewItemApply[0][0] = true;  // the shirt alone
    tap_node(*panel()->SubmitButton());
    run(0.3);
    auto* notice = dynamic_cast<NotFullyDressed*>(panel()->child_by_name("NotFullyDressed"));
    ASSERT_NE(notice, nullptr);
    run(1.0);
    tap_node(*notice->DoneButton());
    run(0.5);
    // Closing the notice returns to the card, which lets the second submit below start from the
    // same place.
    EXPECT_TRUE(panel()->SubmitButton()->visible());

    // Item 1 is the garment that was lacking; the shirt stays on.
    ViewItemApply[0][1] = true;
    tap_node(*panel()->SubmitButton());
    // Checked on both sides of the 0.2 s delay: at 0.1 s there is no opponent node yet, and at 0.3
    // s there is.
    run(0.1);
    EXPECT_EQ(r.OpponentCharacterNode, nullptr) << "the contest starts 0.2 s after the tap";
    run(0.2);
    EXPECT_NE(r.OpponentCharacterNode, nullptr);
    EXPECT_EQ(panel()->child_by_name("NotFullyDressed"), nullptr);
    // Once the contest runs, the card's submit and back buttons are hidden, so neither remains on
    // show.
    EXPECT_FALSE(panel()->SubmitButton()->visible());
    EXPECT_FALSE(panel()->BackButton()->visible());
}

}  // namespace
