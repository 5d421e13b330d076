#pragma once
// The level-up popup: shows the level before the win, stamps the new level over it and removes
// itself 3.2 s after it was built. The win result adds it to itself at z 100 once it has raised
// WhichLevel. It has no buttons; while it is there it swallows every touch, so nothing beneath
// it (the win result's COLLECT included) can be tapped.
#include <memory>

#include "game/shell/touch_lock.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class LevelUp : public TouchLockLayer {
public:
    [[nodiscard]] static std::shared_ptr<LevelUp> create() { return make<LevelUp>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "LevelUp"; }

    // Backdrop fades in over 1.2 s and the badge pops in; the new level stamps on at 1.0 s, the
    // old one goes at 1.2 s; the popup removes itself at 3.2 s.
    void Start_Effect();

    static constexpr double kLifetime = 3.2;

    [[nodiscard]] eng::Label* OldLevelLabel() const { return old_level_.get(); }
    [[nodiscard]] eng::Label* NewLevelLabel() const { return new_level_.get(); }

private:
    std::shared_ptr<eng::Label> makeLevelLabel(int level);

    std::shared_ptr<eng::Sprite> backdrop_, badge_;
    std::shared_ptr<eng::Label> old_level_, new_level_;
};
