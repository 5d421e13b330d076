#pragma once
// What the win result (LevelComplete) and the loss result (LevelFail) share: a layer the room's
// contest adds at z 100 that shows the result, pays a reward box (or two) with COLLECT, offers
// 500 diamonds for a rewarded video, and closes with "No Thanks" or after the video's flight,
// handing over to the room's after-result buttons.
//
// Owed credits. Nothing is owed before COLLECT: a result left before it (the quit-match
// dialog's Yes) pays nothing. COLLECT claims the boxes: they are owed from its tap, in the store
// (OweReward), and each is credited when its flight lands; whatever is still owed when the layer
// leaves the scene by any path is credited then, once, and a process killed in between has it
// paid at the next launch. The creation step (the win's progression, the counts) is one store
// group, and so is the video's reward with the taking of its flag.
//
// Taps act only while the layer runs no action: the credit delays after COLLECT are actions of
// the layer and so hold its touch lock, like Disable_Touch.
#include <memory>
#include <string>
#include <vector>

#include "game/shell/currency.h"
#include "game/shell/touch_lock.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class TopPanel;

struct ResultRecord {
    const char* kind;          // the class name
    const char* log_prefix;    // touch log lines start with it
    const char* text_picture;  // "You win" / "You lose"
    int amount;                // diamonds of the box
    bool pays_key;             // a second box with one key
    double gift_start;         // the gift starts to scale in
    double no_thanks_delay;    // after COLLECT
    const char* handoff_key;   // set true as the layer hands over to the room
    Reward pays_as;            // what the boxes' credits are, to a balance watcher
};

class ContestResult : public TouchLockLayer {
public:
    explicit ContestResult(const ResultRecord& record) : record_(record) {}
    ~ContestResult() override;
    bool init() override;
    [[nodiscard]] const char* kind() const override { return record_.kind; }
    void on_exit() override;
    void update(float dt) override;

    // The result's own step at creation (the win's progression and daily tasks, the loss's
    // daily tasks) and its timeline.
    virtual void CompleteAction();
    // Ends the result: the hand-off flag, the room's after-result buttons, the layer removed.
    void CallLevel();

    static constexpr const char* kVideoKey = "Complete500Video";
    static constexpr int kVideoDiamonds = 500;
    static constexpr eng::Vec2 kDiamondTarget{527, 968};
    static constexpr eng::Vec2 kKeyTarget{58, 972};

    [[nodiscard]] TopPanel* Panel() const { return panel_.get(); }
    [[nodiscard]] eng::Sprite* CollectButton() const { return collect_.get(); }
    [[nodiscard]] eng::Sprite* VideoButton() const { return video_.get(); }
    [[nodiscard]] eng::Label* NoThanksLabel() const { return no_thanks_.get(); }
    [[nodiscard]] eng::Sprite* Gift() const { return gift_.get(); }
    [[nodiscard]] const std::vector<std::shared_ptr<eng::Sprite>>& RewardBoxes() const { return boxes_; }
    [[nodiscard]] int OwedDiamonds() const { return owed_diamonds_; }
    [[nodiscard]] int OwedKeys() const { return owed_keys_; }
    [[nodiscard]] Reward Source() const { return record_.pays_as; }

protected:
    void onTouchEnded(eng::Vec2 location) override;
    // The win puts its cup and progress bar here; called after the shared nodes are built.
    virtual void buildExtras() {}
    // The result text has scaled out (the win opens the level-up popup).
    virtual void onResultTextGone() {}
    // The key box's credit has landed (the win may open the chest room).
    virtual void onKeyCredited() {}

    const ResultRecord& record_;

private:
    void buildLayout();
    std::shared_ptr<eng::Sprite> makeBox(eng::Vec2 place, const char* content, int amount);
    std::shared_ptr<eng::Sprite> makeWideButton(const char* caption, float size, eng::Vec2 caption_at);
    void GiftBurst();
    void GiftComeOut();
    void Collect();
    void WatchVideo();
    void GrantVideo();
    // Credits whatever is still owed; safe to call any number of times.
    void SettleOwed(const char* why);

    std::shared_ptr<TopPanel> panel_;
    std::shared_ptr<eng::Sprite> backdrop_, text_, gift_, collect_, video_;
    std::shared_ptr<eng::Label> no_thanks_;
    std::vector<std::shared_ptr<eng::Sprite>> boxes_;  // diamonds first, then the key
    int owed_diamonds_ = 0;
    int owed_keys_ = 0;
    bool polling_ = false;
    bool closing_ = false;
};
