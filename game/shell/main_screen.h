#pragma once
// The title screen: the title art with its entrance, Play (to the hub, never through an
// interstitial), Settings, the privacy-policy link, and the back key's native quit dialog. It
// keeps the banner hidden while it shows, asks the host once per process for an in-app update,
// and stores "Startfirst" false for the hub.
//
// Timeline from creation: the layer runs its start-up delays for 2 s (0.1 s banner hide, 1 s
// update request, 2 s ad load), so taps and the back key do nothing before 2 s; the entrance
// runs from 1 s, and Play arrives at its place at 2 s.
#include <memory>

#include "game/shell/native_alert.h"
#include "game/shell/touch_lock.h"

namespace eng {
class Sprite;
}

class MainScreen : public TouchLockLayer {
public:
    [[nodiscard]] static std::shared_ptr<eng::Scene> createScene();
    [[nodiscard]] static std::shared_ptr<MainScreen> create() { return make<MainScreen>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "MainScreen"; }

    // The privacy page: the secure address on the build's privacy host, never taken from data.
    [[nodiscard]] static const char* PrivacyPolicyUrl();

    // The entrance, 1 s after creation.
    void EntryEffect();
    // The quit dialog's answer: the confirming "Exit" ends the engine; anything else does nothing.
    void onNativeAlertDidDissmissed(int tag, NativeAlert::ButtonType button);

    // Hides the banner on every frame until Play is tapped (a native alert's answer shows it).
    void update(float dt) override;

    // Parts that the entrance moves and the taps test.
    [[nodiscard]] eng::Sprite* Door() const { return door_.get(); }
    [[nodiscard]] eng::Sprite* SecondCharacter() const { return character2_.get(); }
    [[nodiscard]] eng::Sprite* Title() const { return title_.get(); }
    [[nodiscard]] eng::Sprite* SettingsButton() const { return settings_.get(); }
    [[nodiscard]] eng::Sprite* PrivacyButton() const { return privacy_.get(); }
    [[nodiscard]] eng::Sprite* PlayButton() const { return play_.get(); }

    static constexpr int kQuitAlertTag = 100;

protected:
    void onTouchEnded(eng::Vec2 location) override;
    void onBackKey() override;

private:
    void buildArt();
    void requestUpdateOnce();

    std::shared_ptr<eng::Sprite> door_, character2_, title_, settings_, privacy_, play_;
};
