/*
 * Shows two volume sliders and two buttons, and keeps three places in step: the global volumes,
 * the audio player and the store. init builds the parts, opens the touch listener and starts the
 * entrance, which ends by pausing the game. A slider change goes straight through its handler,
 * while a button tap locks the dialog and runs its step after a delay. Both button steps end in
 * Close, which resumes the game and removes the dialog.
 */
#include "game/dialogs/setting_popup.h"

#include "engine/core/actions.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/label.h"
#include "engine/services/audio_player.h"
#include "engine/widgets/slider.h"
#include "game/shell/demo_class.h"
#include "game/shell/game_services.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

// A slider's percent as a volume: the integer divided in double precision, kept as a float.
float volume_of(int percent) { return static_cast<float>(percent / 100.0); }

}  // namespace

int SettingPopup::SliderStart(float volume) { return static_cast<int>(volume * 100.0f); }

bool SettingPopup::init() {
    if (!PausingDialog::init()) return false;

    backdrop_ = createSprite(this, "Transparent.png", {320, 568}, 1);
    panel_ = createSprite(this, "Setting_Popup.png", {320, 568}, 1);
    const eng::Size panel = panel_->content_size();
    auto glow = createSprite(panel_.get(), "Setting_PopupLight1.png", {panel.width / 2, panel.height / 2}, 1);
    glow->run_action(act::repeat_forever(act::animate({"Setting_PopupLight1.png", "Setting_PopupLight2.png"}, 0.5)));
    title_ = createSprite(panel_.get(), "Setting_Text.png", {297, 555}, 1);
    // The callback is attached after makeSlider has set the starting percent, so opening the
    // dialog does not write the truncated value back to the store.
    sound_ = makeSlider({300, 348}, SoundVolume, "Sound");
    sound_->set_event_callback([this](eng::Slider* s, eng::SliderEvent e) {
        if (e == eng::SliderEvent::percent_changed) onSoundChanged(s->percent());
    });
    music_ = makeSlider({301, 241}, MusicVolume, "Music");
    music_->set_event_callback([this](eng::Slider* s, eng::SliderEvent e) {
        if (e == eng::SliderEvent::percent_changed) onMusicChanged(s->percent());
    });
    rate_ = createSprite(panel_.get(), "Setting_RateUs.png", {298, 131}, 1);
    close_ = createSprite(panel_.get(), "Popup_Close.png", {565, 515}, 1);

    ListenTouches(true, "");
    Start_Effect();
    set_name("SettingPopup");
    return true;
}

std::shared_ptr<eng::Slider> SettingPopup::makeSlider(eng::Vec2 position, float volume, const char* caption) {
    auto slider = eng::Slider::create("Setting_ProgressBack.png", "Setting_ProgressBtn.png", "Setting_Progress.png");
    slider->set_maximum(100);
    slider->set_percent(SliderStart(volume));
    slider->set_position(position);
    panel_->add_child(slider, 1);
    const eng::Size size = slider->content_size();
    // The caption is a child of the slider, centred 20 units above its top edge, so it pops in
    // together with it.
    if (auto label = createLabel(slider.get(), caption, "Alfredo_Heavy.ttf", size.width / 2, size.height + 20, 30,
                                 {255, 255, 255}, 1))
        label->enable_bold();
    return slider;
}

void SettingPopup::Start_Effect() {
    PopInParts(backdrop_.get(), kFadeSeconds,
               {{panel_.get(), 0.0f},
                {title_.get(), 0.2f},
                {sound_.get(), 0.4f},
                {music_.get(), 0.6f},
                {rate_.get(), 0.8f},
                {close_.get(), 1.2f}},
               [this] { PauseGame(); });
}

// Percent 53 becomes 0.53 in the global, the player and the store alike. The global has to change
// too, since the next dialog takes its slider start from it.
void SettingPopup::onSoundChanged(int percent) {
    SoundVolume = volume_of(percent);
    GameAudio().set_effects_volume(SoundVolume);
    setUDfloat("SoundVolume", SoundVolume);
}

void SettingPopup::onMusicChanged(int percent) {
    MusicVolume = volume_of(percent);
    GameAudio().set_music_volume(MusicVolume);
    setUDfloat("MusicVolume", MusicVolume);
    ENG_LOG("SettingPopup", "MusicVolume===%f", static_cast<double>(MusicVolume));
}

void SettingPopup::onTouchEnded(eng::Vec2 location) {
    // While a tapped button's step is pending or its lock is still held, further taps are dropped,
    // so a step cannot be queued twice.
    if (IsTouchLocked()) return;
    if (IsTapped(close_.get(), this, location))
        pressButton(close_.get(), &SettingPopup::Close);
    else if (IsTapped(rate_.get(), this, location))
        pressButton(rate_.get(), &SettingPopup::Rate);
}

void SettingPopup::pressButton(eng::Sprite* button, void (SettingPopup::*step)()) {
    TapEffect(button, true);
    Disable_Touch();
    // The sequence runs on the dialog itself, since a running action of the layer counts as its
    // touch lock. The closing delay does no work of its own; it stretches the lock to 3.4 s after
    // the tap, unless the step removes the dialog first.
    run_action(act::seq(act::delay(kStepDelay), act::call([this, step] { (this->*step)(); }), act::delay(kAfterStep)));
}

// The game is resumed while the dialog is still attached to its parent, and only then does the
// dialog leave.
void SettingPopup::Close() {
    ResumeGame();
    remove_from_parent();
}

void SettingPopup::Rate() {
    demoClass::RateGame();
    Close();
}
