#pragma once
// The notice that a level-locked category has just opened: the category's side-panel icon in a
// thumb frame under "Congratulations" and "Apply new item for stunning looks!", closed by one
// tap on its button. The room adds it at z 100 on entry (ThemeRoom::ShowNewCategoryNotice) and
// gives it the icon with ItemChange.
//
// It swallows every touch while it is up, so neither the room nor its panels and top panel hear
// one. The button takes a tap only once its pop-in has ended (about 1.2 s after the popup is
// shown) and not while its tap pulse runs; the tap closes the popup 0.4 s later, and the
// popup's own closing delay blocks a second close. The back key is not heard.
#include <memory>
#include <string>

#include "game/shell/touch_lock.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class ItemUnlockPopup : public TouchLockLayer {
public:
    [[nodiscard]] static std::shared_ptr<ItemUnlockPopup> create() { return make<ItemUnlockPopup>(); }
    [[nodiscard]] static std::shared_ptr<eng::Scene> createScene() { return SceneWith<ItemUnlockPopup>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "ItemUnlockPopup"; }

    // The icon's picture.
    void ItemChange(const std::string& file);
    // The entrance: the backdrop fades in over 1 s, the parts pop in one after another.
    void Start_Effect();

    static constexpr double kCloseDelay = 0.4;

    [[nodiscard]] eng::Sprite* Icon() const { return icon_.get(); }
    [[nodiscard]] eng::Sprite* Button() const { return button_.get(); }

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    std::shared_ptr<eng::Sprite> backdrop_, panel_, title_picture_, frame_, icon_, button_;
    std::shared_ptr<eng::Label> title_, text_;
};
