#pragma once
// The popup that trades a rewarded video ("ChangeTheme") for a change of theme. The match
// screen and the in-room theme chooser add it to themselves at z 100 and call changeicon with
// the theme wanted; once the reward is seen the popup stores the key false, calls its parent's
// ChangeTheme (the parent implements ThemeChangeOpener) and removes itself. It shows complete at once, swallows touches and hears the back
// key without acting on it (the key still reaches the screen's other listeners).
//
// The poll runs from the first video request until a reward is seen. Every further tap on the
// video button asks the host for another video (that is how a video that failed to load is
// tried again); the first reward reported ends the popup, and one reported after it has gone
// stays stored for the next request. Close works in every state and leaves the key alone.
#include <memory>

#include "game/shell/touch_lock.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

// What the confirmation asks of the screen it was added to once the reward is seen: the change
// of theme. The match screen and the in-room theme chooser implement it; on any other parent
// the reward changes no theme (logged).
class ThemeChangeOpener {
public:
    virtual void ChangeTheme(int view) = 0;

protected:
    ~ThemeChangeOpener() = default;
};

class ThemeChangeConfirmation : public TouchLockLayer {
public:
    [[nodiscard]] static std::shared_ptr<ThemeChangeConfirmation> create() {
        return make<ThemeChangeConfirmation>();
    }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "ThemeChangeConfirmation"; }

    // The theme wanted (a RunningView value) and its picture.
    void changeicon(int view);
    // The reward poll, scheduled by the video request.
    void update(float dt) override;

    static constexpr const char* kRewardKey = "ChangeTheme";
    static constexpr double kStepDelay = 0.3;

    [[nodiscard]] int TargetTheme() const { return target_; }
    [[nodiscard]] bool Waiting() const { return waiting_; }
    [[nodiscard]] eng::Sprite* VideoButton() const { return video_.get(); }
    [[nodiscard]] eng::Sprite* CloseButton() const { return close_.get(); }
    [[nodiscard]] eng::Sprite* ThemePicture() const { return picture_.get(); }

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    void RequestVideo();

    std::shared_ptr<eng::Sprite> backdrop_, panel_, title_, picture_, video_, close_;
    std::shared_ptr<eng::Label> message_;
    int target_ = 0;
    bool waiting_ = false;
};
