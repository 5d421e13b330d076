#pragma once
// The item unlock screen: the overlay a theme room adds over its bottom panel when the player
// tries on an item not owned yet. It offers the item for its diamond price ("Use Forever") or
// for the day against a rewarded video ("OneDayVideo"); a tap outside its panel closes it and
// leaves the item tried on, not owned. It lets every touch through to the room beneath and
// reaches the room only through its parent.
//
// Paths, each ending with the screen removing itself:
// - purchase: 0.3 s after a diamond tap, with enough diamonds the price is debited and the item
//   stored as bought at once; five diamonds fly down (0.75 s), then the room is updated (preview
//   back to full opacity, cost badge hidden, the category counted as applied). Too few
//   diamonds: the 250-diamond offer opens on the room's top panel.
// - video: a video tap asks for "OneDayVideo"; the reward is polled every frame from the
//   screen's creation on (a reward left over from earlier pays at once). When it is seen the key
//   is stored false, the item is stored as video-unlocked for today at once, and the room is
//   updated 0.3 s later.
// Once a purchase has started the screen takes no further tap and polls no reward (a reward
// then stays stored for the next screen), so one item is never paid twice. The price paid is
// the one given to setPriceValue.
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "engine/core/types.h"
#include "game/room/room_touch_lock.h"

namespace eng {
class Label;
class Sprite;
struct Touch;
}  // namespace eng
class ThemeRoom;

class UnlockScreen : public eng::Layer {
public:
    static constexpr int kTag = 428862;  // the room's child tag while a screen is open
    static constexpr int kRoomZ = 9;
    static constexpr const char* kRewardKey = "OneDayVideo";

    [[nodiscard]] static std::shared_ptr<UnlockScreen> create() { return make<UnlockScreen>(); }
    // A scene holding one screen; nothing opens it so.
    [[nodiscard]] static std::shared_ptr<eng::Scene> createScene();
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "UnlockScreen"; }

    // The item and its price: the caption "This item costs %d diamonds." and the price label.
    void setPriceValue(int category, int item, int price);

    // The screen's own touch lock: it takes a tap only while it runs no action of its own.
    void DisableTouch();
    void EnableTouch();
    void HoldTouchOFF(float t);
    // The parent room's HoldTouchOFF(t); nothing when the parent is not a theme room.
    void HoldParentTouch(float t);
    // Shows the item as owned in the room: preview back to 255 without its bubble, the cost
    // badge of the item's thumb hidden, the category marked applied in ViewItemApply; with
    // byVideo the video unlock is stored too. Stores the ownership (a repeat is harmless).
    void UnlockPanelItem(bool byVideo);

    virtual bool onTouchesBegan(const eng::Touch& touch);
    virtual void onTouchesMoved(const eng::Touch& touch);
    virtual void onTouchesEnded(const eng::Touch& touch);
    virtual void onTouchesCancelled(const eng::Touch& touch);
    void onKeyReleased(int key);  // heard and ignored
    // The reward poll.
    void update(float dt) override;

    [[nodiscard]] int Category() const { return category_; }
    [[nodiscard]] int Item() const { return item_; }
    [[nodiscard]] int Price() const { return price_; }
    [[nodiscard]] bool PurchaseStarted() const { return purchase_started_; }
    [[nodiscard]] eng::Sprite* Panel() const { return panel_.get(); }
    [[nodiscard]] eng::Sprite* DiamondButton() const { return diamond_button_.get(); }
    [[nodiscard]] eng::Sprite* VideoButton() const { return video_button_.get(); }
    [[nodiscard]] eng::Label* PriceLabel() const { return price_label_.get(); }
    [[nodiscard]] eng::Label* Caption() const { return caption_.get(); }

    static constexpr double kPurchaseDelay = 0.3;
    static constexpr double kVideoCloseDelay = 0.3;
    static constexpr eng::Vec2 kCounterTarget{375, 968};

private:
    void setTouchRegister();
    void Purchase();
    // Runs the closing sequence: after `delay`, UnlockPanelItem(byVideo) and removal.
    void CloseAfter(double delay, bool byVideo);
    [[nodiscard]] ThemeRoom* Room() const;

    eng::Vec2 touch_point_;
    std::shared_ptr<eng::Sprite> panel_, diamond_button_, diamond_icon_, video_button_;
    std::shared_ptr<eng::Label> caption_, price_label_, forever_label_, video_label_;
    int category_ = -1;
    int item_ = -1;
    int price_ = 0;
    bool purchase_started_ = false;
    bool closing_ = false;
    RoomTouchLock touch_lock_{"UnlockScreen.EnableTouch"};
};
