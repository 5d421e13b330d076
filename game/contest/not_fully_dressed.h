#pragma once
// The notice a theme room's top panel opens (z 100 on the panel) when "Submit look" finds the
// theme's main garment missing. The panel has hidden its submit button, label and back button.
// Once the backdrop has faded in (0.6 s) the dialog freezes the room beneath it
// (PausingDialog). Done, 0.4 s after its tap, resumes the room, shows the panel's three
// submit-card parts again and removes the dialog, so the submit card is as it was.
#include <memory>

#include "game/dialogs/dialog_pause.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class NotFullyDressed : public PausingDialog {
public:
    [[nodiscard]] static std::shared_ptr<NotFullyDressed> create() { return make<NotFullyDressed>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "NotFullyDressed"; }

    // Panel, title, message and Done pop in at 0.2 s steps; the backdrop fades in over 0.6 s
    // and then the room is paused; "pop up open.mp3" plays.
    void Start_Effect();

    static constexpr double kFadeSeconds = 0.6;
    static constexpr double kStepDelay = 0.4;
    static constexpr double kAfterStep = 3.0;

    [[nodiscard]] eng::Sprite* DoneButton() const { return done_.get(); }

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    void Close();

    std::shared_ptr<eng::Sprite> backdrop_, panel_, title_, done_;
    std::shared_ptr<eng::Label> message_;
};
