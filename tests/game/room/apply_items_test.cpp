// Applying items to the model through taps on the strips' thumbs: owned items, locked try-ons
// and their take-back, None, the Indian garment pair, the lipstick count, and the two races of
// a reset during the fly-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/graphics/particle_system.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "game/room/unlock_screen.h"
#include "game/shell/store.h"
#include "room_fixture.h"

namespace {

class ApplyItems : public RoomFixture {
protected:
    // Into the room, past its entrance lock.
    ThemeRoom* ready(int theme) {
        enter(theme);
        run(2.1);
        return room();
    }
    // The first item index above 0 of the category that is owned (or not).
    [[nodiscard]] static int item(ThemeRoom& r, int id, bool owned, int after = 0) {
        const int count = r.Theme().category(id)->item_count;
        for (int j = after + 1; j < count; ++j)
            if (ThemeRoom::isUnlocked(id, j) == owned) return j;
        ADD_FAILURE() << "no " << (owned ? "owned" : "locked") << " item in category " << id;
        return 1;
    }
    [[nodiscard]] static int copies(ThemeRoom& r) {
        int n = 0;
        for (const auto& c : r.children()) n += c->local_z() == 5;
        return n;
    }
    [[nodiscard]] static int sparkles(ThemeRoom& r) {
        int n = 0;
        for (const auto& c : r.CharacterNode->children()) n += dynamic_cast<eng::ParticleSystem*>(c.get()) && c->local_z() == 1;  // not the entrance's
        return n;
    }
    // Scale of the newest item sparkle ("Play_Particle.plist"), 0 when there is none.
    [[nodiscard]] static float sparkle_scale(ThemeRoom& r) {
        float scale = 0;
        for (const auto& c : r.CharacterNode->children())
            if (dynamic_cast<eng::ParticleSystem*>(c.get()) && c->local_z() == 1) scale = c->scale();
        return scale;
    }
    [[nodiscard]] static std::string file_of(eng::Sprite* s) { return s ? s->file() : ""; }
};

TEST_F(ApplyItems, AnOwnedItemFliesFromTheFingerOntoTheModel) {
    launch(1080, 2340);  // a tall screen: the room is scaled, so screen and room points differ
    ThemeRoom* r = ready(4);
    const int j = item(*r, 0, true);
    eng::Sprite* dress = r->CharacterLayer(0);
    audio_->clear();

    eng::Button& t = thumb(*r, 0, j);
    press(*r, 0, j);
    EXPECT_EQ(t.name(), "Apply");
    EXPECT_EQ(t.normal_file(), "BottomThumbSelected.png");
    EXPECT_EQ(thumb(*r, 0, 0).name(), "NotApply");
    EXPECT_EQ(thumb(*r, 0, 0).normal_file(), "BottomThumb.png");
    EXPECT_TRUE(ViewItemApply[0][0]);
    EXPECT_EQ(dress->tag(), j);
    EXPECT_EQ(effects("tap_sound.mp3"), 1);
    ASSERT_EQ(copies(*r), 1);
    const eng::Node* copy = nullptr;
    for (const auto& c : r->children())
        if (c->local_z() == 5) copy = c.get();
    const eng::Vec2 touch = t.to_world_space({t.content_size().width / 2, t.content_size().height / 2});
    const eng::Vec2 start = r->to_node_space(touch);
    EXPECT_NEAR(copy->position().x, start.x, 0.5f) << "the touch point in the room's coordinates";
    EXPECT_NEAR(copy->position().y, start.y, 0.5f);
    EXPECT_GT(std::abs(touch.y - start.y), 10.0f) << "the room is scaled on this screen";
    EXPECT_EQ(file_of(dress), "B_D_Dress_0.png") << "the picture changes when the copy arrives";

    run(0.25);
    EXPECT_EQ(file_of(dress), "B_D_Dress_" + std::to_string(j) + ".png");
    EXPECT_EQ(effects("ItemApplySparckle.mp3"), 1);
    EXPECT_EQ(sparkles(*r), 1);
    EXPECT_EQ(sparkle_scale(*r), 1.0f);
    EXPECT_EQ(copies(*r), 0);

    // The applied thumb again: the tap sound only.
    press(*r, 0, j);
    run(0.3);
    EXPECT_EQ(effects("tap_sound.mp3"), 2);
    EXPECT_EQ(effects("ItemApplySparckle.mp3"), 1);
    EXPECT_EQ(dress->tag(), j);
    EXPECT_TRUE(ViewItemApply[0][0]);
}

TEST_F(ApplyItems, NoneResetsADefaultPresentAndHidesAnOptionalCategory) {
    ThemeRoom* r = ready(4);  // beach: Dress 0 has a default picture, Goggles 3 none
    eng::Sprite* dress = r->CharacterLayer(0);
    press(*r, 0, item(*r, 0, true));
    run(0.3);
    press(*r, 0, 0);
    EXPECT_EQ(file_of(dress), "B_D_Dress_0.png");
    EXPECT_EQ(dress->tag(), 0);
    EXPECT_TRUE(dress->visible());
    EXPECT_FALSE(ViewItemApply[0][0]);
    EXPECT_EQ(thumb(*r, 0, 0).normal_file(), "BottomThumbSelected.png");
    EXPECT_EQ(thumb(*r, 0, 0).name(), "NotApply") << "so that a later None press still acts";
    EXPECT_EQ(copies(*r), 0) << "no fly-in for None";

    show_category(*r, 3);
    eng::Sprite* goggles = r->CharacterLayer(3);
    const int g = item(*r, 3, true);
    press(*r, 3, g);
    EXPECT_FALSE(goggles->visible()) << "goggles show when the copy arrives";
    run(0.3);
    EXPECT_TRUE(goggles->visible());
    EXPECT_EQ(goggles->tag(), g);
    press(*r, 3, 0);
    EXPECT_FALSE(goggles->visible());
    EXPECT_EQ(goggles->tag(), 0);
    EXPECT_FALSE(ViewItemApply[0][3]);
}

TEST_F(ApplyItems, ALockedTryOnShowsDimsThePreviewAndIsTakenBackOnASwitch) {
    ThemeRoom* r = ready(4);
    eng::Sprite* dress = r->CharacterLayer(0);
    const int locked = item(*r, 0, false);
    press(*r, 0, locked);
    EXPECT_EQ(r->PreviewButton->opacity(), ThemeRoom::kLockedTryOnOpacity);
    EXPECT_EQ(thumb(*r, 0, locked).name(), "Apply");
    EXPECT_EQ(dress->tag(), locked);
    EXPECT_FALSE(ViewItemApply[0][0]) << "a locked garment does not satisfy the submit test";
    run(0.3);
    EXPECT_EQ(file_of(dress), "B_D_Dress_" + std::to_string(locked) + ".png") << "tried on all the same";

    ASSERT_NE(r->child_by_tag(UnlockScreen::kTag), nullptr) << "the item unlock screen opened at z 9";
    EXPECT_EQ(r->child_by_tag(UnlockScreen::kTag)->local_z(), 9);

    // While the unlock screen is open a press changes nothing and makes no sound.
    const int owned = item(*r, 0, true);
    audio_->clear();
    press(*r, 0, owned);
    EXPECT_EQ(effects("tap_sound.mp3"), 0);
    EXPECT_EQ(dress->tag(), locked);

    // Closed by a tap beside it, the try-on stays; an owned item of the category then ends it.
    engine().tap({100, 1050});
    ASSERT_EQ(r->child_by_tag(UnlockScreen::kTag), nullptr);
    EXPECT_EQ(r->PreviewButton->opacity(), ThemeRoom::kLockedTryOnOpacity);
    press(*r, 0, owned);
    EXPECT_EQ(r->PreviewButton->opacity(), 255);
    EXPECT_TRUE(ViewItemApply[0][0]);

    // With the preview at full opacity a category switch leaves the owned item on.
    run(0.3);
    show_category(*r, 1);
    EXPECT_EQ(file_of(dress), "B_D_Dress_" + std::to_string(owned) + ".png");
    EXPECT_EQ(dress->tag(), owned);

    // A locked try-on of the Scarf, taken back by switching to another category.
    eng::Sprite* scarf = r->CharacterLayer(1);
    press(*r, 1, item(*r, 1, false));
    run(0.3);
    EXPECT_TRUE(scarf->visible());
    show_category(*r, 3);
    EXPECT_FALSE(scarf->visible());
    EXPECT_EQ(scarf->tag(), 0);
    EXPECT_EQ(r->PreviewButton->opacity(), 255);
    EXPECT_EQ(thumb(*r, 1, 0).normal_file(), "BottomThumbSelected.png");
    for (int j = 1; j < r->ItemCounts[1]; ++j) EXPECT_EQ(thumb(*r, 1, j).name(), "NotApply");
    EXPECT_TRUE(ViewItemApply[0][0]) << "the dress stays on";
}

TEST_F(ApplyItems, ASideSwitchTakesALockedTryOnBack) {
    ThemeRoom* r = ready(4);
    eng::Sprite* dress = r->CharacterLayer(0);
    press(*r, 0, item(*r, 0, false));
    run(0.3);
    engine().tap({100, 1050});  // closes the unlock screen, the try-on stays
    ASSERT_EQ(r->child_by_tag(UnlockScreen::kTag), nullptr);
    tap_node(*r->MakeupButton);
    EXPECT_EQ(file_of(dress), "B_D_Dress_0.png");
    EXPECT_EQ(dress->tag(), 0);
    EXPECT_EQ(r->PreviewButton->opacity(), 255);
    EXPECT_EQ(r->SelectedCategoryId, 10);
}

TEST_F(ApplyItems, AResetDuringTheFlyInStopsItsFinish) {
    ThemeRoom* r = ready(4);
    eng::Sprite* dress = r->CharacterLayer(0);
    // A locked try-on taken back 0.1 s into its fly-in never ends on the model.
    press(*r, 0, item(*r, 0, false));
    run(0.1);
    show_category(*r, 3);
    run(0.3);
    EXPECT_EQ(file_of(dress), "B_D_Dress_0.png");
    EXPECT_EQ(copies(*r), 0);

    // None 0.1 s after an optional item: the layer stays hidden.
    eng::Sprite* goggles = r->CharacterLayer(3);
    press(*r, 3, item(*r, 3, true));
    run(0.1);
    press(*r, 3, 0);
    run(0.3);
    EXPECT_FALSE(goggles->visible());
    EXPECT_EQ(goggles->tag(), 0);

    // A second item before the first arrives: only the second finishes.
    const int a = item(*r, 3, true);
    const int b = item(*r, 3, true, a);
    audio_->clear();
    press(*r, 3, a);
    run(0.1);
    press(*r, 3, b);
    run(0.3);
    EXPECT_EQ(file_of(goggles), "B_D_Goggles_" + std::to_string(b) + ".png");
    EXPECT_EQ(effects("ItemApplySparckle.mp3"), 1);
}

TEST_F(ApplyItems, TheIndianGarmentPairShowsOneGarment) {
    ThemeRoom* r = ready(1);
    eng::Sprite* choli = r->CharacterLayer(0);
    eng::Sprite* dress = r->CharacterLayer(1);
    ASSERT_TRUE(choli->visible());
    ASSERT_FALSE(dress->visible());

    show_category(*r, 1);
    const int d = item(*r, 1, true);
    press(*r, 1, d);
    EXPECT_TRUE(choli->visible()) << "the choli goes when the dress arrives";
    run(0.25);
    EXPECT_FALSE(choli->visible());
    EXPECT_TRUE(dress->visible());
    EXPECT_EQ(file_of(dress), "I_D_Dress_" + std::to_string(d) + ".png");
    EXPECT_EQ(file_of(choli), "I_D_Choli_0.png");
    EXPECT_EQ(choli->tag(), 0);
    EXPECT_FALSE(ViewItemApply[0][0]);
    EXPECT_TRUE(ViewItemApply[0][1]);
    EXPECT_EQ(thumb(*r, 0, 0).normal_file(), "BottomThumbSelected.png");

    // The other way; then a locked choli try-on taken back: the choli's default shows and the
    // dress worn before stays off.
    show_category(*r, 0);
    const int c = item(*r, 0, true);
    press(*r, 0, c);
    run(0.25);
    EXPECT_TRUE(choli->visible());
    EXPECT_FALSE(dress->visible());
    EXPECT_EQ(file_of(dress), "I_D_Dress_0.png");
    EXPECT_EQ(dress->tag(), 0);
    EXPECT_FALSE(ViewItemApply[0][1]);

    show_category(*r, 1);
    press(*r, 1, d);
    run(0.25);
    show_category(*r, 0);
    press(*r, 0, item(*r, 0, false));
    run(0.25);
    show_category(*r, 2);
    EXPECT_TRUE(choli->visible());
    EXPECT_EQ(file_of(choli), "I_D_Choli_0.png");
    EXPECT_FALSE(dress->visible());

    // A choli, then the dress's None 0.1 s later: the dress's default stays shown, the choli goes.
    show_category(*r, 0);
    press(*r, 0, c);
    run(0.1);
    show_category(*r, 1);
    press(*r, 1, 0);
    run(0.5);
    EXPECT_TRUE(dress->visible());
    EXPECT_EQ(file_of(dress), "I_D_Dress_0.png");
    EXPECT_FALSE(choli->visible());
}

TEST_F(ApplyItems, TheFirstLipstickOfARoomVisitCountsOnce) {
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        ThemeRoom* r = ready(4);
        show_category(*r, 12);  // Lip
        press(*r, 12, 0);
        EXPECT_EQ(getUDint("DCTask1"), visit - 1) << "the None thumb does not count";
        press(*r, 12, item(*r, 12, false));
        EXPECT_EQ(getUDint("DCTask1"), visit) << "a locked try-on counts";
        run(0.3);
        press(*r, 12, item(*r, 12, true));
        run(0.3);
        EXPECT_EQ(getUDint("DCTask1"), visit);
        EXPECT_EQ(sparkle_scale(*r), 0.5f) << "the makeup side's sparkle";
    }
}

TEST_F(ApplyItems, NothingHappensForAnOpenUnlockScreenOrAForeignCategory) {
    ThemeRoom* r = ready(4);
    r->PreviewButton->set_opacity(ThemeRoom::kLockedTryOnOpacity);
    audio_->clear();
    eng::LogCapture log;
    r->applyOnCharacter(6, 2, true);  // the beach room has no dress category 6
    r->applyOnCharacter(0, 40, true);  // nor a Dress item 39
    EXPECT_EQ(r->PreviewButton->opacity(), ThemeRoom::kLockedTryOnOpacity);
    EXPECT_EQ(effects("tap_sound.mp3"), 0);
    EXPECT_TRUE(log.contains("has no category 6"));

    r->add_child(eng::Node::create(), 9, UnlockScreen::kTag);
    press(*r, 0, item(*r, 0, true));
    EXPECT_EQ(effects("tap_sound.mp3"), 0);
    EXPECT_FALSE(ViewItemApply[0][0]);
    EXPECT_EQ(copies(*r), 0);
}

}  // namespace
