// The side panels and item strips of a room: what the first build stores and shows, the start
// state, the thumbs' tags, and category presses through the engine's touches.
#include <gtest/gtest.h>

#include "engine/graphics/label.h"
#include "engine/services/local_clock.h"
#include "engine/services/memory_store.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "game/shell/store.h"
#include "room_fixture.h"

namespace {

// The helpers read a thumb's state from the node itself: its badge is the child under
// kCostBadgeTag, and its selection is the node's name, "ON" or "OFF".
class RoomPanels : public RoomFixture {
protected:
    [[nodiscard]] static eng::Node* badge(const eng::Button& thumb) { return thumb.child_by_tag(ThemeRoom::kCostBadgeTag); }
    // Counts by name, so a result of 2 after a press would mean that the earlier selection was not
    // cleared.
    [[nodiscard]] static int on_count(const std::vector<std::shared_ptr<eng::Button>>& thumbs) {
        int n = 0;
        for (const auto& t : thumbs) n += t->name() == "ON";
        return n;
    }
    // One engine frame follows the tap, so the checks after a press see the room a frame later.
    void press(eng::Button& thumb) {
        tap_node(thumb);
        engine().frame();
    }
};

// The stored layout is the reference here: badge, ownership flag, price and diamond icon must
// agree with it for each item on both sides.
TEST_F(RoomPanels, FirstBuildStoresTheLayoutAndPricesAndBadgesOnlyLockedItems) {
    enter(4);
    ThemeRoom* r = room();
    for (bool makeup : {false, true}) {
        const auto& thumbs = makeup ? r->makeup_ItemThumbs : r->ItemThumbs;
        const auto categories = r->Theme().side(makeup);
        ASSERT_EQ(thumbs.size(), categories.size());
        for (std::size_t i = 0; i < categories.size(); ++i) {
            const int id = categories[i].id;
            SCOPED_TRACE(testing::Message() << "category " << id);
            EXPECT_TRUE(getUDbool(StoreKey("ValueSetPanel_%d_%d", 4, id)));
            ASSERT_EQ(thumbs[i].size(), static_cast<std::size_t>(categories[i].item_count));
            for (std::size_t j = 0; j < thumbs[i].size(); ++j) {
                const int item = static_cast<int>(j);
                // Item 0 counts as free even when its stored value is 1, because the draw may put
                // a lock on that place while the game reads it as open.
                const bool locked = item > 0 && getUDint(StoreKey("ValueSet_%d_%d_%d", 4, id, item)) == 1;
                // The tag is built from the strip's position, not the category id: makeup id 12
                // stands at position 2, so its item 5 has tag 305, the same as dress position 2.
                EXPECT_EQ(thumbs[i][j]->tag(), 100 * (static_cast<int>(i) + 1) + item);
                ASSERT_NE(badge(*thumbs[i][j]), nullptr);
                EXPECT_EQ(badge(*thumbs[i][j])->visible(), locked) << "item " << item;
                // The flag means "may be used", not "was paid for": free items have it set from
                // the first build.
                EXPECT_EQ(getUDbool(StoreKey("LockPrice_Unlock_%d_%d_%d", 4, id, item)), !locked) << "item " << item;
                EXPECT_EQ(ThemeRoom::getLockPrice(id, item) > 0, locked) << "item " << item;
                EXPECT_EQ(badge(*thumbs[i][j])->children().size(), locked ? 1u : 0u) << "the diamond icon";
            }
        }
    }
}

TEST_F(RoomPanels, LaterEntriesShowWhatIsOwnedTodayAndAskNothingOfOwnedItems) {
    // The fixed clock goes in after launch and before the first entry, so the day stays the 5th
    // until the test moves it.
    auto clock = std::make_shared<eng::FixedClock>(eng::LocalTime{2026, 5, 5, 12, 0, 0});
    launch();
    engine().services().clock = clock;
    enter(2);
    ThemeRoom* r = room();
    std::vector<int> locked;
    // Item 0 is skipped because it is never locked. The three cases below need three different
    // locked items.
    for (int j = 1; j < r->ItemCounts[0]; ++j)
        if (badge(*r->ItemThumbs[0][static_cast<std::size_t>(j)])->visible()) locked.push_back(j);
    ASSERT_GE(locked.size(), 3u);
    // The first item is only bought, the second only unlocked by video, the third both, to show
    // that a purchase outlasts the video's day.
    ThemeRoom::setBought(0, locked[0]);
    ThemeRoom::setVideoUnlocked(0, locked[1], true);
    ThemeRoom::setUnlocked(0, locked[1], true);
    ThemeRoom::setVideoUnlocked(0, locked[2], true);
    ThemeRoom::setUnlocked(0, locked[2], true);
    ThemeRoom::setBought(0, locked[2]);

    run(2.5);
    enter(2);
    // The room is fetched again after each entry, so the badges checked are the ones set on that
    // entry.
    r = room();
    EXPECT_FALSE(badge(*r->ItemThumbs[0][static_cast<std::size_t>(locked[0])])->visible()) << "bought";
    EXPECT_FALSE(badge(*r->ItemThumbs[0][static_cast<std::size_t>(locked[1])])->visible()) << "video, same day";

    // Only 21 hours after the unlock, but another calendar day: the date decides, not the time
    // elapsed.
    clock->set({2026, 5, 6, 9, 0, 0});
    run(2.5);
    enter(2);
    r = room();
    EXPECT_FALSE(badge(*r->ItemThumbs[0][static_cast<std::size_t>(locked[0])])->visible());
    EXPECT_TRUE(badge(*r->ItemThumbs[0][static_cast<std::size_t>(locked[1])])->visible()) << "the video's day is over";
    EXPECT_FALSE(badge(*r->ItemThumbs[0][static_cast<std::size_t>(locked[2])])->visible()) << "bought as well";
    // Expiry clears the unlock but leaves the stored price, so the player is not offered a newly
    // drawn one.
    EXPECT_GT(ThemeRoom::getLockPrice(0, locked[1]), 0) << "locked again at its old price";
}

TEST_F(RoomPanels, StartStateAndTags) {
    enter(1);
    ThemeRoom* r = room();
    run(0.1);
    for (bool makeup : {false, true}) {
        SCOPED_TRACE(makeup ? "makeup" : "dress");
        const auto& strips = makeup ? r->makeup_ItemStrips : r->ItemStrips;
        const auto& thumbs = makeup ? r->makeup_ItemThumbs : r->ItemThumbs;
        const auto& side_thumbs = makeup ? r->makeup_SidePanelThumbs : r->SidePanelThumbs;
        for (std::size_t i = 0; i < strips.size(); ++i) {
            EXPECT_EQ(strips[i]->visible(), i == 0);
            // Hidden strips have their first thumb selected too, so a strip shown later already
            // has a valid selection.
            EXPECT_EQ(thumbs[i][0]->normal_file(), "BottomThumbSelected.png");
            EXPECT_EQ(thumbs[i][0]->name(), "ON");
        }
        // Each side keeps its own selected thumb, although SelectedCategoryId names just one
        // category, at the start dress id 0.
        EXPECT_EQ(on_count(side_thumbs), 1);
        EXPECT_EQ(side_thumbs[0]->normal_file(), "MainThumbSelected.png");
        EXPECT_EQ(side_thumbs.size(), (makeup ? r->makeup_SidePanelIcons : r->SidePanelIcons).size());
    }
    EXPECT_EQ(r->makeup_BottomPanel->name(), "OFF");
    EXPECT_EQ(r->makeup_BottomPanel->position(), (eng::Vec2{0, -600}));
    EXPECT_EQ(r->makeup_SidePanelLayer->position(), (eng::Vec2{600, 0}));
    EXPECT_EQ(r->SidePanelLayer->position(), (eng::Vec2{mrXMaxGap, 0}));
    EXPECT_EQ(r->SelectedCategoryId, 0);
    // Tags: dress position 2 item 5; the Indian Tikka strip at makeup position 10.
    EXPECT_EQ(r->ItemThumbs[2][5]->tag(), 305);
    ASSERT_EQ(r->makeup_ItemThumbs.size(), 11u);
    // Position 10 gives 100 * (10 + 1) = 1100 for the first thumb; the last tag, 1110, is item 10,
    // so the strip has 11 thumbs.
    EXPECT_EQ(r->makeup_ItemThumbs[10].front()->tag(), 1100);
    EXPECT_EQ(r->makeup_ItemThumbs[10].back()->tag(), 1110);
    EXPECT_EQ(r->makeup_ThumbPrefixes[10], "I_M_T_Tikka_");
    EXPECT_EQ(r->makeup_ItemCounts[4], 12);
    // A level-locked category's thumb (Purse, level 1) shows the lock.
    EXPECT_EQ(r->SidePanelThumbs[3]->normal_file(), "MainThumbLock.png");
}

TEST_F(RoomPanels, CategoryPressesSwitchStripsAndLockedOnesShowTheirLevel) {
    enter(4);  // beach: dress Purse (2) and Shoes (4) locked at level 1
    ThemeRoom* r = room();
    // Sounds are counted from here, so the single tap sound expected after the second press also
    // shows that the held one was silent.
    audio_->clear();
    press(*r->SidePanelThumbs[1]);
    EXPECT_FALSE(r->ItemStrips[1]->visible()) << "the room is held for its first 2 s";

    run(2.5);
    press(*r->SidePanelThumbs[1]);
    EXPECT_EQ(r->SelectedCategoryId, 1);
    EXPECT_TRUE(r->ItemStrips[1]->visible());
    EXPECT_FALSE(r->ItemStrips[0]->visible());
    EXPECT_EQ(on_count(r->SidePanelThumbs), 1);
    EXPECT_EQ(r->SidePanelThumbs[1]->name(), "ON");
    EXPECT_EQ(r->SidePanelThumbs[0]->name(), "OFF");
    EXPECT_EQ(effects("tap_sound.mp3"), 1);
    EXPECT_EQ(r->BottomPanel->position(), (eng::Vec2{0, -mrYMaxGap}));
    EXPECT_EQ(r->makeup_BottomPanel->name(), "OFF");

    press(*r->SidePanelThumbs[1]);
    EXPECT_EQ(effects("tap_sound.mp3"), 1) << "the selected thumb does nothing";

    // A closed category: the bubble opens with the level at which the category opens, a
    // second press closes it, a third opens it again; the selection stays.
    press(*r->SidePanelThumbs[2]);
    eng::Node* bubble = r->SidePanelSprite->child_by_name("Info");
    ASSERT_NE(bubble, nullptr);
    auto* text = dynamic_cast<eng::Label*>(bubble->child_by_tag(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Item will unlock at level 16");
    EXPECT_EQ(r->SelectedCategoryId, 1);
    EXPECT_EQ(effects("tap_sound.mp3"), 1) << "no sound for a closed category";
    // The handler is called directly because this thumb is out of reach of a tap. The open bubble
    // belongs to another thumb, yet this press closes it without opening its own.
    r->SidePanelThumbPressed(r->SidePanelThumbs[4].get(), eng::TouchPhase::ended);  // Shoes, scrolled below
    EXPECT_EQ(r->SidePanelSprite->child_by_name("Info"), nullptr) << "another closed thumb only closes it";
    press(*r->SidePanelThumbs[2]);
    ASSERT_NE(r->SidePanelSprite->child_by_name("Info"), nullptr);
    run(2.6);
    EXPECT_EQ(r->SidePanelSprite->child_by_name("Info"), nullptr) << "gone after 2.4 s";

    // The makeup side's presses (its panel comes in with the makeup view): one "ON" per side,
    // a locked makeup category names its level plus one.
    r->makeup_SidePanelThumbPressed(r->makeup_SidePanelThumbs[2].get(), eng::TouchPhase::ended);
    // Makeup ids start at 10, so position 2 selects category 12.
    EXPECT_EQ(r->SelectedCategoryId, 12);
    EXPECT_EQ(r->makeup_BottomPanel->name(), "ON");
    EXPECT_EQ(on_count(r->makeup_SidePanelThumbs), 1);
    EXPECT_EQ(on_count(r->SidePanelThumbs), 1);
    EXPECT_TRUE(r->makeup_ItemStrips[2]->visible());
    r->makeup_SidePanelThumbPressed(r->makeup_SidePanelThumbs[3].get(), eng::TouchPhase::ended);  // Blush, level 2
    bubble = r->makeup_SidePanelSprite->child_by_name("Info");
    ASSERT_NE(bubble, nullptr);
    // Makeup adds one to its level, 2 + 1 = 3, while the dress bubble above shows its 16
    // unchanged.
    EXPECT_EQ(dynamic_cast<eng::Label*>(bubble->child_by_tag(1))->text(), "Item will unlock at level 3");
    r->makeup_SidePanelThumbPressed(r->makeup_SidePanelThumbs[1].get(), eng::TouchPhase::cancelled);
    EXPECT_EQ(r->SelectedCategoryId, 12) << "only an ended touch acts";
}

// Every room at both sides of every opening: a dress category opens at its level (Purse 16,
// Shoes 51), a makeup one a level after its own (Blush 2, Necklace 31, Earring 40, EyeLash 4:
// open from 3, 32, 41, 5). The stored flag and the side-panel thumb say the same.
TEST_F(RoomPanels, LevelLocksOpenAtTheirLevels) {
    struct Lock {
        const char* name;
        // The makeup entries already include the extra level, so one comparison with WhichLevel
        // serves both sides.
        int first_open_level;
    };
    const Lock locks[6] = {{"Purse", 16}, {"Shoes", 51}, {"Blush", 3}, {"Necklace", 32}, {"Earring", 41}, {"EyeLash", 5}};
    struct Room {
        int theme;
        // The order must match locks, since both arrays are read with the same index k.
        int ids[6];  // Purse, Shoes, Blush, Necklace, Earring, EyeLash
    };
    const Room rooms[] = {{1, {3, 5, 14, 16, 15, 18}}, {2, {3, 5, 13, 15, 14, 17}}, {3, {3, 6, 13, 15, 14, 17}},
                          {4, {2, 4, 13, 15, 14, 17}}, {5, {2, 5, 14, 16, 15, 18}}};
    launch();
    for (const Room& rm : rooms) {
        // The store is kept between rooms, and rooms share ids: 14 is Blush in theme 1 but Earring
        // in theme 3. After theme 1 at level 51, theme 3 at level 2 must therefore write false
        // over a stored true.
        for (int level : {2, 3, 4, 5, 15, 16, 31, 32, 40, 41, 50, 51}) {
            SCOPED_TRACE(testing::Message() << "theme " << rm.theme << " level " << level);
            // Set after launch, which loads WhichLevel from the store, and before the entry that
            // applies the locks.
            WhichLevel = level;
            enter(rm.theme);
            ThemeRoom* r = room();
            for (int k = 0; k < 6; ++k) {
                const int id = rm.ids[k];
                SCOPED_TRACE(locks[k].name);
                const bool open = level >= locks[k].first_open_level;
                const std::string key = rm.theme == 2 ? StoreKey("Is2MainPanel%dUnlocked", id) : StoreKey("IsMainPanel%dUnlocked", id);
                EXPECT_EQ(getUDbool(key), open) << key;
                const auto& thumbs = id >= 10 ? r->makeup_SidePanelThumbs : r->SidePanelThumbs;
                // Makeup id 13 is found at 13 - 10 = 3. None of the listed ids is at position 0,
                // whose thumb would show the selected picture instead.
                EXPECT_EQ(thumbs[static_cast<std::size_t>(id >= 10 ? id - 10 : id)]->normal_file(),
                          open ? "MainThumb.png" : "MainThumbLock.png");
            }
            // Ids without a level lock are stored as open too.
            const std::string other = rm.theme == 2 ? "Is2MainPanel0Unlocked" : "IsMainPanel49Unlocked";
            EXPECT_TRUE(getUDbool(other));
        }
    }
    // The casual room keeps its own, theme-scoped keys: at level 20 Purse, Blush and EyeLash
    // open there at once and EyeLash (17) is the one left to announce.
    end_process();
    // A fresh store forgets the openings already announced by the loop's visits to theme 2;
    // otherwise nothing would be queued here.
    store_ = std::make_shared<eng::MemoryStore>();
    launch();
    WhichLevel = 20;
    enter(2);
    EXPECT_TRUE(getUDbool("Is2MainPanel3Unlocked"));
    // The index is the category id plus one, 17 + 1 = 18, which leaves 0 to mean that nothing is
    // pending. It is read straight after entry, because the notice clears it when it appears a
    // second later.
    EXPECT_EQ(getUDint("NewPanelUnlockIndex"), 18);
    EXPECT_EQ(getUDint("NewPanelUnlockType"), 10);
}

}  // namespace
