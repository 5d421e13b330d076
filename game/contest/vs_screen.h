#pragma once
// The 2.5 s versus splash between the match screen and the contest room: the background halves
// slide in, the two avatars meet in the centre and part to their corners with their names, the
// VS sign pops up with a burst of fire, and at 2.5 s the scene switches to the room of
// RunningView (allowed to pass through the loading scene and its interstitial). It has no
// buttons and swallows every touch.
#include <memory>

#include "game/shell/touch_lock.h"

namespace eng {
class Sprite;
}

class VSScreen : public TouchLockLayer {
public:
    [[nodiscard]] static std::shared_ptr<VSScreen> create() { return make<VSScreen>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "VSScreen"; }

    static constexpr float kSwitchDelay = 2.5f;
    void ChangeView();

    [[nodiscard]] eng::Sprite* PlayerAvatar() const { return player_.get(); }
    [[nodiscard]] eng::Sprite* OpponentAvatar() const { return opponent_.get(); }

private:
    std::shared_ptr<eng::Sprite> first_half_, second_half_, vs_sign_, player_, opponent_;
};
