// The match screen's two roulettes and the versus screen, driven on the hub as the hub's play
// button opens them.
#include <gtest/gtest.h>

#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "engine/services/random.h"
#include "game/contest/player_match_screen.h"
#include "game/contest/vs_screen.h"
#include "game/dialogs/theme_change_confirmation.h"
#include "game/shell/globals.h"
#include "game/shell/loading_screen.h"
#include "game/shell/store.h"
#include "tests/game/screens/game_fixture.h"

namespace {

// A seed of the C-style source whose first draw gives roulette count c (17..25).
std::uint64_t seed_for_count(int c) {
    for (std::uint64_t s = 1;; ++s) {
        eng::CRandom r(s);
        if (r.next() % 9 + 17 == c) return s;
    }
}

class MatchScreenTest : public GameFixture {
protected:
    MatchScreenTest() {
        launch();
        setUDbool("Startfirst", true);  // the hub opens no daily tasks over the screen under test
        LoadingScreen::RedirectView(25, false);  // the title screen's Play: counter 1, odd
        run(0.5);
    }
    // The match screen on the hub, with the roulette count c and the player's avatar.
    PlayerMatchScreen* open(int c, int player_avatar) {
        PlayerAvtar = player_avatar;
        setUDint("UDPlayerAvtar", player_avatar);
        engine().services().random->seed_crand(seed_for_count(c));
        auto screen = PlayerMatchScreen::create();
        root()->add_child(screen, 100);
        return screen.get();
    }
    // Seconds from creation to the end of the theme roulette, plus one frame.
    static double ready_at(int c) { return 0.3 * c + 2.8 + 0.05; }
    VSScreen* versus(PlayerMatchScreen* m) {
        for (const auto& child : m->children())
            if (auto* vs = dynamic_cast<VSScreen*>(child.get())) return vs;
        return nullptr;
    }
    static std::string room_of(int view) {
        static const char* names[] = {"", "IndianView", "CasualView", "GlamView", "BeachView", "WesternView"};
        return names[view];
    }
};

// Tick by tick: the avatar roulette walks the avatars 1..12 without the player's in rising
// order from the first, wrapping after the eleventh, c + 1 ticks 0.1 s apart from 0.3 s; the
// theme frame walks tiles 1..5 in turn, c + 1 ticks 0.2 s apart from 2 s after the avatar's end.
TEST_F(MatchScreenTest, RoulettesSettleOnTheirCountsAndNeverOnThePlayersAvatar) {
    struct Row {
        int c, player, opponent, theme;
    };
    const Row rows[] = {{17, 1, 8, 3}, {21, 12, 11, 2}, {22, 1, 2, 3}, {25, 1, 5, 1}, {20, 5, 11, 1},
                        {18, 7, 9, 4}, {19, 9, 10, 5}, {23, 2, 3, 4}, {24, 4, 3, 5}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "c " << r.c << ", player " << r.player);
        std::vector<int> pool;
        for (int a = 1; a <= 12; ++a)
            if (a != r.player) pool.push_back(a);
        PlayerMatchScreen* m = open(r.c, r.player);
        run(0.25);
        EXPECT_EQ(m->OpponentAvatar()->file(), StoreKey("Avtar_Icon%d.png", r.player)) << "before the first tick";
        for (int tick = 0; tick <= r.c; ++tick) {
            run(0.1);  // 0.05 s after tick `tick` (at 0.3 + 0.1 tick)
            EXPECT_EQ(m->OpponentAvatar()->file(), StoreKey("Avtar_Icon%d.png", pool[static_cast<std::size_t>(tick % 11)]))
                << "tick " << tick;
            if (tick < r.c) {
                EXPECT_FALSE(m->OpponentNameLabel()->visible()) << "tick " << tick;
            }
        }
        // 0.1 c + 0.35 s: the avatar roulette ended with its last tick.
        EXPECT_EQ(getUDint("OpponentAvtar"), r.opponent);
        EXPECT_NE(getUDint("OpponentAvtar"), r.player);
        EXPECT_EQ(m->OpponentAvatar()->file(), StoreKey("Avtar_Icon%d.png", r.opponent));
        EXPECT_EQ(getUDstring("OpponentCharacterName"), OpponentName);
        EXPECT_EQ(m->OpponentNameLabel()->text(), OpponentName);
        EXPECT_TRUE(m->OpponentNameLabel()->visible());
        run(1.9);  // 0.05 s before the first theme tick
        EXPECT_EQ(m->SelectedTheme(), 0);
        EXPECT_FALSE(m->ThemeTile(1)->visible());
        for (int tick = 0; tick <= r.c; ++tick) {
            run(0.1);
            EXPECT_EQ(m->SelectedTheme(), tick % 5 + 1) << "theme tick " << tick;
            run(0.1);
        }
        run(0.3);
        EXPECT_EQ(m->StartButton()->opacity(), 254) << "0.45 s after the last tick";
        run(0.1);  // 0.55 s after it
        EXPECT_EQ(RunningView, r.theme);
        EXPECT_EQ(m->SelectedTheme(), r.theme);
        EXPECT_EQ(m->StartButton()->opacity(), 255);
        EXPECT_EQ(m->ThemeTile(r.theme)->tag(), 1);
        m->remove_from_parent();
        run(0.1);
    }
}

TEST_F(MatchScreenTest, TicksPlayOncePerStepAndTheOpponentNameComesFromTheList) {
    PlayerMatchScreen* m = open(17, 3);
    run(ready_at(17));
    // 18 avatar ticks and 18 theme ticks.
    EXPECT_EQ(effects("FlipSfx.mp3"), 36);
    EXPECT_EQ(effects("SelectedSfx.mp3"), 2);
    EXPECT_NE(std::find(OpponentNameList.begin(), OpponentNameList.end(), OpponentName), OpponentNameList.end());
    EXPECT_EQ(m->AvatarPool().size(), 11u);
}

TEST_F(MatchScreenTest, StartTakesNoTapUntilTheThemeRouletteEnds) {
    PlayerMatchScreen* m = open(19, 1);
    run(0.5);
    tap_node(*m->StartButton());
    run(3.0);
    tap_node(*m->StartButton());  // visible, but the roulettes still run
    run(0.5);
    EXPECT_EQ(versus(m), nullptr);
    run(ready_at(19) - 4.0);
    tap_node(*m->StartButton());
    run(0.1);
    EXPECT_EQ(versus(m), nullptr);  // the tap effect, then 0.2 s
    run(0.15);
    EXPECT_NE(versus(m), nullptr);
}

TEST_F(MatchScreenTest, VersusSwitchesOnceToTheDrawnRoomAfterTwoAndAHalfSeconds) {
    PlayerMatchScreen* m = open(20, 1);  // theme 1
    run(ready_at(20));
    tap_node(*m->StartButton());
    run(0.25);
    VSScreen* vs = versus(m);
    ASSERT_NE(vs, nullptr);
    const int switches = InterstitialCTR;
    // Step to the frame in which the versus screen asks for the room; a back key then (the
    // hub's own, which leaves for the title screen) makes no second switch.
    for (int i = 0; i < 300 && !engine().scene_change_pending(); ++i) engine().frame();
    ASSERT_TRUE(engine().scene_change_pending());
    engine().back_key();
    run(0.5);
    EXPECT_EQ(InterstitialCTR, switches + 1);
    const std::string room = room_of(RunningView);
    EXPECT_TRUE(root_kind() == room || root_name() == room) << root_kind() << " / " << root_name();
}

TEST_F(MatchScreenTest, VersusShowsTheStoredNamesAndSwallowsTouches) {
    setUDstring("UDPlayerName", "Mirela");
    PlayerMatchScreen* m = open(17, 2);
    run(ready_at(17));
    const std::string opponent = getUDstring("OpponentCharacterName");
    ASSERT_FALSE(opponent.empty());
    tap_node(*m->StartButton());
    run(0.25);
    VSScreen* vs = versus(m);
    ASSERT_NE(vs, nullptr);
    EXPECT_EQ(vs->PlayerAvatar()->file(), "Avtar_Icon2.png");
    EXPECT_EQ(vs->OpponentAvatar()->file(), StoreKey("Avtar_Icon%d.png", getUDint("OpponentAvtar")));
    // Each avatar carries its name at (72, -23): the stored texts.
    struct Name {
        eng::Sprite* avatar;
        std::string text;
    };
    for (const Name& n : {Name{vs->PlayerAvatar(), "Mirela"}, Name{vs->OpponentAvatar(), opponent}}) {
        auto* label = dynamic_cast<eng::Label*>(n.avatar->child_by_tag(1));
        ASSERT_NE(label, nullptr) << n.text;
        EXPECT_EQ(label->text(), n.text);
        EXPECT_EQ(label->position(), (eng::Vec2{72, -23}));
        EXPECT_TRUE(label->visible());
    }
    run(0.75);  // the avatars have parted to their corners
    EXPECT_EQ(vs->PlayerAvatar()->position(), (eng::Vec2{153, 840}));
    EXPECT_EQ(vs->OpponentAvatar()->position(), (eng::Vec2{489, 224}));
    // A tap where a theme tile lies beneath reaches no tile.
    tap_node(*m->ThemeTile(1));
    run(0.3);
    EXPECT_EQ(RunningView, 3);
    for (const auto& child : m->children()) EXPECT_EQ(dynamic_cast<ThemeChangeConfirmation*>(child.get()), nullptr);
}

TEST_F(MatchScreenTest, ATileOpensOneConfirmationWhoseRewardChangesTheTheme) {
    PlayerMatchScreen* m = open(17, 1);  // theme 3
    run(ready_at(17));
    ThemeChangeConfirmation* last = nullptr;
    auto confirmations = [m, &last] {
        int n = 0;
        for (const auto& child : m->children())
            if (auto* c = dynamic_cast<ThemeChangeConfirmation*>(child.get())) last = c, ++n;
        return n;
    };
    tap_node(*m->ThemeTile(3));  // the selected tile: nothing
    run(0.3);
    EXPECT_EQ(confirmations(), 0);
    tap_node(*m->ThemeTile(2));
    tap_node(*m->StartButton());  // within the 0.2 s: the screen is locked
    run(0.3);
    EXPECT_EQ(confirmations(), 1);
    EXPECT_EQ(versus(m), nullptr);
    run(1.0);
    tap_node(*last->VideoButton());
    run(0.5);
    app_->on_reward_purchased("ChangeTheme");
    run(0.2);
    EXPECT_EQ(RunningView, 2);
    EXPECT_EQ(m->ThemeTile(2)->tag(), 1);
    EXPECT_EQ(confirmations(), 0);
}

TEST_F(MatchScreenTest, ChangeThemeMovesTheFrameAndRefusesNonThemes) {
    PlayerMatchScreen* m = open(17, 1);  // theme 3
    run(ready_at(17));
    m->ChangeTheme(5);
    EXPECT_EQ(RunningView, 5);
    EXPECT_EQ(m->ThemeTile(5)->tag(), 1);
    EXPECT_EQ(m->ThemeTile(3)->tag(), -1);
    for (int bad : {0, 6, -1}) {
        m->ChangeTheme(bad);
        EXPECT_EQ(RunningView, 5);
    }
}

}  // namespace
