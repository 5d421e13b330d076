#pragma once
// The diamond offer: free diamonds for a rewarded video ("DiamonsShop"). Its opener adds it at
// z 100 and calls ChangePopup at once: 0 OutOfDiamonds (250, the item unlock screen), any other
// value FreeDiamonds (400, the hub and the in-room top panel). It swallows touches and never
// pauses the screen beneath.
//
// Watch asks for the video 0.4 s after the tap and polls the reward key every frame from then
// on. While it waits, another tap on watch asks the host for another video (a video that
// failed to load is tried again that way); the first reward seen pays, and one reported after
// the offer has gone stays stored for the next request. When the reward is seen the key is stored false, five diamonds fly to the counter, the amount is credited when
// they land (0.75 s) and the offer goes one flight later. A watched video is paid exactly once
// even when the offer is torn down during the flight (removed, or its scene replaced): leaving
// the scene pays what is still owed.
#include <memory>

#include "game/shell/touch_lock.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

enum DiamondEarnMode : int { OutOfDiamonds = 0, FreeDiamonds = 1 };

class DiamondEarnPopup : public TouchLockLayer {
public:
    [[nodiscard]] static std::shared_ptr<DiamondEarnPopup> create() { return make<DiamondEarnPopup>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "DiamondEarnPopup"; }

    // The amount and the offer text; FreeDiamonds also shows "Free_Title.png".
    void ChangePopup(int mode);
    // Panel, title and watch button pop in at 0.2 s steps, "No Thanks" only at 2.9 s, while the
    // backdrop fades in over 2.9 s; "pop up open.mp3" plays.
    void Start_Effect();
    // The reward poll, scheduled by the video request.
    void update(float dt) override;
    void on_exit() override;

    static constexpr const char* kRewardKey = "DiamonsShop";
    static constexpr double kStepDelay = 0.4;
    static constexpr double kAfterStep = 3.0;
    static constexpr eng::Vec2 kCounterTarget{375, 968};

    [[nodiscard]] int Amount() const { return amount_; }
    [[nodiscard]] bool Waiting() const { return waiting_; }
    [[nodiscard]] eng::Sprite* VideoButton() const { return video_.get(); }
    [[nodiscard]] eng::Label* NoThanks() const { return no_thanks_.get(); }
    [[nodiscard]] eng::Sprite* Title() const { return title_.get(); }
    [[nodiscard]] eng::Label* OfferText() const { return text_.get(); }

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    void setOfferText(const char* format);
    void RequestVideo();
    void Pay();
    // Credits what the seen reward still owes; nothing after the first call.
    void Credit(bool with_sound);

    std::shared_ptr<eng::Sprite> backdrop_, panel_, title_, icon_, video_;
    std::shared_ptr<eng::Label> text_, no_thanks_;
    int amount_ = 0;
    int owed_ = 0;  // the amount of a seen reward not yet credited
    bool waiting_ = false;
};
