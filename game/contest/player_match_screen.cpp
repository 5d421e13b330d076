/*
 * Runs the match-up as a timed chain. init() lays out the panel, and 0.2 s later VSAction() draws
 * one number, count_, that sets both the length and the outcome of the two roulettes.
 * EndAvatarRoulette() stores the opponent and schedules the theme roulette; EndThemeRoulette()
 * fixes the theme and enables the start button. After that a tap on start opens the versus screen,
 * while a tap on an unselected tile asks to change the theme. The selected theme is held in
 * selected_theme_, the frame's position and the tile tags, which MoveFrameTo() updates together.
 */
#include "game/contest/player_match_screen.h"

#include <array>

#include "engine/core/actions.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "engine/services/random.h"
#include "game/contest/avatar_name.h"
#include "game/contest/vs_screen.h"
#include "game/dialogs/theme_change_confirmation.h"
#include "game/shell/game_services.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr int kAvatars = 12;
constexpr double kAvatarTick = 0.1;
constexpr double kThemeTick = 0.2;
constexpr double kThemeRouletteWait = 2.0;  // from the end of the avatar roulette to the first theme tick
constexpr double kButtonDelay = 0.2;
constexpr eng::Vec2 kRise{0, 170};

// Tile i stands for the theme of RunningView value i + 1.
constexpr std::array<eng::Vec2, PlayerMatchScreen::kThemes> kTilePositions = {
    {{276, 797}, {584, 797}, {276, 630}, {584, 630}, {434, 458}}};

constexpr int kSelectedTag = 1;
constexpr int kUnselectedTag = -1;

// The C library's uniform source, as the roulettes' draws are made: the engine's C-style source.
int DrawRaw() { return GameRandom().crand().next(); }

}  // namespace

bool PlayerMatchScreen::init() {
    if (!TouchLockLayer::init()) return false;
    buildLayout();
    schedule_once([this](float) { VSAction(); }, 0.2f, "PlayerMatchScreen.VSAction");
    PlaySound("pop up open.mp3", false);
    ListenTouches(true, "PlayerMatchScreen - ");
    return true;
}

void PlayerMatchScreen::buildLayout() {
    createSprite(this, "Transparent.png", {320, 568}, 1);
    panel_ = createSprite(this, "MatchPopup.png", {320, 531}, 1);
    eng::Node* panel = panel_.get();
    createSprite(panel, "MatchPopupTxt.png", {426, 1225}, 1);

    // The contest shows the one stored avatar and name of the player.
    const int player = getUDint("UDPlayerAvtar");
    player_avatar_ = createSprite(panel, AvatarIconFile(player), {249, 883}, 1);
    AddAvatarName(player_avatar_.get(), getUDstring("UDPlayerName"));
    // Shows the player's own picture until the first roulette tick swaps the texture. Its name
    // label is created empty and hidden, and EndAvatarRoulette() fills it in.
    opponent_avatar_ = createSprite(panel, AvatarIconFile(player), {604, 883}, 1);
    opponent_name_ = AddAvatarName(opponent_avatar_.get(), "");
    opponent_name_->set_visible(false);

    for (int i = 1; i <= 3; ++i) {
        auto icon = createSprite(panel, StoreKey("MatchPopupVS%d.png", i), {426, 865}, 1);
        icon->run_action(act::repeat_forever(act::seq(act::scale_to(1.0, 0.8f), act::scale_to(1.0, 1.0f))));
        // All three icons pulse, but only 2 and 3 turn, in opposite directions, one revolution
        // every 5 s.
        if (i > 1) icon->run_action(act::repeat_forever(act::rotate_by(5.0, i == 2 ? 360.0f : -360.0f)));
        vs_icons_.push_back(icon);
    }

    start_ = createSprite(panel, "MatchPopupStart.png", {426, 278}, 1);
    start_->set_color({128, 128, 128});
    // 254 looks opaque but marks the button as disabled: onTouchEnded() accepts start only at
    // exactly 255, which EndThemeRoulette() sets. Any other change to this opacity also decides
    // whether the button works.
    start_->set_opacity(254);

    // tiles_ and change_labels_ are filled in step, so index i in either belongs to theme i + 1.
    // Each label is a child of its tile and so stays hidden until the tile is shown.
    for (int i = 0; i < kThemes; ++i) {
        auto tile = createSprite(panel, StoreKey("MatchPopupVieww%d.png", i + 1), kTilePositions[i], 1);
        tile->set_visible(false);
        tile->set_tag(kUnselectedTag);
        const eng::Size s = tile->content_size();
        auto change = createSprite(tile.get(), "MatchChangeLbl.png", {s.width / 2, s.height / 2}, 1);
        change->set_visible(false);
        tiles_.push_back(tile);
        change_labels_.push_back(change);
    }
    frame_ = createSprite(panel, "MatchPopupViewSelected.png", kTilePositions[0], 1);
    frame_->set_visible(false);
}

eng::Sprite* PlayerMatchScreen::ThemeTile(int view) const {
    // Views count from 1: ThemeTile(1) is tiles_[0], and 0 or kThemes + 1 gives null.
    return view >= 1 && view <= kThemes ? tiles_[view - 1].get() : nullptr;
}

void PlayerMatchScreen::VSAction() {
    // 17 to 25 for a non-negative draw. Both results are later taken from this number by modulo.
    count_ = DrawRaw() % 9 + 17;
    pool_.clear();
    for (int a = 1; a <= kAvatars; ++a)
        if (a != PlayerAvtar) pool_.push_back(a);
    // PlayerAvtar is bounded at launch; were it not, the pool would hold all twelve and the walk
    // below stays inside it all the same.
    schedule([this](float) { RamdomizeVSIcon(); }, static_cast<float>(kAvatarTick),
             static_cast<std::uint32_t>(count_ + 1), static_cast<float>(kAvatarTick), "PlayerMatchScreen.VSIcon");
    // These delays must stay in step with the two schedules. With count_ = 20 the avatars end
    // after 0.1 * 20 + 0.1 = 2.1 s, and the themes 0.2 * 20 + 2.0 + 0.5 = 6.5 s later; the extra
    // 0.5 s puts the end after the last theme tick.
    run_action(act::seq(act::delay(kAvatarTick * count_ + kAvatarTick), act::call([this] { EndAvatarRoulette(); }),
                        act::delay(kThemeTick * count_ + kThemeRouletteWait + 0.5),
                        act::call([this] { EndThemeRoulette(); })));
}

void PlayerMatchScreen::RamdomizeVSIcon() {
    PlaySound("FlipSfx.mp3", false);
    // position_ may equal the pool size after the previous tick, so it wraps here, before it is
    // used as an index.
    if (position_ >= static_cast<int>(pool_.size())) position_ = 0;
    opponent_avatar_->set_texture(AvatarIconFile(pool_[position_]));
    ++position_;
}

void PlayerMatchScreen::EndAvatarRoulette() {
    // Taken from count_, not from where the walk stopped, so a late or lost tick cannot change the
    // opponent. With PlayerAvtar 3 the pool is 1, 2, 4 .. 12; count_ = 20 gives index 20 % 11 = 9,
    // avatar 11.
    const int opponent = pool_[count_ % pool_.size()];
    opponent_avatar_->set_texture(AvatarIconFile(opponent));
    setUDint("OpponentAvtar", opponent);

    for (eng::Node* n : {static_cast<eng::Node*>(player_avatar_.get()), static_cast<eng::Node*>(opponent_avatar_.get())})
        n->run_action(act::seq(act::delay(1.0), act::move_by(1.0, kRise)));
    // The 1 s wait and 1 s rise add up to kThemeRouletteWait, so the avatars and icons have
    // finished moving when the first theme tick shows the tiles. Change the three times together.
    for (auto& icon : vs_icons_) icon->run_action(act::seq(act::delay(1.0), act::move_by(1.0, kRise)));

    // The empty check also keeps the modulo from dividing by zero; an empty list leaves the
    // opponent with an empty name.
    OpponentName = OpponentNameList.empty() ? std::string()
                                            : OpponentNameList[DrawRaw() % OpponentNameList.size()];
    opponent_name_->set_text(OpponentName);
    opponent_name_->set_visible(true);
    setUDstring("OpponentCharacterName", OpponentName);

    Flash(opponent_avatar_.get(), opponent, true);
    PlaySound("SelectedSfx.mp3", false);
    schedule([this](float) { RamdomizeCountry(); }, static_cast<float>(kThemeTick),
             static_cast<std::uint32_t>(count_ + 1), static_cast<float>(kThemeRouletteWait),
             "PlayerMatchScreen.Theme");
}

void PlayerMatchScreen::RamdomizeCountry() {
    PlaySound("FlipSfx.mp3", false);
    for (auto& tile : tiles_) {
        tile->set_visible(true);
        tile->set_tag(kUnselectedTag);
    }
    frame_->set_visible(true);
    // selected_theme_ counts from 1, so it is also the zero-based index of the next tile: 2 leads
    // to view 3, and 5 wraps to 0 and leads to view 1.
    int k = selected_theme_;
    if (k > kThemes - 1) k = 0;
    MoveFrameTo(k + 1);
}

// Sets the new tile's tag but does not clear the old one, so callers clear it first. view must be
// 1..kThemes, as it is used as an index unchecked.
void PlayerMatchScreen::MoveFrameTo(int view) {
    selected_theme_ = view;
    frame_->set_position(kTilePositions[view - 1]);
    tiles_[view - 1]->set_tag(kSelectedTag);
}

void PlayerMatchScreen::EndThemeRoulette() {
    PlaySound("SelectedSfx.mp3", false);
    for (auto& tile : tiles_) tile->set_tag(kUnselectedTag);
    // count_ decides the theme whichever tile the last tick reached: 17 % 5 + 1 = 3, 20 % 5 + 1 =
    // 1.
    MoveFrameTo(count_ % kThemes + 1);
    // Roulette ticks move only the frame and selected_theme_; RunningView is written here and in
    // ChangeTheme(), once a theme is really chosen.
    RunningView = selected_theme_;
    start_->set_color({255, 255, 255});
    start_->set_opacity(255);
    for (int i = 0; i < kThemes; ++i) change_labels_[i]->set_visible(i + 1 != selected_theme_);
    Flash(tiles_[selected_theme_ - 1].get(), selected_theme_, false);
}

// Lays a second copy of the picture over the sprite, growing and fading for 1 s. number has to
// name the picture the sprite already shows, or the flash will not match it.
void PlayerMatchScreen::Flash(eng::Sprite* on, int number, bool avatar) {
    const eng::Size s = on->content_size();
    auto flash = createSprite(on, avatar ? AvatarIconFile(number) : StoreKey("MatchPopupVieww%d.png", number),
                              {s.width / 2, s.height / 2}, 1);
    flash->set_color({255, 255, 255});
    flash->run_action(act::together(act::scale_to(1.0, avatar ? 2.0f : 1.3f), act::fade_out(1.0)));
}

void PlayerMatchScreen::ChangeTheme(int view) {
    if (view < 1 || view > kThemes) {
        ENG_WARN("PlayerMatchScreen", "ChangeTheme(%d): not a theme; nothing changed", view);
        return;
    }
    // The old tile is released before MoveFrameTo() overwrites selected_theme_. Choosing the
    // current theme again also works: its tag and label are reset here and then set back below.
    if (selected_theme_ >= 1) {
        tiles_[selected_theme_ - 1]->set_tag(kUnselectedTag);
        change_labels_[selected_theme_ - 1]->set_visible(true);
    }
    RunningView = view;
    MoveFrameTo(view);
    change_labels_[view - 1]->set_visible(false);
    PlaySound("SelectedSfx.mp3", false);
    Flash(tiles_[view - 1].get(), view, false);
}

void PlayerMatchScreen::onTouchEnded(eng::Vec2 location) {
    if (IsTouchLocked()) return;
    eng::Node* panel = panel_.get();
    // Start and the tiles are children of the panel, so the touch goes through world space into
    // the panel's coordinates before any hit test.
    const eng::Vec2 in_panel = panel->to_node_space(to_world_space(location));
    if (IsTapped(start_.get(), panel, in_panel) && start_->opacity() == 255) {
        TapEffect(start_.get(), true);
        // Locked until the versus screen is in, so no tile can open a second overlay meanwhile.
        Disable_Touch();
        start_->run_action(act::seq(act::delay(kButtonDelay), act::call([this] {
                                        if (auto vs = VSScreen::create()) add_child(vs, 100);
                                        Enable_Touch();
                                    })));
        return;
    }
    for (int i = 0; i < kThemes; ++i) {
        eng::Sprite* tile = tiles_[i].get();
        // Tiles not yet shown and the one already selected do not react.
        if (!tile->visible() || tile->tag() == kSelectedTag || !IsTapped(tile, panel, in_panel)) continue;
        TapEffect(tile, true);
        Disable_Touch();
        tile->run_action(act::seq(act::delay(kButtonDelay), act::call([this, view = i + 1] { OpenThemeChange(view); })));
        return;
    }
}

void PlayerMatchScreen::OpenThemeChange(int view) {
    if (auto confirm = ThemeChangeConfirmation::create()) {
        add_child(confirm, 100);
        confirm->changeicon(view);
    }
    // Outside the if, so the lock taken in onTouchEnded() is released even when no dialog could be
    // created.
    Enable_Touch();
}

