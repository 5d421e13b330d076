#pragma once
// The avatar choice: twelve avatar buttons in a scrolling grid of three columns, each open from
// a fixed player level (locked ones show a lock and take no touches). The profile's avatar edit
// icon adds it to the profile at z 100; a tap on an open avatar chooses it at once, into
// PlayerAvtar and the store int "UDPlayerAvtar" together (the key launch loads, so the choice
// survives a restart); Done closes the screen 0.4 s after its tap.
#include <array>
#include <memory>

#include "game/shell/touch_lock.h"

namespace eng {
class Button;
class Label;
class ScrollView;
class Sprite;
enum class TouchPhase;
}  // namespace eng

// The level from which avatar i + 1 (i from 0 to 11) can be chosen; 0 outside the table.
[[nodiscard]] int getAvtarUnlockLevel(int i);
// The number "Next Avtar unlock at %d" shows: the first unlock level above `level`, or 1 once
// every avatar is open.
[[nodiscard]] int NextAvtarUnlockLevel(int level);

class AvtarScreen : public TouchLockLayer {
public:
    static constexpr int kAvtars = 12;
    static constexpr int kButtonTagBase = 100;  // an avatar button's action tag is 100 + index
    static constexpr double kCloseDelay = 0.4;

    [[nodiscard]] static std::shared_ptr<AvtarScreen> create() { return make<AvtarScreen>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "AvtarScreen"; }

    // The entrance: the backdrop fades in over 0.6 s while the panel, title, grid and Done pop
    // in at 0.2 s steps; "pop up open.mp3" plays. It takes no touch lock.
    void Start_Effect();
    // An avatar button's touch: chooses on the finished tap, while the screen runs no action,
    // for a button at full opacity.
    void PanelThumbPressed(eng::Button* sender, eng::TouchPhase phase);

    [[nodiscard]] eng::Button* AvtarButton(int index) const { return buttons_.at(static_cast<std::size_t>(index)).get(); }
    [[nodiscard]] eng::Sprite* AvtarFrame(int index) const { return frames_.at(static_cast<std::size_t>(index)).get(); }
    [[nodiscard]] eng::Label* NextUnlockLabel() const { return next_unlock_.get(); }
    [[nodiscard]] eng::Sprite* DoneButton() const { return done_.get(); }
    [[nodiscard]] eng::ScrollView* Grid() const { return grid_.get(); }

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    void buildGrid();
    void showFrame(int index);

    std::shared_ptr<eng::Sprite> backdrop_, panel_, title_, done_;
    std::shared_ptr<eng::ScrollView> grid_;
    std::shared_ptr<eng::Label> next_unlock_;
    std::array<std::shared_ptr<eng::Button>, kAvtars> buttons_;
    std::array<std::shared_ptr<eng::Sprite>, kAvtars> frames_;
};
