#pragma once
// Layers: engine < shell < progress < dialogs < contest < room, screens < scene_table, layer_openers.
//
// The hub: the scene between matches (scene target 25). It shows the running country, the
// player's avatar, the diamond balance and the level, and leads to every other screen: the
// match (play), the country map (country icon), the profile (profile picture), the diamond
// offer (diamond panel), the settings, the model chooser, the daily tasks and, from level 13,
// the spin wheel. Each screen is a child layer at z 100, owned by the hub.
//
// Timeline from creation: built and locked (TouchMethod(2)); at 1 s, in this order and in one
// frame, the ad load request, the entrance (EntryAction) and the arrival decisions; at 2 s taps
// are live. The back key leaves for the title screen at once, whatever the lock, a walkthrough
// or an open popup; only a dialog that has paused the hub holds it back.
//
// A tapped button pulses and acts 0.2 s later from a delay run on the button itself, so the
// button cannot pass its tap test again before it acts while the other buttons stay live.
//
// Arrival decisions (1 s after creation, the first that applies): "NewCountryUnlock" opens the
// country reward; "ModelCTR" >= 3 with the model chooser never opened starts the Model
// walkthrough; "SpinCTR" >= 5 at level 13 or more starts the Spin walkthrough; "Startfirst"
// false opens the daily tasks (and stores it true). A walkthrough dims everything but its
// button, which alone then takes taps; tapping it finishes the walkthrough for good
// ("walkThrough_of_item_%d_finished"). A counter is zeroed only when its walkthrough starts.
//
// The country shown is RunningCountry, read once at creation; one outside 1..11 (which launch
// never lets through) is logged and shown as country 1, so no name or picture lookup leaves
// the eleven countries.
#include <memory>

#include "game/shell/touch_lock.h"

namespace eng {
class ClippingNode;
class ColorLayer;
class Label;
class Sprite;
}  // namespace eng

class StartScreen : public TouchLockLayer {
public:
    // A new scene holding a new hub layer; the scene switcher builds it for target 25.
    [[nodiscard]] static std::shared_ptr<eng::Scene> createScene();
    [[nodiscard]] static std::shared_ptr<StartScreen> create() { return make<StartScreen>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "StartScreen"; }

    static constexpr int kLayerZ = 100;
    static constexpr double kButtonDelay = 0.2;
    static constexpr float kUnlockAfter = 2.0f;
    static constexpr int kSpinLevel = 13;
    static constexpr int kModelWalkThrough = 1;
    static constexpr int kSpinWalkThrough = 2;

    // The entrance: icon panel, flag, the name letter by letter, then the play button.
    void EntryAction();
    // The diamond label follows the stored balance.
    void update(float dt) override;

    // ---- arrival decisions and walkthroughs ----
    void ArrivalDecisions();
    // Starts walkthrough 1 (Model) or 2 (Spin); any other id does nothing more than clear the
    // focus. The second argument is unused.
    void showWalkThrough(int id, int unused, float delay);
    // Ends the running walkthrough and stores it finished; with none running it changes nothing.
    void hideWalkThrough();
    // The hand at `position`, pulsing `count` times (-1: without end) after `delay`.
    void ShowHandTapHint(eng::Vec2 position, int count, float delay);
    void HideHandHint();
    // No walkthrough runs, or `node` is its focused button.
    [[nodiscard]] bool isWTTouch(const eng::Node* node) const;
    [[nodiscard]] int ActiveWalkThrough() const { return walkthrough_; }

    // Parts, for tests and scripts.
    [[nodiscard]] eng::Sprite* CountryIcon() const { return country_icon_.get(); }
    [[nodiscard]] eng::Sprite* IconPanel() const { return icon_panel_.get(); }
    [[nodiscard]] eng::Sprite* CountryFlag() const { return country_flag_.get(); }
    [[nodiscard]] eng::Label* CountryNameLabel() const { return country_name_.get(); }
    [[nodiscard]] eng::Sprite* ProfilePicture() const { return profile_.get(); }
    [[nodiscard]] eng::Sprite* DiamondPanel() const { return diamond_panel_.get(); }
    [[nodiscard]] eng::Label* DiamondLabel() const { return diamond_label_.get(); }
    [[nodiscard]] eng::Label* LevelLabel() const { return level_label_.get(); }
    [[nodiscard]] eng::Sprite* SettingButton() const { return setting_.get(); }
    [[nodiscard]] eng::Sprite* ModelButton() const { return model_.get(); }
    [[nodiscard]] eng::Sprite* DailyTaskButton() const { return daily_task_.get(); }
    [[nodiscard]] eng::Sprite* SpinButton() const { return spin_.get(); }
    [[nodiscard]] eng::Sprite* PlayButton() const { return play_.get(); }
    [[nodiscard]] eng::Node* FocusNode() const { return focus_.get(); }
    [[nodiscard]] eng::ColorLayer* DimLayer() const { return dim_.get(); }
    [[nodiscard]] eng::Sprite* Hand() const { return hand_.get(); }

protected:
    void onTouchEnded(eng::Vec2 location) override;
    // Back to the title screen at once (its listener is paused while a dialog pauses the hub).
    void onBackKey() override;

private:
    void buildLayout();
    void buildLight();
    void buildWalkThrough();
    void askForReviewOnce();
    // Pulses the button (with or without its pulse) and adds `open`'s layer 0.2 s later.
    void press(eng::Sprite* button, bool pulse, std::shared_ptr<eng::Node> (*open)());
    void ParkWalkThrough();

    int country_ = 1;  // RunningCountry, bounded to the eleven countries
    std::shared_ptr<eng::Sprite> country_icon_, icon_panel_, country_flag_, profile_, diamond_panel_;
    std::shared_ptr<eng::Sprite> setting_, model_, daily_task_, spin_, play_;
    std::shared_ptr<eng::Label> country_name_, diamond_label_, level_label_;
    int shown_diamonds_ = 0;

    // Walkthrough: the active id (0 none), its focused button, the focus node with its rings,
    // the clipping node with the dim layer, and the hand.
    int walkthrough_ = 0;
    eng::Sprite* focused_ = nullptr;  // one of this hub's own buttons, which live as long as it
    std::shared_ptr<eng::Node> focus_;
    std::shared_ptr<eng::Sprite> focus_picture_, hand_;
    std::shared_ptr<eng::ClippingNode> clip_;
    std::shared_ptr<eng::ColorLayer> dim_;
};
