// The contest run of a theme room: from a submitted look to the result layer.
//
// Timeline (seconds after CompareCharacter, C the countdown drawn from 3..7, nP and nO the
// counted layers of the player and the opponent):
//   0.5            the countdown box shows C
//   1.5 .. C-0.5   one countdown step a second (C-1 .. 1)
//   C+0.5          the box hides as the count reaches 0 (00:00 is never seen); the opponent enters
//   C+1.5          both score boxes show "00"; the player's layers score at C+2.5+k
//   C+2.5+nP       the opponent's layers score at C+2.5+nP+k
//   C+3.5+nP+nO    ViewWinnerCharacter; the result layer 2 s later
// The timeline runs on the countdown box and the delay before the result on the background,
// so the room's own EnableTouch (its lock ends at 2 s and at W + 1) stops neither. The counted
// layers are taken as node handles when the contest starts.
#include <cstdio>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/label.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite.h"
#include "engine/services/random.h"
#include "game/contest/avatar_name.h"
#include "game/contest/score_rule.h"
#include "game/dialogs/level_complete.h"
#include "game/dialogs/level_fail.h"
#include "game/room/theme_room.h"
#include "game/shell/game_services.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr const char* kFont = "Alfredo_Heavy.ttf";
constexpr eng::Vec2 kAvatarAt{260, 1011};

std::string countdown_text(int count) {
    char text[96];
    std::snprintf(text, sizeof text, "00:0%d  Please wait opponent to complete her look.", count);
    return text;
}

std::shared_ptr<eng::Label> contest_label(eng::Node* parent, const std::string& text, eng::Vec2 at) {
    auto label = createLabel(parent, text, kFont, at.x, at.y, 40, {255, 255, 255}, 1);
    label->enable_bold();
    return label;
}

// A score box at (x, 73 - mrYGap) on the room, hidden, with its label "00" at its centre.
std::shared_ptr<eng::Label> score_box(eng::Node& room, float x) {
    auto box = createSprite(&room, "CompareScoreBox.png", {x, 73 - mrYGap}, 5);
    box->set_visible(false);
    const eng::Size s = box->content_size();
    return contest_label(box.get(), "00", {s.width / 2, s.height / 2});
}

// The avatar picture at scale 0 on a character node, its name under it.
void add_avatar(eng::Node& character, const std::string& file, const std::string& name) {
    auto picture = createSprite(&character, file, kAvatarAt, 2);
    const eng::Size s = picture->content_size();
    contest_label(picture.get(), name, {s.width / 2, s.height + 10});
    picture->set_scale(0);
    picture->run_action(act::seq(act::delay(0.5), act::scale_to(0.5, 0.4f)));
}

}  // namespace

void ThemeRoom::CompareCharacter() {
    if (OpponentCharacterNode) {
        ENG_WARN("Contest", "%s: a contest has run in this room already", kind());
        return;
    }
    const auto player_layers = contest::CountedLayers(*CharacterNode);

    PlayerScoreLabel = score_box(*this, 181);
    OpponentScoreLabel = score_box(*this, 465);

    OpponentCharacterNode = eng::Layer::create();
    OpponentCharacterNode->set_position(200, 20);
    OpponentCharacterNode->set_scale(0.9f);
    add_child(OpponentCharacterNode, 1);
    CreateOpponentCharacter();
    const auto opponent_layers = contest::CountedLayers(*OpponentCharacterNode);

    CharacterNode->run_action(act::together(act::move_to(1.0, {-100, 20}), act::scale_to(1.0, 0.9f)));
    add_avatar(*CharacterNode, AvatarIconFile(PlayerAvtar), PlayerName);
    add_avatar(*OpponentCharacterNode, OpponentAvatarFile(getUDint("OpponentAvtar")),
               getUDstring("OpponentCharacterName"));

    auto countdown = createSprite(this, "CompareTimerBox.png", {460, 526}, 2);
    countdown->set_visible(false);
    const int count = static_cast<int>(eng::uniform_int(GameRandom().twister(), 3, 7));
    auto text = createLabel(countdown.get(), countdown_text(count), kFont, 142, 128, 40, {255, 255, 255}, 1);
    text->enable_bold();
    text->set_dimensions({250, 250});
    text->set_horizontal_alignment(eng::TextHAlign::center);

    ContestBackdrop->run_action(act::seq(act::delay(0.5), act::fade_in(0.5)));

    // The timeline. Each step captures what it needs; the box and its label live as long as
    // the room, which owns the chain's node.
    std::vector<eng::IntervalPtr> steps;
    steps.push_back(act::delay(0.5));
    steps.push_back(act::show());
    auto left = std::make_shared<int>(count);
    eng::Label* label = text.get();
    eng::Sprite* box = countdown.get();
    for (int step = 1; step <= count; ++step) {
        steps.push_back(act::delay(1.0));
        steps.push_back(act::call([this, left, label, box] {
            --*left;
            if (*left > 0) {
                label->set_text(countdown_text(*left));
                return;
            }
            box->set_visible(false);
            ViewOpponentCharacter();
        }));
    }
    steps.push_back(act::delay(1.0));
    steps.push_back(act::call([this, player_layers] {
        PlayerScoreLabel->parent()->set_visible(true);
        OpponentScoreLabel->parent()->set_visible(true);
        for (std::size_t k = 0; k < player_layers.size(); ++k)
            run_action(act::seq(act::delay(static_cast<double>(k) + 1.0),
                                act::call([this, layer = player_layers[k]] { CountPlayerResult(contest::kPlayerSide, layer); })));
    }));
    steps.push_back(act::delay(static_cast<double>(player_layers.size()) + 1.0));
    steps.push_back(act::call([this, opponent_layers] {
        for (std::size_t k = 0; k < opponent_layers.size(); ++k)
            run_action(act::seq(act::delay(static_cast<double>(k)), act::call([this, layer = opponent_layers[k]] {
                                    CountPlayerResult(contest::kOpponentSide, layer);
                                })));
    }));
    steps.push_back(act::delay(static_cast<double>(opponent_layers.size()) + 1.0));
    steps.push_back(act::call([this] { ViewWinnerCharacter(); }));
    countdown->run_action(act::sequence(std::move(steps)));

    HoldTouchOFF(2.0f);
}

void ThemeRoom::ViewOpponentCharacter() {
    PlaySound("CharacterAppearSfx.mp3", false);
    eng::Vec2 burst{0, 0};
    if (OpponentLowerBody) {
        const eng::Rect b = OpponentLowerBody->bounding_box();
        burst = {b.origin.x + b.size.width / 2, b.origin.y};
    }
    eng::Node* opponent = OpponentCharacterNode.get();
    AddParticle(opponent, "CharacterEntryPrtcl1.plist", burst, false, true, 10);
    opponent->run_action(act::seq(act::delay(1.0), act::call([opponent, burst] {
        AddParticle(opponent, "CharacterEntryPrtcl2.plist", burst, false, true, 10);
        opponent->run_action(act::fade_to(0.5, 255));
        for (const auto& child : opponent->children()) child->run_action(act::fade_to(0.5, 255));
    })));
}

void ThemeRoom::ViewWinnerCharacter() {
    PlayerScoreLabel->parent()->run_action(act::move_by(0.5, {-600, 0}));
    OpponentScoreLabel->parent()->run_action(act::move_by(0.5, {600, 0}));
    const int player = contest::ReadTotal(PlayerScoreLabel->text());
    const int opponent = contest::ReadTotal(OpponentScoreLabel->text());

    WinnerButton->set_visible(true);
    WinnerButton->set_scale(0);
    WinnerButton->run_action(act::seq(act::delay(0.5), act::scale_to(0.2, 1.0f)));
    AddParticle(this, "WinnerParticle.plist", WinnerButton->position(), false, true, WinnerButton->local_z() + 1);

    if (player > getUDint("UDHighScore")) setUDint("UDHighScore", player);
    HoldTouchOFF(1.0f);

    const bool won = player >= opponent;  // a tie goes to the player
    ENG_LOG("Contest", "%s: player %d, opponent %d: %s", kind(), player, opponent, won ? "win" : "loss");
    RoomBg->run_action(act::seq(act::delay(2.0), act::call([this, won] {
        if (won) {
            if (auto result = LevelComplete::create()) add_child(result, 100);
        } else if (auto result = LevelFail::create()) {
            add_child(result, 100);
        }
    })));

    eng::Node* front = won ? CharacterNode.get() : OpponentCharacterNode.get();
    eng::Node* back = won ? OpponentCharacterNode.get() : CharacterNode.get();
    const float dir = won ? 1.0f : -1.0f;
    front->run_action(act::together(act::scale_to(0.5, 1.02f), act::move_by(0.5, {150 * dir, 0})));
    back->run_action(act::together(act::scale_to(0.5, 0.8f), act::move_by(0.5, {70 * dir, 0})));
    front->set_local_z(back->local_z() + 1);
}
