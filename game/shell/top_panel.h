#pragma once
// The in-room top panel: settings, the level button (quit match), the diamond counter with its
// shop plus (the diamond offer), the level indicator, the level-change button (theme chooser),
// three key slots, and the back button, "Submit look" button and label that the submit card
// brings in. Each theme room adds one at z 100 and keeps it in its process-wide pointer; the win
// result, the loss result and the spin wheel add one each and reduce it to a bare diamond
// counter (setDiamondPanel). It pins its parts to the screen edges with mrXMaxGap and mrYMaxGap
// and inherits the scale of the scene root it sits on.
//
// Every frame it shows the stored diamond balance (the label is set only when the balance
// changed) and min("UDKey", 3) keys; a key shows only while its slot does (setKeyPanel).
//
// Touches pass through to the room below; a tap acts only while the panel runs no action and
// the part is visible and runs no action. Settings, level and back lock the panel for 0.2 s and
// act at its end; "Submit look" does too, and tests the main garment: pass starts the room's
// contest, fail opens the not-fully-dressed dialog, which shows the three submit-card parts
// again when it closes. The diamond panel (while the plus shows) and the level-change button act
// at once, without a lock. The back key, locked or not, removes the panel's quit-match dialog
// when it has one and adds one otherwise; once that dialog has paused the panel the key no
// longer reaches it.
#include <array>
#include <memory>

#include "game/shell/touch_lock.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

// What a top panel asks of the theme room it sits in; the rooms implement it. On any other
// parent (a bare counter) the panel finds none and its back and submit steps do nothing.
class SubmitCardRoom {
public:
    virtual void hideSubmitCard() = 0;
    // Starts the contest of a look that passed the main-garment test.
    virtual void CompareCharacter() = 0;

protected:
    ~SubmitCardRoom() = default;
};

// What the notice of a look without its main garment (opened on the panel by "Submit look")
// asks of its parent when it closes: the submit-card parts shown again. The top panel
// implements it; the notice lives above the shell, so it answers through this and never
// through the panel's class.
class SubmitPartsPanel {
public:
    virtual void ShowSubmitParts(bool shown) = 0;

protected:
    ~SubmitPartsPanel() = default;
};

class TopPanel : public TouchLockLayer, public SubmitPartsPanel {
public:
    [[nodiscard]] static std::shared_ptr<TopPanel> create() { return make<TopPanel>(); }
    // A scene holding one panel; nothing opens the panel on a scene of its own.
    [[nodiscard]] static std::shared_ptr<eng::Scene> createScene();
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "TopPanel"; }
    void update(float dt) override;

    // Bare-counter mode: every button out of sight, the diamond panel at the top right.
    void setDiamondPanel();
    // Shows the three key slots; their keys follow the key balance.
    void setKeyPanel();
    // Hides the shop plus, so that the diamond panel opens no offer.
    void DisableShopBtn();
    // The running theme's main garment is applied (the dress row of ViewItemApply, by
    // RunningView): Indian Choli or Dress, casual Shirt and Pent, glam Top, beach and western
    // Dress; never for any other RunningView.
    [[nodiscard]] static bool IsClothApply();

    static constexpr float kStepDelay = 0.2f;
    static constexpr int kKeySlots = 3;

    [[nodiscard]] eng::Sprite* SettingButton() const { return setting_.get(); }
    [[nodiscard]] eng::Sprite* BackButton() const { return back_.get(); }
    [[nodiscard]] eng::Sprite* LevelButton() const { return level_.get(); }
    [[nodiscard]] eng::Sprite* SubmitButton() const { return submit_.get(); }
    [[nodiscard]] eng::Label* SubmitLabel() const { return submit_label_.get(); }
    [[nodiscard]] eng::Sprite* DiamondPanel() const { return diamond_panel_.get(); }
    [[nodiscard]] eng::Sprite* DiamondIcon() const { return diamond_icon_.get(); }
    [[nodiscard]] eng::Sprite* ShopPlus() const { return shop_plus_.get(); }
    [[nodiscard]] eng::Label* DiamondCounter() const { return counter_.get(); }
    [[nodiscard]] eng::Sprite* LevelIndicator() const { return level_indicator_.get(); }
    [[nodiscard]] eng::Label* LevelLabel() const { return level_label_.get(); }
    [[nodiscard]] eng::Sprite* LevelChangeButton() const { return level_change_.get(); }
    [[nodiscard]] eng::Sprite* KeySlot(int i) const;
    [[nodiscard]] eng::Sprite* Key(int i) const;
    // Shows (or hides) the submit button, its label and the back button together.
    void ShowSubmitParts(bool shown) override;

protected:
    void onTouchEnded(eng::Vec2 location) override;
    void onBackKey() override;

private:
    void buildLayout();
    // Visible, and IsTapped in the panel's space.
    [[nodiscard]] bool hit(const eng::Node* part, eng::Vec2 location) const;
    // Tap effect with sound, the panel locked, and `step` at the end of the 0.2 s lock.
    void pressLocked(eng::Sprite* button, void (TopPanel::*step)());
    void OpenSettings();
    void OpenQuitMatch();
    void BackToDressing();
    void OpenDiamondOffer();
    void SubmitLook();
    void OpenThemeChooser();
    [[nodiscard]] SubmitCardRoom* room() const;

    std::shared_ptr<eng::Sprite> setting_, back_, level_, submit_, diamond_panel_, diamond_icon_, shop_plus_,
        level_indicator_, level_change_;
    std::shared_ptr<eng::Label> submit_label_, counter_, level_label_;
    std::array<std::shared_ptr<eng::Sprite>, kKeySlots> key_slots_, keys_;
    int shown_diamonds_ = 0;
    bool submit_passed_ = false;  // the result of the last "Submit look" test, for its 0.2 s step
};
