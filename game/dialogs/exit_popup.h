#pragma once
// The quit-match dialog. A top panel adds it to itself at z 100, from its level button or the
// back key, and finds it again by its name "ExitPopup" (the back key removes it while it is still
// fading in). Once its backdrop has faded in (0.8 s) it freezes the screen beneath it
// (PausingDialog). Yes leaves for the hub 0.4 s after the tap, abandoning the match: no result,
// no payout, and the screen is never resumed, since the switch replaces it. No resumes the
// screen and removes the dialog 0.4 s after the tap.
#include <memory>

#include "game/dialogs/dialog_pause.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class ExitPopup : public PausingDialog {
public:
    [[nodiscard]] static std::shared_ptr<ExitPopup> create() { return make<ExitPopup>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "ExitPopup"; }

    // Parts pop in at 0.2 s steps (No at 0.6 s, Yes at 0.8 s), the backdrop fades in over 0.8 s
    // and then the screen beneath is paused; "pop up open.mp3" plays.
    void Start_Effect();

    static constexpr double kFadeSeconds = 0.8;
    static constexpr double kStepDelay = 0.4;  // a tapped button acts this long after its tap
    static constexpr double kAfterStep = 3.0;  // the dialog stays busy this long after its step

    [[nodiscard]] eng::Sprite* YesButton() const { return yes_.get(); }
    [[nodiscard]] eng::Sprite* NoButton() const { return no_.get(); }

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    // The button's box holds the point: a button still at scale 0 has an empty box, one that is
    // popping in already counts.
    [[nodiscard]] bool hit(const eng::Sprite& button, eng::Vec2 location) const;
    void Yes();
    void No();

    std::shared_ptr<eng::Sprite> backdrop_, panel_, title_, yes_, no_;
    std::shared_ptr<eng::Label> message_;
};
