#pragma once
// The chest room: nine closed chests, each hiding 5 to 20 diamonds, opened with keys. The win
// result adds it to the room at z 100 when the key credit brings the player to three keys.
//
// Keys. The room has three key slots and spends at most three stored keys: its count starts at
// min("UDKey", 3), and each opened chest spends one of them from the store; any surplus stays
// stored for the next time. Out of keys, while closed chests remain, a rewarded video gives
// three more keys for this room only; those it does not spend are gone when the room closes.
// A stored key is spent once: when another chest room has spent the stored
// keys this one counted, a tap finds none and the room runs out of keys instead of opening a
// chest. "No Thanks" shows 3.2 s after the keys run out, and also once all nine
// chests are open, so a player who holds keys with nothing left to open can always leave.
//
// Owed rewards. A chest's diamonds are owed from the tap that opens it (kept in the store in the
// same group as the key spent) and credited when their flight lands; a room torn down before
// that (a scene switch) credits them as it leaves, and a launch after a kill pays them.
#include <array>
#include <memory>

#include "game/shell/touch_lock.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class ChestRoom : public TouchLockLayer {
public:
    [[nodiscard]] static std::shared_ptr<ChestRoom> create() { return make<ChestRoom>(); }
    ~ChestRoom() override;
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "ChestRoom"; }
    void on_exit() override;
    void update(float dt) override;

    static constexpr int kChests = 9;
    static constexpr int kKeySlots = 3;
    static constexpr const char* kVideoKey = "ChestAgain";
    static constexpr eng::Vec2 kDiamondTarget{375, 968};

    [[nodiscard]] int KeyCount() const { return key_count_; }
    [[nodiscard]] int Reward(int chest) const { return rewards_[chest]; }
    [[nodiscard]] eng::Sprite* Box(int chest) const { return boxes_[chest].get(); }
    [[nodiscard]] eng::Sprite* ChestGift(int chest) const { return gifts_[chest].get(); }
    [[nodiscard]] eng::Sprite* KeySprite(int slot) const { return keys_[slot].get(); }
    [[nodiscard]] eng::Sprite* VideoButton() const { return video_.get(); }
    [[nodiscard]] eng::Label* NoThanksLabel() const { return no_thanks_.get(); }
    [[nodiscard]] eng::Label* TapToOpenLabel() const { return tap_to_open_.get(); }
    [[nodiscard]] bool Opened(int chest) const;
    [[nodiscard]] int OpenedCount() const;

protected:
    void onTouchEnded(eng::Vec2 location) override;

private:
    void buildLayout();
    void OpenChest(int chest);
    // The keys are out (or every chest is open): the key row goes, the video button comes
    // while closed chests remain, and "No Thanks" 3.2 s later. `flying_key`: the slot of the
    // key flying to a chest, which hides itself (-1: none).
    void ShowOutOfKeys(int flying_key);
    void PayOut(int chest);
    void GrantKeys();
    void Close();
    void showKeys(bool shown);
    void SettleOwed(const char* why);

    std::shared_ptr<eng::Sprite> popup_, video_;
    std::shared_ptr<eng::Label> tap_to_open_, no_thanks_;
    std::array<std::shared_ptr<eng::Sprite>, kChests> boxes_, gifts_, reward_sprites_;
    std::array<int, kChests> rewards_{};
    std::array<std::shared_ptr<eng::Sprite>, kKeySlots> key_backs_, keys_;
    int key_count_ = 0;
    bool keys_from_video_ = false;  // the keys in hand are the video's, not stored ones
    int owed_diamonds_ = 0;
    bool polling_ = false;
    bool settled_ = false;
};
