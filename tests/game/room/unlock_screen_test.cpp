// The item unlock screen in a real room: opening it from a locked item's thumb, the purchase at
// and below the price, taps on and around the panel, the video unlock (a reward stored before
// the screen opened included), the double tap and a reward during a purchase, and what each
// leaves owned on later days.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/graphics/label.h"
#include "engine/services/local_clock.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "game/dialogs/daily_task.h"
#include "game/dialogs/diamond_earn_popup.h"
#include "game/room/unlock_screen.h"
#include "game/shell/currency.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/top_panel.h"
#include "room_fixture.h"

namespace {

// The index stays -1 until an item is found, which is what the tests check before using it.
struct LockedItem {
    int category = -1;
    int index = -1;
};

class UnlockScreenTest : public RoomFixture {
protected:
    ThemeRoom& ready(int theme) {
        launch();
        engine().services().clock = clock_;
        enter(theme);
        run(2.1);
        return *room();
    }
    // The first item not owned on that side (or in category `only`), priced `price`.
    LockedItem locked(ThemeRoom& r, bool makeup, int price, int only = -1) {
        for (const room::CategoryRecord& c : r.Theme().side(makeup))
            for (int j = 1; j < c.item_count && (only < 0 || c.id == only); ++j)
                if (!ThemeRoom::isUnlocked(c.id, j)) {
                    setUDint(StoreKey("LockPrice_%d_%d_%d", RunningView, c.id, j), price);
                    return {c.id, j};
                }
        ADD_FAILURE() << "no locked item";
        return {};
    }
    UnlockScreen* open(ThemeRoom& r, LockedItem item) {
        r.OpenUnlockScreen(item.category, item.index);
        engine().frame();  // the screen's listeners come a frame late
        return screen();
    }
    // The item tried on by a tap on its thumb, as a player opens the screen.
    UnlockScreen* try_on(ThemeRoom& r, LockedItem item) {
        show_category(r, item.category);
        press(r, item.category, item.index);
        engine().frame();
        return screen();
    }
    UnlockScreen* screen() { return room() ? dynamic_cast<UnlockScreen*>(room()->child_by_tag(UnlockScreen::kTag)) : nullptr; }
    using RoomFixture::thumb;
    eng::Button& thumb(ThemeRoom& r, LockedItem item) { return thumb(r, item.category, item.index); }
    bool badge_shown(ThemeRoom& r, LockedItem item) { return thumb(r, item).child_by_tag(ThemeRoom::kCostBadgeTag)->visible(); }
    void tap_at(const eng::Node& space, eng::Vec2 local) { engine().tap(space.to_world_space(local)); }

    std::shared_ptr<eng::FixedClock> clock_ = std::make_shared<eng::FixedClock>(eng::LocalTime{2026, 3, 10, 12, 0, 0});
};

TEST_F(UnlockScreenTest, ALockedItemsThumbOpensTheScreenPricedFromTheStore) {
    ThemeRoom& r = ready(1);
    // A locked item of the first dress category whose thumb is in view.
    LockedItem item;
    // Stops at the first match, since a filled index ends the loop.
    for (int j = 1; j < r.Theme().side(false)[0].item_count && item.index < 0; ++j) {
        const eng::Button& t = *r.ItemThumbs[0][static_cast<std::size_t>(j)];
        // The middle of the thumb must lie between 0 and 640 across, because a tap on a thumb
        // scrolled out of view would not reach it.
        const float x = t.to_world_space({t.content_size().width / 2, 0}).x;
        if (!ThemeRoom::isUnlocked(0, j) && x > 0 && x < 640) item = {0, j};
    }
    ASSERT_GE(item.index, 0) << "a locked thumb in view";
    // Stored after the room was built, so the 850 in the caption and on the label must have been
    // read when the screen opened.
    setUDint(StoreKey("LockPrice_%d_%d_%d", 1, 0, item.index), 850);
    tap_node(thumb(r, item));
    engine().frame();
    UnlockScreen* s = screen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->local_z(), 9);
    EXPECT_EQ(s->Category(), 0);
    EXPECT_EQ(s->Item(), item.index);
    EXPECT_EQ(s->Caption()->text(), "This item costs 850 diamonds.");
    EXPECT_EQ(s->PriceLabel()->text(), "850");
    EXPECT_EQ(r.PreviewButton->opacity(), 100);
    EXPECT_EQ(s->position(), eng::Vec2(0, -mrYMaxGap));
}

TEST_F(UnlockScreenTest, BuyingAtThePriceOwnsTheItemAndOneShortOpensTheOffer) {
    for (const int diamonds : {850, 849}) {
        SCOPED_TRACE(diamonds);
        ThemeRoom& r = ready(2);
        const LockedItem item = locked(r, false, 850);
        setUDint("UDDiamond", diamonds);
        const int task = DailyTask::Count(6);
        UnlockScreen* s = try_on(r, item);
        ASSERT_NE(s, nullptr);
        tap_node(*s->DiamondButton());
        run(0.35);
        const bool enough = diamonds == 850;
        EXPECT_EQ(GetDiamond(), enough ? 0 : 849);
        EXPECT_EQ(ThemeRoom::isBought(item.category, item.index), enough) << "stored with the debit";
        EXPECT_EQ(DailyTask::Count(6), task + (enough ? 1 : 0));
        auto* offer = dynamic_cast<DiamondEarnPopup*>(r.RoomTopPanel()->child_by_name("DiamondEarnPopup"));
        EXPECT_EQ(offer != nullptr, !enough);
        if (offer) {
            EXPECT_EQ(offer->Amount(), 250);
        }
        EXPECT_EQ(screen() != nullptr, enough) << "a short purchase closes at once";
        EXPECT_TRUE(r.IsHeld() || !enough) << "the room is held through the flight";
        run(0.8);
        EXPECT_EQ(screen(), nullptr);
        EXPECT_EQ(badge_shown(r, item), !enough);
        EXPECT_EQ(ThemeRoom::isUnlocked(item.category, item.index), enough);
        EXPECT_EQ(ViewItemApply[0][item.category], enough);
        EXPECT_EQ(r.PreviewButton->opacity(), enough ? 255 : 100);
    }
}

// All by taps: the makeup side, a locked makeup thumb in view, the diamond button. The makeup
// row and the makeup strip are marked; the dress thumb at the same place keeps its state.
TEST_F(UnlockScreenTest, APurchaseOnTheMakeupSideMarksTheMakeupRowAndStrip) {
    ThemeRoom& r = ready(3);
    setUDint("UDDiamond", 1000);
    tap_node(*r.MakeupButton);
    run(0.6);
    ASSERT_TRUE(r.DressButton->visible());
    LockedItem item;
    for (int pos = 0; pos < 3 && item.index < 0; ++pos) {  // Hair, EyeBall, Lip: never level-locked
        tap_node(*r.makeup_SidePanelThumbs[static_cast<std::size_t>(pos)]);
        run(0.1);
        for (int j = 1; j < r.makeup_ItemCounts[static_cast<std::size_t>(pos)] && item.index < 0; ++j) {
            const eng::Button& t = *r.makeup_ItemThumbs[static_cast<std::size_t>(pos)][static_cast<std::size_t>(j)];
            const float x = t.to_world_space({t.content_size().width / 2, 0}).x;
            if (!ThemeRoom::isUnlocked(10 + pos, j) && x > 40 && x < 600) item = {10 + pos, j};
        }
    }
    ASSERT_GE(item.index, 0) << "a locked makeup thumb in view";
    setUDint(StoreKey("LockPrice_%d_%d_%d", 3, item.category, item.index), 300);
    const bool dress_badge = badge_shown(r, {item.category - 10, item.index});
    tap_node(thumb(r, item));
    engine().frame();
    UnlockScreen* s = screen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Category(), item.category);
    tap_node(*s->DiamondButton());
    run(1.2);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(GetDiamond(), 700);
    EXPECT_TRUE(ViewItemApply[1][item.category]);
    EXPECT_FALSE(ViewItemApply[0][item.category]) << "not the dress row";
    EXPECT_FALSE(badge_shown(r, item));
    EXPECT_EQ(badge_shown(r, {item.category - 10, item.index}), dress_badge) << "the dress strip is untouched";
    EXPECT_TRUE(ThemeRoom::isUnlocked(item.category, item.index));
}

TEST_F(UnlockScreenTest, ATryOnTakenBackBeforeItsPurchaseLandsStaysBoughtButIsNotWorn) {
    // The beach room's main garment, its dress, tried on and bought; within the 0.3 s before
    // the purchase the try-on is taken back by the side switch or by another category.
    struct Row {
        const char* how;
        bool to_makeup;
    };
    for (const Row row : {Row{"makeup side", true}, Row{"another category", false}}) {
        SCOPED_TRACE(row.how);
        ThemeRoom& r = ready(4);
        const LockedItem dress = locked(r, false, 300, 0);
        ASSERT_EQ(dress.category, 0);
        setUDint("UDDiamond", 1000);
        UnlockScreen* s = try_on(r, dress);
        ASSERT_NE(s, nullptr);
        tap_node(*s->DiamondButton());
        run(0.1);
        tap_node(row.to_makeup ? static_cast<eng::Node&>(*r.MakeupButton) : *r.SidePanelThumbs[1]);
        run(1.3);
        EXPECT_EQ(screen(), nullptr);
        EXPECT_EQ(GetDiamond(), 700) << "the purchase stays";
        EXPECT_TRUE(ThemeRoom::isBought(0, dress.index));
        EXPECT_FALSE(badge_shown(r, dress));
        EXPECT_EQ(r.CharacterLayer(0)->file(), "B_D_Dress_0.png");
        EXPECT_EQ(r.PreviewButton->opacity(), 255);
        EXPECT_FALSE(ViewItemApply[0][0]) << "bought, but not on the model";

        tap_node(*r.PreviewButton);
        run(1.9);
        TopPanel& panel = *r.RoomTopPanel();
        tap_node(*panel.SubmitButton());
        run(0.3);
        EXPECT_NE(panel.child_by_name("NotFullyDressed"), nullptr);
        EXPECT_EQ(r.OpponentCharacterNode, nullptr) << "no contest without the dress on";
    }
}

TEST_F(UnlockScreenTest, TapsBetweenTheButtonsDoNothingAndAboveThePanelClose) {
    ThemeRoom& r = ready(4);
    UnlockScreen* s = open(r, locked(r, false, 500));
    // A height of 70 is on the panel between its buttons, and 400 is above the panel. Only the
    // second tap closes the screen.
    tap_at(*s, {320, 70});
    run(0.5);
    ASSERT_EQ(screen(), s);
    tap_at(*s, {320, 400});
    engine().frame();
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(r.PreviewButton->opacity(), 100) << "the item stays tried on, not owned";
}

TEST_F(UnlockScreenTest, ARewardStoredBeforeTheScreenOpenedUnlocksTheItemForTheDay) {
    ThemeRoom& r = ready(5);
    const LockedItem item = locked(r, false, 900);
    // The reward flag is set before the screen exists, and the single frame run by open() is
    // enough for the screen to take it and clear it.
    setUDbool("OneDayVideo", true);
    setUDint("UDDiamond", 2000);
    open(r, item);
    EXPECT_FALSE(getUDbool("OneDayVideo"));
    run(0.4);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_TRUE(ThemeRoom::isVideoUnlocked(item.category, item.index));
    EXPECT_FALSE(ThemeRoom::isBought(item.category, item.index));
    EXPECT_FALSE(badge_shown(r, item));
    // The player could have paid 900, so an unchanged 2000 shows that the video unlock costs no
    // diamonds.
    EXPECT_EQ(GetDiamond(), 2000);

    // 24 hours lead to noon on the next day, when the unlock no longer counts.
    clock_->advance(std::chrono::hours(24));
    EXPECT_FALSE(ThemeRoom::isUnlocked(item.category, item.index)) << "a video unlock lasts the day";
}

// The video button locks the screen for 0.5 s and asks for "OneDayVideo"; the host's payment
// clears the key, holds the room 0.3 s and 0.3 s later unlocks the item for the day (its flag
// and the day of the month stored), shows it owned and closes the screen.
TEST_F(UnlockScreenTest, TheVideoButtonAsksForTheRewardAndItsPaymentUnlocks) {
    ThemeRoom& r = ready(1);
    const LockedItem item = locked(r, true, 900);
    UnlockScreen* s = open(r, item);
    host_->clear_calls();
    tap_node(*s->VideoButton());
    EXPECT_EQ(calls("ShowRewardAd"), 1);
    EXPECT_EQ(host_->calls().back().args, std::vector<std::string>{"OneDayVideo"});
    run(0.45);
    tap_at(*s, {320, 400});  // above the panel: would close it
    engine().frame();
    ASSERT_EQ(screen(), s) << "locked for 0.5 s";
    run(0.1);
    tap_at(*s, {320, 70});  // between the buttons: nothing, but the screen takes taps again
    run(0.5);
    ASSERT_EQ(screen(), s) << "waits for the video";

    app_->on_reward_purchased("OneDayVideo");
    engine().frame();  // the host's callback lands
    engine().frame();  // the screen sees it
    EXPECT_FALSE(getUDbool("OneDayVideo")) << "the key is cleared when seen";
    EXPECT_TRUE(r.IsHeld());
    run(0.25);
    EXPECT_EQ(screen(), s) << "closes 0.3 s after the reward";
    EXPECT_TRUE(r.IsHeld());
    EXPECT_TRUE(badge_shown(r, item)) << "shown owned when the screen closes";
    run(0.1);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_FALSE(r.IsHeld()) << "held 0.3 s";
    EXPECT_TRUE(getUDbool(StoreKey("VideoUnlock_%d_%d_%d", 1, item.category, item.index)));
    EXPECT_EQ(getUDint(StoreKey("VideoTimer_%d_%d_%d_Day", 1, item.category, item.index)), 10);
    EXPECT_TRUE(getUDbool(StoreKey("LockPrice_Unlock_%d_%d_%d", 1, item.category, item.index)));
    EXPECT_FALSE(badge_shown(r, item));
    EXPECT_EQ(r.PreviewButton->opacity(), 255);
}

TEST_F(UnlockScreenTest, ASecondDiamondTapOrARewardDuringThePurchaseChangesNothing) {
    ThemeRoom& r = ready(2);
    const LockedItem item = locked(r, false, 400);
    setUDint("UDDiamond", 1000);
    UnlockScreen* s = open(r, item);
    tap_node(*s->DiamondButton());
    engine().frame();
    // The second tap comes one frame later, while the first purchase is still running. Paying
    // twice would leave 200 instead of 600.
    tap_node(*s->DiamondButton());
    // A reward that arrives during the purchase must be neither used nor lost, so the flag has to
    // be still set at the end.
    setUDbool("OneDayVideo", true);
    run(1.2);
    EXPECT_EQ(GetDiamond(), 600) << "paid once";
    EXPECT_EQ(r.RoomTopPanel()->child_by_name("DiamondEarnPopup"), nullptr);
    EXPECT_TRUE(getUDbool("OneDayVideo")) << "left for the next screen";
    EXPECT_FALSE(ThemeRoom::isVideoUnlocked(item.category, item.index));

    // Forty days on, a video unlock would be long over, so the item is open only because it was
    // bought.
    clock_->advance(std::chrono::hours(24 * 40));
    EXPECT_TRUE(ThemeRoom::isUnlocked(item.category, item.index)) << "bought for good";
}

TEST_F(UnlockScreenTest, TheRoomIsHeldThroughItsParentWhateverRunningViewSays) {
    ThemeRoom& r = ready(1);
    const LockedItem item = locked(r, false, 100);
    setUDint("UDDiamond", 100);
    UnlockScreen* s = open(r, item);
    RunningView = 4;  // another theme's number: the hold still reaches this room
    ASSERT_FALSE(r.IsHeld());
    // The hold lasts 0.5 s and brings its own pending unlock, so the room must be free again after
    // 0.6 s.
    s->HoldParentTouch(0.5f);
    EXPECT_TRUE(r.IsHeld());
    EXPECT_TRUE(r.HasPendingEnableTouch());
    run(0.6);
    EXPECT_FALSE(r.IsHeld());
}

}  // namespace
