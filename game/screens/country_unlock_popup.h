#pragma once
// The country reward: the hub's arrival decisions add it at z 100 when "NewCountryUnlock" is set
// (the win result sets it when the player reaches a new country). It shows the new country's
// flag, flies five diamonds from the flag to the counter and credits the country's arrival
// diamonds (LevelWiseArrivalDiamonds of RunningCountry) when they land, 1.75 s after it opens;
// Done closes it 0.4 s after its tap. It swallows every touch and takes none before 1.3 s.
//
// Paid exactly once: the reward is owed while "NewCountryUnlock" is set, and the credit clears
// the flag right after it is made. A popup that goes before its flight lands (Done just after
// the lock, the hub's back key, a scene switch) pays then, as it leaves; a popup opened while no
// reward is owed pays nothing.
#include <memory>

#include "game/shell/touch_lock.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class CountryUnlockPopup : public TouchLockLayer {
public:
    [[nodiscard]] static std::shared_ptr<CountryUnlockPopup> create() { return make<CountryUnlockPopup>(); }
    bool init() override;
    void on_exit() override;
    [[nodiscard]] const char* kind() const override { return "CountryUnlockPopup"; }

    // The entrance, the touch lock until 1.3 s, and the payment at the end of the 1 s fade.
    void Start_Effect();

    static constexpr const char* kDueKey = "NewCountryUnlock";
    static constexpr double kFadeSeconds = 1.0;
    static constexpr float kLockSeconds = 1.3f;
    static constexpr double kCloseDelay = 0.4;
    static constexpr eng::Vec2 kCounterTarget{375, 968};

    [[nodiscard]] eng::Sprite* Flag() const { return flag_.get(); }
    [[nodiscard]] eng::Sprite* DoneButton() const { return done_.get(); }

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    void Pay();
    // Credits the reward while it is owed, then clears the flag; nothing once it is clear.
    static void Credit(bool with_sound);

    std::shared_ptr<eng::Sprite> backdrop_, panel_, title_, flag_, done_;
    std::shared_ptr<eng::Label> greeting_, message_;
};
