#include <gtest/gtest.h>

#include <algorithm>

#include "engine/graphics/skeleton.h"
#include "game/screens/level_screen.h"
#include "game/screens/level_unlock_item_info.h"
#include "game/progress/level_wise_unlock.h"
#include "game/shell/globals.h"
#include "tests/game/screens/hub_screens_fixture.h"

namespace {

class LevelScreenTest : public HubScreensTest {
protected:
    LevelScreen* open_map(int width_px = 640, int height_px = 1136) {
        to_hub(width_px, height_px);
        run(0.6);  // the hub's own ad request (at 1 s) is behind
        host_->clear_calls();
        auto* map = open<LevelScreen>("LevelScreen");
        run(1.1);  // past the first second's lock
        return map;
    }
    // A finger moved along x by `dx` design points in `steps` moves, then lifted.
    void drag(float dx, int steps = 10, eng::Vec2 from = {320, 300}) {
        engine().touch_down(0, from);
        for (int i = 1; i <= steps; ++i) {
            engine().frame();
            engine().touch_move(0, {from.x + dx * static_cast<float>(i) / static_cast<float>(steps), from.y});
        }
        engine().touch_up(0, {from.x + dx, from.y});
    }
    // Drags the map until the building's centre is near the middle of the screen.
    void centre(LevelScreen& map, int building) {
        const eng::Node& b = *map.Building(building);
        const float world_x = b.to_world_space({b.content_size().width / 2, 0}).x;
        drag(320 - world_x, 20);
        run(0.1);
    }
    static int popups(const LevelScreen& map) {
        int n = 0;
        for (const auto& child : map.children()) n += dynamic_cast<LevelUnlockItemInfo*>(child.get()) ? 1 : 0;
        return n;
    }
};

TEST_F(LevelScreenTest, TheMapOpensAtItsLeftEndWithAFlagOnEveryPole) {
    auto* map = open_map();
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->MapX(), LevelScreen::kLeftEnd);
    EXPECT_EQ(calls("LoadBannerAndInterstitialInit"), 1);
    for (int k = 0; k < LevelScreen::kCountries; ++k) {
        ASSERT_EQ(map->FlagPole(k)->children().size(), 1u);
        const auto* flag = dynamic_cast<const eng::SkeletonAnimation*>(map->FlagPole(k)->children().front().get());
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->json_file(), std::string(CountryNames[static_cast<std::size_t>(k)]) + ".json");
        EXPECT_TRUE(flag->loaded());
        EXPECT_EQ(flag->animation_name(), "animation");
        EXPECT_TRUE(flag->loop());
        EXPECT_FLOAT_EQ(flag->scale_x(), -0.25f);
    }
}

// Past either end a drag puts the map back at that end moved out by the side margin, on the
// next frame; on a wide screen the margin is not 0.
TEST_F(LevelScreenTest, DragsClampAtBothEndsWithTheSideMargin) {
    struct Device {
        int w, h;
    };
    for (const Device& d : {Device{640, 1136}, Device{1536, 2048}}) {
        auto* map = open_map(d.w, d.h);
        ASSERT_NE(map, nullptr);
        SCOPED_TRACE(std::to_string(d.w) + "x" + std::to_string(d.h) + ", gap " + std::to_string(mrXMaxGap));
        if (d.w == 1536) {
            EXPECT_GT(mrXMaxGap, 100.0f);
        }

        drag(-300);
        const float inside = map->MapX();
        EXPECT_LT(inside, LevelScreen::kLeftEnd - 299);
        run(0.1);
        EXPECT_FLOAT_EQ(map->MapX(), inside) << "no snap inside the range";

        drag(+2000);
        run(0.05);
        EXPECT_FLOAT_EQ(map->MapX(), LevelScreen::kLeftEnd - mrXMaxGap);

        drag(-9000, 30);
        run(0.05);
        EXPECT_FLOAT_EQ(map->MapX(), LevelScreen::kRightEnd + mrXMaxGap);
    }
}

TEST_F(LevelScreenTest, TheFirstSecondIgnoresDragsAndTaps) {
    to_hub();
    auto* map = open<LevelScreen>("LevelScreen");
    ASSERT_NE(map, nullptr);
    run(0.3);
    drag(-300);
    EXPECT_FLOAT_EQ(map->MapX(), LevelScreen::kLeftEnd);
    tap_node(*map->HomeButton());
    run(0.5);
    EXPECT_EQ(newest_child<LevelScreen>(root()), map);
}

TEST_F(LevelScreenTest, TheFirstBuildingAndTouchesThatTravelOpenNothing) {
    auto* map = open_map();
    ASSERT_NE(map, nullptr);
    tap_node(*map->Building(0));
    run(0.1);
    EXPECT_EQ(popups(*map), 0);

    centre(*map, 1);
    const eng::Node& b = *map->Building(1);
    const eng::Vec2 at = b.to_world_space({b.content_size().width / 2, b.content_size().height / 2});
    engine().touch_down(0, at);
    engine().touch_up(0, {at.x, at.y + 6});  // 6 points from where it began
    EXPECT_EQ(popups(*map), 0);

    engine().touch_down(0, at);
    engine().touch_up(0, {at.x + 3, at.y + 4});  // 5: still a tap
    EXPECT_EQ(popups(*map), 1);
}

TEST_F(LevelScreenTest, HomeClosesTheMap) {
    auto* map = open_map();
    ASSERT_NE(map, nullptr);
    tap_node(*map->HomeButton());
    run(0.1);
    EXPECT_EQ(newest_child<LevelScreen>(root()), map);
    run(0.2);
    EXPECT_EQ(newest_child<LevelScreen>(root()), nullptr);
}

struct Building {
    int index;
    std::vector<std::string> shown;  // in tree order
    std::size_t boxes;
};

// The popup shows the next country's name and arrival reward and the rows of the building's
// own table; afterwards the shared table holds the running country's rows again.
TEST_F(LevelScreenTest, ABuildingTapShowsItsCountryAndLeavesTheRunningCountrysTable) {
    for (const Building& row : {
             Building{1, {"Reward", "Unlock new country", "750", "Indonesia", "Diamond", "Unlock at Level 2", "Blush",
                          "Unlock at Level 1"}, 2},
             Building{3, {"Reward", "Unlock new country", "1000", "Paris", "Spin", "Unlock at Level 13", "Avtar",
                          "Unlock at Level 15"}, 2},
             Building{4, {"Reward", "Unlock new country", "1000", "Australia", "Diamond", "Unlock at Level 22", "Avtar",
                          "Unlock at Level 26", "Purse", "Unlock at Level 16"}, 3},
         }) {
        SCOPED_TRACE(row.index);
        auto* map = open_map();
        ASSERT_NE(map, nullptr);
        centre(*map, row.index);
        tap_node(*map->Building(row.index));
        auto* info = newest_child<LevelUnlockItemInfo>(map);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->local_z(), 100);
        EXPECT_EQ(texts(*info->Panel()), row.shown);
        // The boxes side by side on y 356: the first at x 117, each next one 20 past the last.
        std::vector<const eng::Node*> boxes;
        for (const auto& c : info->Panel()->children())
            if (c->describe() == "ItemUnlockPopupBox.png") boxes.push_back(c.get());
        ASSERT_EQ(boxes.size(), static_cast<std::size_t>(row.boxes));
        float box_x = 117;
        for (const eng::Node* box : boxes) {
            EXPECT_FLOAT_EQ(box->position().x, box_x);
            EXPECT_FLOAT_EQ(box->position().y, 356);
            box_x += box->content_size().width + 20;
        }
        EXPECT_EQ(LevelWiseUnlockItemName, (std::vector<std::string>{"Diamond", "Blush"}));
        EXPECT_EQ(LevelWiseUnlockItemLevel, (std::vector<int>{2, 1}));

        // It grows in over 0.2 s and takes no tap for 0.3 s; then any tap closes it. The map
        // beneath hears none of the taps.
        const float x = map->MapX();
        run(0.1);
        engine().tap({320, 100});
        run(0.3);
        ASSERT_EQ(newest_child<LevelUnlockItemInfo>(map), info);
        EXPECT_FLOAT_EQ(info->Holder()->scale(), 1.0f);
        engine().tap({320, 100});
        run(0.3);
        EXPECT_EQ(newest_child<LevelUnlockItemInfo>(map), nullptr);
        EXPECT_FLOAT_EQ(map->MapX(), x);
        EXPECT_EQ(popups(*map), 0);
    }
}

}  // namespace
