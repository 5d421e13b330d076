#pragma once
// The in-room theme chooser, opened by the top panel's level-change button (z 100 on the
// panel). Five theme buttons, the running theme's marked and inert, the others with a change
// badge from 1.5 s; another theme opens the theme-change confirmation for it, whose rewarded
// video ends in ChangeTheme. It swallows touches and never pauses the room.
//
// The chooser keeps the chosen theme itself and switches to that theme's room 1 s after
// ChangeTheme; RunningView is left to the new room, which sets it when it is built, so the old
// room never runs under another theme's RunningView.
#include <array>
#include <memory>

#include "game/dialogs/theme_change_confirmation.h"
#include "game/shell/touch_lock.h"

namespace eng {
class Sprite;
}

class LevelChangePopup : public TouchLockLayer, public ThemeChangeOpener {
public:
    [[nodiscard]] static std::shared_ptr<LevelChangePopup> create() { return make<LevelChangePopup>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "LevelChangePopup"; }

    // Panel at once, title at 0.2 s, buttons from 0.6 s at 0.2 s steps, close at 1.6 s; the
    // backdrop fades in over 1.6 s; "pop up open.mp3" plays.
    void Start_Effect();
    // After the confirmation's reward: marks `view` (1..5), plays "SelectedSfx.mp3", locks the
    // chooser and 1 s later switches to that theme's room. Any other view is refused.
    void ChangeTheme(int view) override;

    static constexpr int kThemes = 5;
    static constexpr int kRunningTag = 1;
    static constexpr int kOtherTag = -1;

    // The theme the chooser marks: RunningView when it opened, the chosen one after ChangeTheme.
    [[nodiscard]] int MarkedTheme() const { return marked_; }
    // Button i (0..4) shows theme i + 1.
    [[nodiscard]] eng::Sprite* ThemeButton(int i) const;
    [[nodiscard]] eng::Sprite* Badge(int i) const;
    [[nodiscard]] eng::Sprite* SelectedMarker() const { return marker_.get(); }
    [[nodiscard]] eng::Sprite* CloseButton() const { return close_.get(); }

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    void buildLayout();
    void setUpMarks();
    void OpenConfirmation(int view);

    std::shared_ptr<eng::Sprite> backdrop_, panel_, title_, marker_, close_;
    std::array<std::shared_ptr<eng::Sprite>, kThemes> buttons_, badges_;
    int marked_ = 0;  // 0: RunningView was no theme when the chooser opened
};
