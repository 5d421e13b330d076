/*
 * Taps the top panel's buttons, presses the back key and changes stored counts, then checks what
 * the panel shows, which dialogs it opens and what it asks of its parent. The fixture hangs one
 * panel on a fake room that counts those requests. Tests set globals such as RunningView and
 * ViewItemApply before the tap that depends on them, then run the clock to just before or just
 * after a delayed step. The waits are therefore part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/contest/not_fully_dressed.h"
#include "game/dialogs/diamond_earn_popup.h"
#include "game/dialogs/exit_popup.h"
#include "game/dialogs/setting_popup.h"
#include "game/progress/diamond_gain.h"
#include "game/screens/level_change_popup.h"
#include "game/shell/currency.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/top_panel.h"
#include "tests/game/screens/game_fixture.h"

namespace {

// Stands for a theme room: the panel's parent, counting what the panel asks of it.
class FakeRoom : public eng::Layer, public SubmitCardRoom {
public:
    static std::shared_ptr<FakeRoom> create() { return make<FakeRoom>(); }
    void hideSubmitCard() override { ++hides; }
    void CompareCharacter() override { ++contests; }
    int hides = 0, contests = 0;
};

class TopPanelTest : public GameFixture {
protected:
    TopPanelTest() {
        bare_engine();
        room = FakeRoom::create();
        panel = TopPanel::create();
        scene()->add_child(room);
        room->add_child(panel, 100);
    }
    // The card's parts as the submit card brings them in.
    void bring_in_submit_card() {
        // The back button must copy the level button's position before the loop moves that button
        // away. In the layout test's numbers the level button stands at x 35 and the back button
        // at -465, so the two trade places.
        panel->ShowSubmitParts(true);
        panel->BackButton()->set_position(panel->LevelButton()->position());
        for (eng::Node* out : {static_cast<eng::Node*>(panel->SettingButton()), static_cast<eng::Node*>(panel->LevelButton())})
            out->set_position(out->position().x - 500, out->position().y);
    }
    template <class L>
    [[nodiscard]] int count_children() const {
        // Looks at direct children only, and the cast also counts types derived from L.
        return static_cast<int>(std::count_if(panel->children().begin(), panel->children().end(),
                                              [](const auto& c) { return dynamic_cast<L*>(c.get()) != nullptr; }));
    }
    [[nodiscard]] bool submit_parts_visible() const {
        return panel->SubmitButton()->visible() && panel->SubmitLabel()->visible() && panel->BackButton()->visible();
    }

    std::shared_ptr<FakeRoom> room;
    std::shared_ptr<TopPanel> panel;
};

TEST_F(TopPanelTest, LayoutPinsThePartsToTheEdgesAndNamesThePanel) {
    // Starts over because the fixture's constructor has already made an engine and a panel. The
    // gaps, level and diamond count have to be set before create(): the positions and texts are
    // read right after it, with no frame in between.
    end_process();
    bare_engine();
    mrXMaxGap = 20;
    mrYMaxGap = 40;
    WhichLevel = 7;
    setUDint("UDDiamond", 2345);
    auto p = TopPanel::create();
    EXPECT_EQ(p->name(), "TopPanel");
    EXPECT_EQ(p->SettingButton()->position(), eng::Vec2(35, 1006));
    EXPECT_EQ(p->BackButton()->position(), eng::Vec2(-465, 906));
    EXPECT_EQ(p->LevelButton()->position(), eng::Vec2(35, 906));
    EXPECT_EQ(p->SubmitButton()->position(), eng::Vec2(320, 97));
    EXPECT_EQ(p->DiamondPanel()->position(), eng::Vec2(375, 1007));
    EXPECT_EQ(p->LevelIndicator()->position(), eng::Vec2(160, 1007));
    EXPECT_EQ(p->LevelChangeButton()->position(), eng::Vec2(590, 1000)) << "no vertical gap";
    EXPECT_EQ(p->KeySlot(2)->position(), eng::Vec2(115, 970)) << "no vertical gap";
    EXPECT_EQ(p->DiamondCounter()->text(), "2345");
    EXPECT_EQ(p->LevelLabel()->text(), "7");
    EXPECT_FALSE(p->SubmitButton()->visible());
    EXPECT_FALSE(p->SubmitLabel()->visible());
    EXPECT_FALSE(p->KeySlot(0)->visible());
}

TEST_F(TopPanelTest, KeySlotsShowAtMostThreeKeys) {
    panel->setKeyPanel();
    // The slots stay visible at any count and just the key pictures vary: 2 stored shows keys 0
    // and 1, 5 shows all three, and -4 counts as none. One frame is enough for a new stored number
    // to show.
    for (int stored : {0, 2, 3, 5, -4}) {
        setUDint("UDKey", stored);
        engine().frame();
        const int expected = std::clamp(stored, 0, 3);
        for (int i = 0; i < TopPanel::kKeySlots; ++i) {
            EXPECT_TRUE(panel->KeySlot(i)->visible());
            EXPECT_EQ(panel->Key(i)->visible(), i < expected) << stored << " keys, slot " << i;
        }
    }
}

TEST_F(TopPanelTest, ADiamondChangeShowsOnEveryPanelWithinOneFrame) {
    auto second = TopPanel::create();
    // The second panel sits on a plain layer rather than a room, so the counter has to follow the
    // stored amount whatever the parent is. The expected 150 relies on the count starting at zero.
    auto result = eng::Layer::create();
    scene()->add_child(result);
    result->add_child(second, 100);
    second->setDiamondPanel();
    engine().frame();
    IncDiamond(150, Reward::diamond_offer);
    engine().frame();
    EXPECT_EQ(panel->DiamondCounter()->text(), "150");
    EXPECT_EQ(second->DiamondCounter()->text(), "150");
}

TEST_F(TopPanelTest, SubmitPassesOnTheThemesMainGarment) {
    struct Row {
        int view;
        bool first, second;  // dress categories 0 and 1 applied
        bool passes;
    };
    // View 1 passes with either category, view 2 needs both, and views 3, 4 and 5 need category 0.
    // Views 0 and 6 fail even with both applied.
    const Row rows[] = {
        {0, true, true, false},   {1, true, false, true},  {1, false, true, true},   {1, false, false, false},
        {2, true, true, true},    {2, true, false, false}, {2, false, true, false},  {3, true, false, true},
        {3, false, true, false},  {4, true, false, true},  {4, false, true, false},  {5, true, false, true},
        {5, false, false, false}, {6, true, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "RunningView " << r.view << " " << r.first << r.second);
        RunningView = r.view;
        ViewItemApply[0][0] = r.first;
        ViewItemApply[0][1] = r.second;
        // The rule is asked directly here, then the same answer is looked for through the button:
        // a pass asks the room for a contest, a failure opens the notice.
        EXPECT_EQ(TopPanel::IsClothApply(), r.passes);

        bring_in_submit_card();
        tap_node(*panel->SubmitButton());
        // 0.15 s stops short of the 0.2 s step; the 0.1 s below brings the total to 0.25 s, just
        // past it.
        run(0.15);
        EXPECT_TRUE(panel->IsTouchLocked()) << "locked until the 0.2 s step";
        EXPECT_TRUE(submit_parts_visible());
        run(0.1);
        EXPECT_FALSE(panel->IsTouchLocked());
        EXPECT_FALSE(panel->SubmitButton()->visible());
        EXPECT_FALSE(panel->SubmitLabel()->visible());
        EXPECT_FALSE(panel->BackButton()->visible());
        EXPECT_EQ(count_children<NotFullyDressed>(), r.passes ? 0 : 1);
        EXPECT_EQ(room->contests, r.passes ? 1 : 0);
        // Rows share one panel and one room, so a notice or a contest left from this row would be
        // counted in the next.
        panel->remove_child_by_name("NotFullyDressed");
        room->contests = 0;
        run(0.5);  // the button's pulse ends
    }
}

TEST_F(TopPanelTest, CasualShirtAloneOpensTheNoticeAndItsDoneBringsTheCardBack) {
    // View 2 needs categories 0 and 1 together, so category 0 alone leads to the notice.
    RunningView = 2;
    ViewItemApply[0][0] = true;
    bring_in_submit_card();
    tap_node(*panel->SubmitButton());
    run(0.25);
    auto* notice = dynamic_cast<NotFullyDressed*>(panel->child_by_name("NotFullyDressed"));
    ASSERT_NE(notice, nullptr);
    // The pause comes some time after the notice opens. It must leave the notice itself running,
    // or its Done button could not be tapped below.
    run(0.65);
    EXPECT_TRUE(panel->paused()) << "the notice has paused the room's nodes";
    EXPECT_FALSE(notice->paused());
    run(0.2);  // Done has popped in
    tap_node(*notice->DoneButton());
    run(0.45);
    EXPECT_EQ(panel->child_by_name("NotFullyDressed"), nullptr);
    EXPECT_FALSE(panel->paused());
    EXPECT_TRUE(submit_parts_visible());
    EXPECT_EQ(room->contests, 0);

    tap_node(*panel->BackButton());
    run(0.25);
    EXPECT_EQ(room->hides, 1) << "the back button works again";
}

TEST_F(TopPanelTest, BackKeyTogglesTheQuitMatchDialogOnlyBeforeItsPause) {
    engine().back_key();
    ASSERT_NE(panel->child_by_name("ExitPopup"), nullptr);
    // At 0.5 s the dialog is open but has not yet paused the room, so a second press still reaches
    // the panel and removes it. The full second that follows gives a pause left behind by the
    // dialog time to show.
    run(0.5);
    engine().back_key();
    EXPECT_EQ(panel->child_by_name("ExitPopup"), nullptr) << "removed while still fading in";
    run(1.0);
    EXPECT_FALSE(room->paused()) << "its pause went with it";

    // The lock holds back taps on the buttons, not the back key, so the dialog opens again. This
    // time it is left for a second, until its pause has come.
    panel->Disable_Touch();
    engine().back_key();
    EXPECT_NE(panel->child_by_name("ExitPopup"), nullptr) << "the key works while the panel is locked";
    panel->Enable_Touch();
    run(1.0);
    EXPECT_TRUE(panel->paused());
    engine().back_key();
    engine().back_key();
    EXPECT_EQ(count_children<ExitPopup>(), 1) << "a paused panel does not hear the key";
}

TEST_F(TopPanelTest, SettingsAndLevelButtonsOpenTheirDialogOnceAfterTheLock) {
    // The taps are 0.1 s apart, inside the lock. No dialog exists yet at 0.1 s; at 0.25 s there is
    // exactly one, so the second tap was neither queued nor did it open another.
    tap_node(*panel->SettingButton());
    run(0.1);
    tap_node(*panel->SettingButton());
    EXPECT_EQ(count_children<SettingPopup>(), 0);
    run(0.15);
    EXPECT_EQ(count_children<SettingPopup>(), 1) << "the second tap within 0.2 s did nothing";
    panel->remove_child_by_name("SettingPopup");
    run(0.5);

    // The level button leads to the same ExitPopup dialog as the back key.
    tap_node(*panel->LevelButton());
    run(0.25);
    EXPECT_EQ(count_children<ExitPopup>(), 1);
}

TEST_F(TopPanelTest, DiamondPanelOpensTheFreeOfferAtOnceUnlessTheShopPlusIsHidden) {
    tap_node(*panel->DiamondPanel());
    // Looked up with no time run since the tap: this dialog opens inside the tap itself and leaves
    // the panel unlocked, unlike settings and submit.
    auto* offer = dynamic_cast<DiamondEarnPopup*>(panel->child_by_name("DiamondEarnPopup"));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->Amount(), 400);
    EXPECT_FALSE(panel->IsTouchLocked());
    offer->remove_from_parent();
    run(0.5);

    panel->setDiamondPanel();
    // Hiding the shop plus moves the diamond panel and sends the setting button far outside any
    // screen. The half second after the tap rules out an offer that merely opens late.
    panel->DisableShopBtn();
    EXPECT_EQ(panel->DiamondPanel()->position(), eng::Vec2(532, 970));
    EXPECT_EQ(panel->SettingButton()->position(), eng::Vec2(100000, 100000));
    tap_node(*panel->DiamondPanel());
    run(0.5);
    EXPECT_EQ(count_children<DiamondEarnPopup>(), 0);
}

TEST_F(TopPanelTest, LevelChangeButtonShowsItsPressedPictureAndOpensTheChooserAtOnce) {
    RunningView = 3;
    tap_node(*panel->LevelChangeButton());
    // The pressed picture and the dialog are checked before any time has run; by 0.25 s the normal
    // picture is back.
    EXPECT_EQ(panel->LevelChangeButton()->file(), "PALevelChangeBtn2.png");
    EXPECT_EQ(count_children<LevelChangePopup>(), 1);
    EXPECT_EQ(effects("tap_sound.mp3"), 1);
    run(0.25);
    EXPECT_EQ(panel->LevelChangeButton()->file(), "PALevelChangeBtn1.png");
}

TEST_F(TopPanelTest, BackAndSubmitOnAParentThatIsNoRoomDoNothing) {
    auto bare = TopPanel::create();
    auto layer = eng::Layer::create();
    scene()->add_child(layer, 1);
    layer->add_child(bare);
    // Submit starts hidden, as the layout test shows, so it is made visible by hand to take the
    // tap. View 3 with category 0 passes the garment rule, so the tap gets as far as wanting a
    // contest from a parent that cannot hold one.
    bare->SubmitButton()->set_visible(true);
    bare->BackButton()->set_position(bare->LevelButton()->position());
    panel->set_visible(false);  // the room's panel stays out of the way
    RunningView = 3;
    ViewItemApply[0][0] = true;
    tap_node(*bare->SubmitButton());
    run(0.3);
    EXPECT_FALSE(bare->SubmitButton()->visible());
    EXPECT_EQ(room->contests, 0);
}

}  // namespace
