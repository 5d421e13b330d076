#pragma once
// The lucky wheel, added to the hub at z 100. One free spin a day (a day is the day of the
// month, "LastDate"), a further free spin owed after a "+1 spin" landing ("setfreespin"), and
// otherwise a spin for a rewarded video ("rewardAdSpin", which the wheel sets itself right after
// asking, so a video tap always ends in one spin). A spin turns the wheel for 10 s and pays by
// its landing angle: diamonds (credited at once, then flown to the counter), a further free
// spin, or nothing. "No Thanks" closes it.
//
// The payout is a keyed timer on the wheel, not part of the dialog's touch lock, so nothing
// that unlocks the dialog can cancel it; the landing angle is fixed when the spin starts. The
// start is one store group: the spin spent ("setfreespin" taken, or "rewardAdSpin" in the
// same group by the video's poll) and what the landing pays owed (OweReward; a "+1 spin"
// landing stores its free spin at once). The landing credits what is owed; a dialog torn down
// while a spin turns (the back key's scene switch, a removal) pays it then, once, and a launch
// after a kill pays it.
#include <memory>

#include "game/shell/touch_lock.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class SpinPopup : public TouchLockLayer {
public:
    [[nodiscard]] static std::shared_ptr<SpinPopup> create() { return make<SpinPopup>(); }
    ~SpinPopup() override;
    bool init() override;
    void on_exit() override;
    [[nodiscard]] const char* kind() const override { return "SpinPopup"; }
    void update(float dt) override;

    void Start_Effect();
    void checkFreeSpin();
    void getSpinReward();

    enum class Payout { nothing, diamonds, extra_spin };
    struct Reward {
        Payout payout = Payout::nothing;
        int diamonds = 0;
    };
    // What a landing value b (0..359) pays.
    [[nodiscard]] static Reward RewardFor(int landing);

    static constexpr double kSpinSeconds = 10.0;
    static constexpr int kSegments = 8;
    static constexpr float kSegmentStep = 45.6f;

    [[nodiscard]] eng::Sprite* SpinButton() const { return spin_.get(); }
    [[nodiscard]] eng::Sprite* VideoButton() const { return video_.get(); }
    [[nodiscard]] eng::Label* NoThanks() const { return no_thanks_.get(); }
    [[nodiscard]] eng::Sprite* Wheel() const { return wheel_.get(); }
    [[nodiscard]] int SpinAngle() const { return spin_angle_; }
    [[nodiscard]] bool Spinning() const { return spinning_; }

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    void buildWheel();
    void Spin();
    // Pays the landing value; shows the button that offers the next spin when `on_screen`.
    void Pay(int landing, bool on_screen);

    std::shared_ptr<eng::Sprite> backdrop_, panel_, header_, wheel_, spin_, video_;
    std::shared_ptr<eng::Label> no_thanks_;
    int spin_angle_ = 0;
    float landing_rotation_ = 0;  // the wheel's rotation once the running spin ends
    bool spinning_ = false;       // a spin has started and not been paid
    bool free_spin_ = false;      // the spin about to start is the free one (not a video's)
};
