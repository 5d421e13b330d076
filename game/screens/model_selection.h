#pragma once
// The model chooser: the hub's Model button adds it to the hub at z 100. A thumb tap picks
// one of the five models at once (WhichModel, which the rooms draw the player and the opponent
// with); the save button closes the layer 0.4 s after its tap. The choice lasts for the rest
// of the process: "WhichModel" is written to the store but launch never reads it back.
// Opening the chooser at all stores "IsModelOpenOnce", which ends the hub's Model walkthrough.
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

class ModelSelection : public TouchLockLayer {
public:
    static constexpr int kModels = 5;
    static constexpr int kThumbTagBase = 100;  // a thumb's action tag is 100 + index
    static constexpr double kCloseDelay = 0.4;

    [[nodiscard]] static std::shared_ptr<ModelSelection> create() { return make<ModelSelection>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "ModelSelection"; }

    // A thumb's touch: acts on the finished tap only, while the layer runs no action, for a
    // thumb at full opacity.
    void PanelThumbPressed(eng::Button* sender, eng::TouchPhase phase);

    [[nodiscard]] eng::Button* Thumb(int index) const { return thumbs_.at(static_cast<std::size_t>(index)).get(); }
    [[nodiscard]] eng::Sprite* Tick(int index) const { return ticks_.at(static_cast<std::size_t>(index)).get(); }
    [[nodiscard]] eng::Sprite* Body() const { return body_.get(); }
    [[nodiscard]] eng::Sprite* Face() const { return face_.get(); }
    [[nodiscard]] eng::Sprite* SaveButton() const { return save_.get(); }

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    void buildThumbs();
    void showTick(int index);
    void showModel();  // the previews of WhichModel
    void entrance();

    std::shared_ptr<eng::Sprite> background_, body_, face_, panel_, save_;
    std::shared_ptr<eng::Label> title_, model_title_;
    std::shared_ptr<eng::ScrollView> strip_;
    std::array<std::shared_ptr<eng::Button>, kModels> thumbs_;
    std::array<std::shared_ptr<eng::Sprite>, kModels> ticks_;
};
