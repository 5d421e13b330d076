// The contest run of a theme room: its timeline on the countdown box, the scores, the winner
// view and the hand-over to the results.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/contest/score_rule.h"
#include "game/dialogs/exit_popup.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "tests/game/room/room_fixture.h"

namespace {

class ContestRun : public RoomFixture {
protected:
    // Into the room, past its entrance, the player's model wearing `extra` more scored layers
    // than the hair; then the contest starts as the submit button's pass path starts it.
    ThemeRoom& start(int theme, int extra) {
        enter(theme);
        run(2.5);
        ThemeRoom& r = *room();
        int given = 0;
        for (const auto& layer : r.CharacterNode->children()) {
            if (given == extra) break;
            if (layer->name().empty()) {
                layer->set_tag(2);
                ++given;
            }
        }
        r.CompareCharacter();
        return r;
    }
    static eng::Sprite* countdown_box(ThemeRoom& r) {
        for (const auto& child : r.children())
            if (child->describe() == "CompareTimerBox.png") return static_cast<eng::Sprite*>(child.get());
        return nullptr;
    }
    static eng::Label* countdown_label(ThemeRoom& r) {
        eng::Sprite* box = countdown_box(r);
        return box && !box->children().empty() ? dynamic_cast<eng::Label*>(box->children().front().get()) : nullptr;
    }
    // The countdown length C from the box's first text ("00:0C ...").
    static int count_of(ThemeRoom& r) { return countdown_label(r)->text()[4] - '0'; }
    // The avatar picture the contest put on a character node (z 2 at (260, 1011)).
    static const eng::Sprite* avatar_of(const eng::Node& character) {
        for (const auto& child : character.children())
            if (child->local_z() == 2 && child->position() == eng::Vec2(260, 1011))
                return dynamic_cast<const eng::Sprite*>(child.get());
        return nullptr;
    }
    static std::string result_of(ThemeRoom& r) {
        for (const auto& child : r.children()) {
            const std::string k = child->kind();
            if (k == "LevelComplete" || k == "LevelFail") return k;
        }
        return "";
    }
};

TEST_F(ContestRun, TimelineCountsDownScoresEachSideAndHandsOverToTheResult) {
    ThemeRoom& r = start(4, 3);  // beach: hair and three more layers
    const int nP = static_cast<int>(contest::CountedLayers(*r.CharacterNode).size());
    const int nO = static_cast<int>(contest::CountedLayers(*r.OpponentCharacterNode).size());
    ASSERT_EQ(nP, 4);
    const int C = count_of(r);
    ASSERT_GE(C, 3);
    ASSERT_LE(C, 7);

    run(0.55);
    EXPECT_TRUE(countdown_box(r)->visible());
    // The box shows C .. 1, never 00:00, and hides as the count reaches 0.
    double t = 0.55;
    for (; t < C + 0.4; t += 1.0 / 60) {
        engine().frame();
        if (countdown_box(r)->visible()) {
            EXPECT_EQ(countdown_label(r)->text().find("00:00"), std::string::npos);
        }
    }
    EXPECT_NE(countdown_label(r)->text().find("00:01"), std::string::npos);
    run(C + 0.6 - t);
    EXPECT_FALSE(countdown_box(r)->visible());
    EXPECT_GT(effects("CharacterAppearSfx.mp3"), 0);

    // The room's entrance lock ended at 2 s; the chain on the box went on. The player's first
    // layer lands 0.5 s after C + 2.5.
    run(C + 2.9 - (C + 0.6));
    EXPECT_TRUE(r.PlayerScoreLabel->parent()->visible());
    EXPECT_EQ(r.PlayerScoreLabel->text(), "00");
    run(0.3);
    EXPECT_NE(r.PlayerScoreLabel->text(), "00");
    const double winner_at = C + 3.5 + nP + nO;
    run(winner_at - (C + 3.2) - 0.1);
    EXPECT_FALSE(r.WinnerButton->visible());
    run(0.2);
    EXPECT_TRUE(r.WinnerButton->visible());
    const int player = contest::ReadTotal(r.PlayerScoreLabel->text());
    const int opponent = contest::ReadTotal(r.OpponentScoreLabel->text());
    EXPECT_EQ(result_of(r), "");
    run(2.1);
    EXPECT_EQ(result_of(r), player >= opponent ? "LevelComplete" : "LevelFail");
    EXPECT_EQ(getUDint("UDHighScore"), player);
}

// Equal or chosen totals cannot be steered through the flights, so the labels are set after
// the last flight has landed, 0.1 s before the winner view reads them (W = C + 3.5 + nP + nO).
TEST_F(ContestRun, ATieIsAWinAndTheHighScoreKeepsTheBestWithTotalsSetAfterTheLastFlight) {
    struct Row {
        int stored, player, opponent;
        const char* result;
        int high;
    };
    for (const Row& row : {Row{40, 40, 40, "LevelComplete", 40}, Row{40, 41, 50, "LevelFail", 41},
                           Row{40, 30, 12, "LevelComplete", 40}, Row{0, 0, 0, "LevelComplete", 0},
                           Row{5, 12, 13, "LevelFail", 12}}) {
        SCOPED_TRACE(testing::Message() << row.player << " : " << row.opponent);
        setUDint("UDHighScore", row.stored);
        ThemeRoom& r = start(1, 0);
        const int C = count_of(r);
        const int nP = static_cast<int>(contest::CountedLayers(*r.CharacterNode).size());
        const int nO = static_cast<int>(contest::CountedLayers(*r.OpponentCharacterNode).size());
        const double W = C + 3.5 + nP + nO;
        run(W - 0.1);
        ASSERT_FALSE(r.WinnerButton->visible()) << "the winner view has not run yet";
        r.PlayerScoreLabel->set_text(row.player == 0 ? "00" : std::to_string(row.player));
        r.OpponentScoreLabel->set_text(row.opponent == 0 ? "00" : std::to_string(row.opponent));
        run(0.2);
        ASSERT_TRUE(r.WinnerButton->visible());
        EXPECT_EQ(getUDint("UDHighScore"), row.high);
        run(0.5);  // the poses take 0.5 s
        const bool won = std::string(row.result) == "LevelComplete";
        eng::Node& player = *r.CharacterNode;
        eng::Node& opponent = *r.OpponentCharacterNode;
        EXPECT_NEAR(player.scale_x(), won ? 1.02f : 0.8f, 1e-4);
        EXPECT_NEAR(opponent.scale_x(), won ? 0.8f : 1.02f, 1e-4);
        EXPECT_NEAR(player.position().x, won ? 50.0f : -170.0f, 1e-3);
        EXPECT_NEAR(opponent.position().x, won ? 270.0f : 50.0f, 1e-3);
        EXPECT_NEAR(player.position().y, 20.0f, 1e-3);
        EXPECT_NEAR(opponent.position().y, 20.0f, 1e-3);
        if (won) {
            EXPECT_EQ(player.local_z(), opponent.local_z() + 1) << "the winner in front";
        } else {
            EXPECT_EQ(opponent.local_z(), player.local_z() + 1) << "the winner in front";
        }
        run(1.3);  // W + 1.9
        EXPECT_EQ(result_of(r), "") << "the result comes 2 s after the winner view";
        run(0.2);
        EXPECT_EQ(result_of(r), row.result);
    }
}

TEST_F(ContestRun, AQuitMatchDialogMidScoringLeavesTheFinalScoresEqualToTheFlights) {
    ThemeRoom& r = start(3, 2);
    const int C = count_of(r);
    run(C + 3.1);  // the player's first layer has landed
    TopPanel* panel = r.RoomTopPanel();
    ASSERT_NE(panel, nullptr);
    engine().back_key();  // the panel adds the quit-match dialog
    run(3.0);
    engine().back_key();  // paused beneath the dialog: the key does nothing; close by its No
    for (const auto& child : panel->children())
        if (auto* dialog = dynamic_cast<ExitPopup*>(child.get())) {
            ASSERT_NE(dialog->NoButton(), nullptr);
            tap_node(*dialog->NoButton());
        }
    run(30.0);
    ASSERT_NE(result_of(r), "");
    const int player = contest::ReadTotal(r.PlayerScoreLabel->text());
    const int opponent = contest::ReadTotal(r.OpponentScoreLabel->text());
    EXPECT_GT(player, 0);
    EXPECT_EQ(result_of(r), player >= opponent ? "LevelComplete" : "LevelFail");
}

TEST_F(ContestRun, AnOpponentNeverDrawnShowsAvatarZeroWithoutANameAndThePlayerHerOwn) {
    // The pack has no avatar 0; one in the data folder shows which picture is asked for.
    launch();
    std::filesystem::copy_file(TEST_BINARY_DIR "/assets/Avtar_Icon1.png", dir_ / "data" / "Avtar_Icon0.png");
    struct Row {
        bool drawn;  // the match screen ran first
        int player;
        const char *opponent_file, *opponent_name, *player_file;
    };
    for (const Row& row : {Row{false, 0, "Avtar_Icon0.png", "", "Avtar_Icon1.png"},
                           Row{true, 5, "Avtar_Icon7.png", "Lily", "Avtar_Icon5.png"}}) {
        SCOPED_TRACE(row.opponent_file);
        if (row.drawn) {
            setUDint("OpponentAvtar", 7);
            setUDstring("OpponentCharacterName", "Lily");
        }
        PlayerAvtar = row.player;
        ThemeRoom& r = start(2, 0);
        const eng::Sprite* opponent = avatar_of(*r.OpponentCharacterNode);
        ASSERT_NE(opponent, nullptr);
        EXPECT_EQ(opponent->file(), row.opponent_file);
        ASSERT_FALSE(opponent->children().empty());
        EXPECT_EQ(dynamic_cast<const eng::Label&>(*opponent->children().front()).text(), row.opponent_name);
        ASSERT_NE(avatar_of(*r.CharacterNode), nullptr);
        EXPECT_EQ(avatar_of(*r.CharacterNode)->file(), row.player_file) << "the player's own avatar stays bounded";
    }
}

TEST_F(ContestRun, OneContestPerRoomVisit) {
    ThemeRoom& r = start(2, 1);
    eng::Layer* opponent = r.OpponentCharacterNode.get();
    r.CompareCharacter();
    EXPECT_EQ(r.OpponentCharacterNode.get(), opponent);
}

}  // namespace
