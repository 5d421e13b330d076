#pragma once
// The win result. At creation it moves the player on (the level and country step, the
// level-wise diamonds, daily tasks, statistics), then plays its timeline: the win text, a cup
// that flies into the country bar, the bar filling to this win's percent, a gift that opens,
// the level-up popup (4.7 s to 7.9 s) and two boxes, 100 diamonds and a key. COLLECT shows at
// 7.2 s, but the level-up popup above it swallows touches until it leaves at 7.9 s: the
// button answers from then on. When the key lands and the player holds three keys or more, the
// chest room opens on the room, above this layer.
#include <memory>

#include "game/dialogs/contest_result.h"

namespace eng {
class ProgressTimer;
}

class LevelComplete : public ContestResult {
public:
    LevelComplete();
    [[nodiscard]] static std::shared_ptr<LevelComplete> create() { return make<LevelComplete>(); }

    void CompleteAction() override;

    // The bar's fill of this win (0..100), and where it started (the stored percent).
    [[nodiscard]] float Percent() const { return percent_; }
    [[nodiscard]] eng::ProgressTimer* ProgressBarTimer() const { return timer_.get(); }
    [[nodiscard]] eng::Sprite* Cup() const { return cup_.get(); }

    static constexpr double kLevelUpAt = 4.7;
    static constexpr int kChestRoomKeys = 3;

protected:
    void buildExtras() override;
    void onResultTextGone() override;
    void onKeyCredited() override;

private:
    std::shared_ptr<eng::Sprite> cup_, bar_;
    std::shared_ptr<eng::ProgressTimer> timer_;
    eng::Vec2 cup_target_;  // the bar's small cup, with the bar in its place
    float percent_ = 0.0f;
};
