#pragma once
// The theme room: the scene in which the player dresses the model for one contest. One
// mechanism for all five themes, run on the theme's ThemeRecord (theme_table.h); the five room
// classes (rooms.h) only bind a record and a class name, since other screens find the running
// room by testing its class.
//
// Set-up (init), in this order: the ads request 1 s after entry (not in rooms whose record
// says no), RunningView, the background (number drawn from the engine's shared twister), the
// makeup, dress, preview, winner and after-result buttons, the contest backdrop, the character
// node with one sprite per layer of the stack, all transparent with tag 0, the entrance lock
// (locked until 2.0 s), the entrance at 0.5 s, the side panels and item strips, every
// ViewItemApply flag cleared, the scale of a scene root, and the listeners on the next frame.
// The top panel, the category level locks and the new-category notice join init at their
// steps when they are built.
//
// Touch lock. The room takes a tap only while it runs no action of its own: DisableTouch runs a
// 1 s delay repeated without end on the room, EnableTouch stops every action of the room (not
// of its children), HoldTouchOFF(t) locks, drops a pending EnableTouch and unlocks t seconds
// later. The pending EnableTouch is a keyed timer, so a later hold replaces it whether it is
// shorter or longer. Because EnableTouch stops every action of the room, a delayed call run on
// the room itself (the ads request at 1.0 s) is lost when the lock ends before it fires.
//
// Entrance timeline from the end of init: 0.5 s sound and first particles; 1.0 s ads request;
// 1.5 s second particles, the character node and every child it has then fade in over 0.5 s
// (hidden layers stay hidden, at opacity 255); 2.0 s the room takes taps.
//
// Members. Parts of the room that other screens read or move are public members named as the
// game names them. Everything is built by init and lives until the scene is replaced. Members
// that the contest side fills (opponent's character node and lower body) and the picture-taken
// flag are declared here too, empty until their code sets them; code of other parts of the
// room (panels, contest, input) adds its methods to this class in files of its own.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/types.h"
#include "game/room/theme_table.h"

namespace eng {
class Sprite;
struct Touch;
}  // namespace eng

class ThemeRoom : public eng::Layer {
public:
    explicit ThemeRoom(const room::ThemeRecord& theme) : theme_(theme) {}

    bool init() override;
    [[nodiscard]] const char* kind() const override { return theme_.room_class.data(); }
    [[nodiscard]] const room::ThemeRecord& Theme() const { return theme_; }

    // ---- lifecycle ----
    // The model's entrance; the scheduler runs it once 0.5 s after init with t = 0.5.
    void CharacterEntry(float t);
    // Registers the touch and key listeners; run on the first frame after init.
    void setTouchRegister();

    // ---- touch lock ----
    void DisableTouch();
    void EnableTouch();
    void HoldTouchOFF(float t);
    // The room runs an action of its own and so takes no tap.
    [[nodiscard]] bool IsHeld() const { return busy(); }
    [[nodiscard]] bool HasPendingEnableTouch() const;

    // ---- input (the room's listener claims every touch and swallows none) ----
    // Records the touch point, even while the room is held; claims the touch.
    virtual bool onTouchesBegan(const eng::Touch& touch);
    virtual void onTouchesMoved(const eng::Touch& touch);
    // Records the touch point and writes "C-Vec2(%3.0f,%3.0f)"; a held room does nothing more.
    virtual void onTouchesEnded(const eng::Touch& touch);
    // Exactly what onTouchesEnded does with the same touch.
    virtual void onTouchesCancelled(const eng::Touch& touch);
    // Never scheduled; the room has nothing to do per frame.
    void update(float dt) override;
    // The room hears the device keys and ignores them (the top panel handles the back key).
    virtual void onKeyReleased(int key);

    // The layer sprite of a category, nullptr when the theme has none.
    [[nodiscard]] eng::Sprite* CharacterLayer(int category_id) const;

    // ---- members ----
    eng::Vec2 TouchPoint;  // the last touch position in the room's own coordinates
    // Parent of the character layers, at z 1; its first children are the layers in stacking
    // order, so a layer's child position never changes while the room lives.
    std::shared_ptr<eng::Layer> CharacterNode;
    std::shared_ptr<eng::Sprite> RoomBg;
    std::shared_ptr<eng::Sprite> MakeupButton;   // "Thumb_Makeup.png", shows on the dress side
    std::shared_ptr<eng::Sprite> DressButton;    // "Thumb_Dressup.png", shows on the makeup side
    std::shared_ptr<eng::Sprite> PreviewButton;  // "Preview.png"; opacity 100 while a locked try-on shows
    // One sprite per entry of the theme's layer stack, in stack order (body slices and face
    // included); see CharacterLayer, LowerBody and FaceLayer.
    std::vector<std::shared_ptr<eng::Sprite>> CharacterLayers;
    std::shared_ptr<eng::Sprite> LowerBody;
    std::shared_ptr<eng::Sprite> FaceLayer;

    // Filled by the contest side: the opponent's model.
    std::shared_ptr<eng::Layer> OpponentCharacterNode;
    std::shared_ptr<eng::Sprite> OpponentLowerBody;

    std::shared_ptr<eng::Sprite> ContestBackdrop;  // "Transparent.png", opacity 0 until the contest
    std::shared_ptr<eng::Sprite> WinnerButton;     // hidden until the winner shows
    std::shared_ptr<eng::Sprite> CameraButton, MiddleButton, ShareButton;  // scale 0 until the result closes
    bool PictureTaken = false;  // a look picture was taken in this room visit

    static constexpr float kEntranceLock = 2.0f;
    static constexpr float kEntryDelay = 0.5f;
    static constexpr double kLockStep = 1.0;
    static constexpr std::uint32_t kLockSteps = 4294967295u;

private:
    void buildButtons();
    void buildCharacter();

    const room::ThemeRecord& theme_;
};

// A new scene holding the room at z 0. A room whose set-up failed (nullptr) gives nullptr and
// one log line naming the theme, so that the switcher keeps the running scene instead of
// showing an empty one.
[[nodiscard]] std::shared_ptr<eng::Scene> RoomSceneOf(std::shared_ptr<ThemeRoom> room, int theme_id);
