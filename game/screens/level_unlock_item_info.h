#pragma once
// What a country of the map holds: the country map adds it to itself at z 100 when a building
// other than the first is tapped and calls ShowItemUnlockPopup with the building's 0-based
// index i (1..10). The panel names country i + 1 with the diamonds paid on arriving there, and
// shows the rows of country i's level-wise unlock table (the rewards met on the way there). It
// fills the shared table for country i to build itself and then fills it again for
// RunningCountry, so the win result still pays the running country's rows. Any tap closes it.
#include <memory>

#include "game/shell/touch_lock.h"

namespace eng {
class Sprite;
}

class LevelUnlockItemInfo : public TouchLockLayer {
public:
    static constexpr float kOpenLock = 0.3f;
    static constexpr int kFirstBuilding = 1, kLastBuilding = 10;

    [[nodiscard]] static std::shared_ptr<LevelUnlockItemInfo> create() { return make<LevelUnlockItemInfo>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "LevelUnlockItemInfo"; }

    // Builds the panel for building i and grows it in (0.2 s, back-in); taps wait 0.3 s. An
    // index outside 1..10 has no country to show: logged, and the popup removes itself.
    void ShowItemUnlockPopup(int i);
    // Shrinks the panel out (0.2 s, back-out), then removes the popup.
    void HideItemUnlockPopup();

    // The full-screen layer carrying the panel, scaled in and out about the screen's centre.
    [[nodiscard]] eng::Node* Holder() const { return holder_.get(); }
    [[nodiscard]] eng::Sprite* Panel() const { return panel_.get(); }

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    void addRows(const std::vector<std::string>& pictures);

    std::shared_ptr<eng::Layer> holder_;
    std::shared_ptr<eng::Sprite> panel_;
};
