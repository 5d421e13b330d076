#include <gtest/gtest.h>

#include "engine/widgets/button.h"
#include "game/room/theme_room.h"
#include "game/screens/model_selection.h"
#include "game/screens/start_screen.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "tests/game/screens/hub_screens_fixture.h"

namespace {

class ModelSelectionTest : public HubScreensTest {
protected:
    ModelSelectionTest() { to_hub(); }
    ModelSelection* open_chooser() {
        auto* chooser = open<ModelSelection>("ModelSelection");
        run(0.5);  // the entrance has ended
        return chooser;
    }
    static int ticked(const ModelSelection& chooser) {
        int shown = 0;
        for (int i = 0; i < ModelSelection::kModels; ++i) shown += chooser.Tick(i)->visible() ? i + 1 : 0;
        return shown;
    }
};

TEST_F(ModelSelectionTest, OpeningMarksItAndTicksTheModelDrawnAtLaunch) {
    ASSERT_FALSE(getUDbool("IsModelOpenOnce"));
    const int drawn = WhichModel;
    auto* chooser = open_chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(getUDbool("IsModelOpenOnce"));
    EXPECT_EQ(ticked(*chooser), drawn);
    EXPECT_EQ(chooser->Body()->file(), StoreKey("ModelS_Body%d.png", drawn));
    EXPECT_EQ(chooser->SaveButton()->position(), (eng::Vec2{548, 267}));
}

// A thumb tap takes effect at once, the same thumb again too; the save button closes the
// chooser 0.4 s later with the choice kept. The next process draws its model again, whatever
// the store says.
TEST_F(ModelSelectionTest, AChoiceLastsForTheRestOfTheProcessOnly) {
    const int drawn_at_launch = WhichModel;
    const int chosen = drawn_at_launch % ModelSelection::kModels + 1;  // another model
    auto* chooser = open_chooser();
    ASSERT_NE(chooser, nullptr);
    for (int again = 0; again < 2; ++again) {
        tap_node(*chooser->Thumb(chosen - 1));
        EXPECT_EQ(int(WhichModel), chosen);
        EXPECT_EQ(getUDint("WhichModel"), chosen);
        EXPECT_EQ(ticked(*chooser), chosen);
        EXPECT_EQ(chooser->Body()->file(), StoreKey("ModelS_Body%d.png", chosen));
        EXPECT_EQ(chooser->Face()->file(), StoreKey("ModelS_Face%d.png", chosen));
        run(0.5);
    }
    tap_node(*chooser->SaveButton());
    run(0.3);
    EXPECT_NE(newest_child<ModelSelection>(root()), nullptr) << "still there before 0.4 s";
    run(0.2);
    EXPECT_EQ(newest_child<ModelSelection>(root()), nullptr);
    EXPECT_EQ(int(WhichModel), chosen);

    to_hub();  // the same seeds: the same draw as the first launch
    EXPECT_EQ(int(WhichModel), drawn_at_launch);
    EXPECT_EQ(getUDint("WhichModel"), chosen);
}

// The room entered after the choice draws the player with the chosen model.
TEST_F(ModelSelectionTest, TheNextRoomDrawsTheChosenModel) {
    const int chosen = int(WhichModel) % ModelSelection::kModels + 1;
    auto* chooser = open_chooser();
    ASSERT_NE(chooser, nullptr);
    tap_node(*chooser->Thumb(chosen - 1));
    tap_node(*chooser->SaveButton());
    run(0.5);
    LoadingScreen::RedirectView(SceneTarget::BeachView, false);
    run(0.5);
    auto* room = dynamic_cast<ThemeRoom*>(root());
    ASSERT_NE(room, nullptr) << root_kind();
    ASSERT_NE(room->LowerBody, nullptr);
    EXPECT_EQ(room->LowerBody->describe(), StoreKey("B_Body_%d_1.png", chosen));
}

// Taps on the hub's own buttons beneath the chooser (where no thumb or save button of the
// chooser lies) open nothing on the hub and change no model.
TEST_F(ModelSelectionTest, TapsOffTheThumbsAndSaveChangeNothing) {
    const int drawn = WhichModel;
    auto* chooser = open_chooser();
    ASSERT_NE(chooser, nullptr);
    auto* hub = dynamic_cast<StartScreen*>(root());
    ASSERT_NE(hub, nullptr);
    auto inside = [](const eng::Node& n, eng::Vec2 world) {
        const eng::Vec2 p = n.to_node_space(world);
        return p.x >= 0 && p.y >= 0 && p.x <= n.content_size().width && p.y <= n.content_size().height;
    };
    int tapped = 0;
    for (eng::Node* button : {static_cast<eng::Node*>(hub->PlayButton()), static_cast<eng::Node*>(hub->SettingButton()),
                              static_cast<eng::Node*>(hub->DailyTaskButton()), static_cast<eng::Node*>(hub->ModelButton()),
                              static_cast<eng::Node*>(hub->DiamondPanel()), static_cast<eng::Node*>(hub->ProfilePicture())}) {
        ASSERT_NE(button, nullptr);
        const eng::Size s = button->content_size();
        const eng::Vec2 at = button->to_world_space({s.width / 2, s.height / 2});
        bool on_chooser = inside(*chooser->SaveButton(), at);
        for (int i = 0; i < ModelSelection::kModels; ++i) on_chooser = on_chooser || inside(*chooser->Thumb(i), at);
        if (on_chooser) continue;
        const std::size_t layers = hub->children().size();
        engine().tap(at);
        run(0.6);
        EXPECT_EQ(hub->children().size(), layers) << "a hub button answered under the chooser";
        EXPECT_EQ(int(WhichModel), drawn);
        EXPECT_EQ(newest_child<ModelSelection>(root()), chooser);
        ++tapped;
    }
    EXPECT_GE(tapped, 4);
    engine().tap({320, 700});  // on the body preview
    run(0.5);
    EXPECT_EQ(int(WhichModel), drawn);
    EXPECT_EQ(newest_child<ModelSelection>(root()), chooser);
}

}  // namespace
