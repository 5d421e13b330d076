#pragma once
// The settings dialog: sound and music sliders, the store rating page, close. Its opener (the
// title screen, the hub, the in-room top panel) adds it to itself at z 100. A slider change
// takes effect at once and is stored at once. Once its backdrop has faded in (1.2 s) the dialog
// freezes the screen beneath it (PausingDialog) until it closes.
#include <memory>

#include "game/dialogs/dialog_pause.h"

namespace eng {
class Slider;
class Sprite;
}  // namespace eng

class SettingPopup : public PausingDialog {
public:
    [[nodiscard]] static std::shared_ptr<SettingPopup> create() { return make<SettingPopup>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "SettingPopup"; }

    // The entrance: parts pop in at 0.2 s steps, the backdrop fades in over 1.2 s and then the
    // screen beneath is paused; "pop up open.mp3" plays.
    void Start_Effect();

    // A slider's start value: the volume times 100 in single precision, truncated (a volume
    // stored from 53 reopens at 52).
    [[nodiscard]] static int SliderStart(float volume);

    static constexpr double kFadeSeconds = 1.2;
    static constexpr double kStepDelay = 0.4;   // a tapped button acts this long after its tap
    static constexpr double kAfterStep = 3.0;   // the lock is held this long after the step

    [[nodiscard]] eng::Slider* SoundSlider() const { return sound_.get(); }
    [[nodiscard]] eng::Slider* MusicSlider() const { return music_.get(); }
    [[nodiscard]] eng::Sprite* RateButton() const { return rate_.get(); }
    [[nodiscard]] eng::Sprite* CloseButton() const { return close_.get(); }

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    std::shared_ptr<eng::Slider> makeSlider(eng::Vec2 position, float volume, const char* caption);
    void onSoundChanged(int percent);
    void onMusicChanged(int percent);
    // Tap effect, lock, and `step` 0.4 s later, then the lock is held 3 s more.
    void pressButton(eng::Sprite* button, void (SettingPopup::*step)());
    void Close();
    void Rate();

    std::shared_ptr<eng::Sprite> backdrop_, panel_, title_, rate_, close_;
    std::shared_ptr<eng::Slider> sound_, music_;
};
