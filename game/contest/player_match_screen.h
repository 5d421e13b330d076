#pragma once
// Layers: engine < shell < progress < dialogs < contest < room, screens < scene_table, layer_openers.
//
// The match overlay the hub's play button adds at z 100: an avatar roulette draws the opponent's
// avatar and name, then a theme roulette draws the theme (RunningView) of the next contest.
// Start then adds the versus screen; a tap on another theme tile offers a theme change for a
// rewarded video (the theme-change confirmation calls ChangeTheme back).
//
// Timeline from creation, with c drawn from 17..25 at 0.2 s:
//   0.3 s + 0.1 k   avatar tick k = 0..c (the pool is walked in order, wrapping after 11)
//   0.1 c + 0.3 s   end of the avatar roulette: "OpponentAvtar", "OpponentCharacterName"
//   0.1 c + 2.3 s + 0.2 k   theme tick k = 0..c (tiles 1, 2, 3, 4, 5, 1, ...)
//   0.3 c + 2.8 s   end of the theme roulette: RunningView set, Start enabled
// Both results are taken from c (pool[c mod 11], theme c mod 5 + 1), not from the tick that ran
// last, so what is stored is what the roulette shows even when the end shares a frame with the
// last tick. The chain that ends both roulettes runs on the screen, so the screen takes no taps
// until the end; accepting a tap locks it until the overlay it opens is in.
#include <memory>
#include <vector>

#include "game/dialogs/theme_change_confirmation.h"
#include "game/shell/touch_lock.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class PlayerMatchScreen : public TouchLockLayer, public ThemeChangeOpener {
public:
    [[nodiscard]] static std::shared_ptr<PlayerMatchScreen> create() { return make<PlayerMatchScreen>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "PlayerMatchScreen"; }

    void VSAction();
    void RamdomizeVSIcon();
    void RamdomizeCountry();
    // After a rewarded theme change: view is a RunningView value 1..5; anything else is refused.
    void ChangeTheme(int view) override;

    static constexpr int kThemes = 5;

    // For tests and scripts.
    [[nodiscard]] int RouletteCount() const { return count_; }
    [[nodiscard]] int SelectedTheme() const { return selected_theme_; }
    [[nodiscard]] const std::vector<int>& AvatarPool() const { return pool_; }
    [[nodiscard]] eng::Sprite* StartButton() const { return start_.get(); }
    [[nodiscard]] eng::Sprite* ThemeTile(int view) const;
    [[nodiscard]] eng::Sprite* OpponentAvatar() const { return opponent_avatar_.get(); }
    [[nodiscard]] eng::Label* OpponentNameLabel() const { return opponent_name_.get(); }

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    void buildLayout();
    void EndAvatarRoulette();
    void EndThemeRoulette();
    void MoveFrameTo(int view);
    void Flash(eng::Sprite* on, int picture_theme_or_avatar, bool avatar);
    void OpenThemeChange(int view);

    std::shared_ptr<eng::Sprite> panel_, player_avatar_, opponent_avatar_, start_, frame_;
    std::shared_ptr<eng::Label> opponent_name_;
    std::vector<std::shared_ptr<eng::Sprite>> vs_icons_, tiles_, change_labels_;
    std::vector<int> pool_;
    int position_ = 0;        // pool index of the next avatar tick
    int selected_theme_ = 0;  // RunningView value under the frame; 0 before the first theme tick
    int count_ = 0;           // c, drawn in VSAction
};
