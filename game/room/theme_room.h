#pragma once
// Layers: engine < shell < progress < dialogs < contest < room, screens < scene_table, layer_openers.
//
// The theme room: the scene in which the player dresses the model for one contest. One
// mechanism for all five themes, run on the theme's ThemeRecord (theme_table.h); the five room
// classes (rooms.h) only bind a record and a class name, since other screens find the running
// room by testing its class.
//
// Set-up (init), in this order: the ads request 1 s after entry (not in rooms whose record
// says no), RunningView, the top panel (z 100, kept in the theme's process-wide pointer), the
// background (number drawn from the engine's shared twister), the
// makeup, dress, preview, winner and after-result buttons, the contest backdrop, the character
// node with one sprite per layer of the stack, all transparent with tag 0, the entrance lock
// (locked until 2.0 s), the entrance at 0.5 s, the category level locks, the side panels and
// item strips (the makeup side moved out of sight, so the room opens on the dress side), every
// ViewItemApply flag cleared, the scale of a scene root, and the listeners on the next frame.
// The new-category notice runs 1 s after entry, on the background.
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
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/node.h"
#include "engine/core/types.h"
#include "game/dialogs/after_result.h"
#include "game/room/room_touch_lock.h"
#include "game/room/theme_table.h"
#include "game/shell/top_panel.h"

namespace eng {
class Button;
class Label;
class ScrollView;
class Sprite;
struct Touch;
enum class TouchPhase;
}  // namespace eng

// Item locks (item_locks.cpp). The lock layout of a category: drawn on its first call in the
// running theme (RunningView), as long as `list`; afterwards the stored layout. Kinds are 0 free,
// 1 diamond-locked; ceil(n / 1.8) of the n entries are drawn locked.
[[nodiscard]] std::vector<int> getRandomLock(int ItemCategoryId, const std::vector<int>& list);
// The 72 prices a diamond-locked item can draw.
[[nodiscard]] const std::array<int, 72>& PriceTable();

class ThemeRoom : public eng::Layer, public SubmitCardRoom, public AfterResultRoom {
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

    // ---- submit card (game/room/submit_card.cpp) ----
    // A tap on the visible Preview button of a room that is not held: a dimmed Preview (a
    // locked try-on) shows the purchase bubble, else the card opens 0.3 s later. False when the
    // touch was not on the button.
    bool PreviewTapped();
    void showSubmitCard();
    void hideSubmitCard() override;
    // The room's top panel through its process-wide pointer; nullptr once it is gone.
    [[nodiscard]] TopPanel* RoomTopPanel() const;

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

    // ---- item locks, prices and video unlocks (item_locks.cpp) ----
    // Every answer comes from the store under keys whose first number is RunningView; none
    // reads a member of the room. An item is owned when free, bought, or unlocked by a rewarded
    // video on today's day of the month (the engine's local clock).
    // The item's kind; 0 for item index 0 and for an index outside the layout.
    [[nodiscard]] static int getLockIndex(int ItemCategoryId, int index, int count);
    // On its first call for the item: marks it, and draws its price when it is diamond-locked.
    static void setLockPrice(int ItemCategoryId, int index, int count);
    [[nodiscard]] static int getLockPrice(int ItemCategoryId, int index);  // 0 when none was drawn
    [[nodiscard]] static bool isUnlocked(int ItemCategoryId, int index);     // may expire a video unlock
    static void setUnlocked(int ItemCategoryId, int index, bool flag);
    // A purchase: owned for good, whatever becomes of a video unlock of the same item
    // ("LockPrice_Bought_%d_%d_%d" beside the owned flag).
    static void setBought(int ItemCategoryId, int index);
    [[nodiscard]] static bool isBought(int ItemCategoryId, int index);
    // Valid on the day of the month it was made; asked on another day it expires (and the
    // item is locked again unless it was bought).
    [[nodiscard]] static bool isVideoUnlocked(int ItemCategoryId, int index);
    static void setVideoUnlocked(int ItemCategoryId, int index, bool flag);

    // ---- category level locks (level_locks.cpp) ----
    // At every entry, before the panels: the six level-locked categories' open flags from
    // WhichLevel (a dress category opens at its level, a makeup one a level later), the first
    // opening of each queued for the new-category notice.
    void setMainPanelLockIndex();
    void setMainPanelUnLockLevel();
    [[nodiscard]] bool isMainPanelUnlocked(int ItemCategoryId) const;
    [[nodiscard]] int getMainPanelUnLockLevel(int ItemCategoryId) const;  // 0 for a category without one

    // ---- side panels (side_panels.cpp) and item strips (bottom_panels.cpp) ----
    void createSidePanel();
    void createBottomPanel();
    void create_makeup_SidePanel();
    void create_makeup_BottomPanel();
    // The thumbs' listeners: only an ended touch on a room that is not held acts.
    void SidePanelThumbPressed(eng::Button* sender, eng::TouchPhase phase);
    void makeup_SidePanelThumbPressed(eng::Button* sender, eng::TouchPhase phase);
    void BottomPanelThumbPressed(eng::Button* sender, eng::TouchPhase phase);
    void makeup_BottomPanelThumbPressed(eng::Button* sender, eng::TouchPhase phase);
    // A move of makeup_BottomPanel to its shown (0, -mrYMaxGap) or hidden (0, -600) place in t
    // seconds; its name is "ON" or "OFF" at once.
    void show_makeup_BottomPanel(float t);
    void hide_makeup_BottomPanel(float t);

    // ---- view switching (room_input.cpp) ----
    // The makeup side: the model zooms 2.5 times onto the theme's makeup point, the dress
    // panels leave, the makeup panels come in, the dress button replaces the makeup button
    // (on the next frame); every move takes 0.5 s and the room runs a 0.5 s delay meanwhile.
    void showMakeupView();
    // The dress side, the same moves back in t seconds (scale 1 at (0, 0)).
    void showDressupView(float t);
    // One move of a panel to its shown or hidden place in t seconds.
    void showSidePanel(float t);
    void hideSidePanel(float t);
    void showBottomPanel(float t);
    void hideBottomPanel(float t);
    void show_makeup_SidePanel(float t);
    void hide_makeup_SidePanel(float t);

    // ---- item unlock screen (unlock_screen.cpp) ----
    // Opens the unlock screen for a locked try-on of the item: at z 9 with tag UnlockScreen::kTag,
    // priced with the item's stored price, the preview button dimmed. Nothing when one is open.
    void OpenUnlockScreen(int ItemCategoryId, int index);

    // ---- applying items (apply_items.cpp) ----
    // Puts item itemNumber - 1 of the category on the model: selects its thumb, records in
    // ViewItemApply whether an owned item other than None is applied, tags the layer on the
    // categories the contest scores, and either resets the category (None) or flies a copy of
    // the item from the finger onto the model and finishes with sparkle, sound, praise and the
    // item's picture 0.2 s later. An item not owned is tried on all the same and dims the
    // preview button (a locked try-on). Nothing happens while an item unlock screen is open,
    // nor for a category or item the running room does not have (logged).
    // Each category has at most one pending finish: a new press, None or a reset stops it.
    void applyOnCharacter(int ItemCategoryId, int itemNumber, bool fromPress);
    // Takes a locked try-on back: with the preview button dimmed, the category returns to its
    // None thumb, its default look and tag 0, and the preview button to full opacity.
    void setApplyItemDefault(int ItemCategoryId);
    // The room's new-category notice (new_category_notice.cpp), run 1 s after entry: shows the
    // pending level-unlocked category's icon in an ItemUnlockPopup and clears the pending index.
    void ShowNewCategoryNotice();
    // One count of the lipstick daily task per room object.
    bool LipstickCounted = false;
    static constexpr std::uint8_t kLockedTryOnOpacity = 100;  // the preview button's during a try-on
    static constexpr float kFlyInTime = 0.2f;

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

    // Side panels, one per side (the makeup twin of each member is named makeup_...). A side's
    // icon list is as long as its category list; thumbs are in category-position order, thumb 0
    // named "ON" while selected. SelectedCategoryId is the ItemCategoryId selected on the side in
    // view (0 when the room opens on the dress side).
    std::shared_ptr<eng::Layer> SidePanelLayer, makeup_SidePanelLayer;     // at z 2
    std::shared_ptr<eng::Sprite> SidePanelSprite, makeup_SidePanelSprite;  // "MainPanel.png"
    std::shared_ptr<eng::ScrollView> SidePanelScroll, makeup_SidePanelScroll;
    std::vector<std::shared_ptr<eng::Button>> SidePanelThumbs, makeup_SidePanelThumbs;
    std::vector<std::string> SidePanelIcons, makeup_SidePanelIcons;
    int SelectedCategoryId = 0;
    // Item strips, one bottom panel per side at z 2; every list is indexed by category position
    // and sized from the theme record. Thumb j of list i is item index j (0 the None thumb), node
    // tag 100 x (i + 1) + j; its cost badge is the child tagged kCostBadgeTag.
    std::shared_ptr<eng::Layer> BottomPanel, makeup_BottomPanel;  // makeup: named "ON" / "OFF"
    std::vector<std::shared_ptr<eng::ScrollView>> ItemStrips, makeup_ItemStrips;
    std::vector<std::vector<std::shared_ptr<eng::Button>>> ItemThumbs, makeup_ItemThumbs;
    std::vector<std::string> ThumbPrefixes, makeup_ThumbPrefixes;
    std::vector<int> ItemCounts, makeup_ItemCounts;  // thumbs per category, None included
    static constexpr int kCostBadgeTag = 8862;
    static constexpr const char* kAppliedName = "Apply";  // the name of the thumb on the model

    // ---- contest side (contest_run, opponent_character, after_result_buttons, look_picture) ----
    // The contest run (game/room/contest_run.cpp), once per room visit: the top panel's
    // submit starts it; its timeline ends in ViewWinnerCharacter and, 2 s later, the result.
    void CompareCharacter() override;
    void ViewOpponentCharacter();
    void ViewWinnerCharacter();
    // Fills OpponentCharacterNode, which the contest run has made empty, with the running
    // theme's opponent outfit drawn from the game's entropy source, sets OpponentLowerBody and
    // leaves the node and every layer at opacity 0.
    void CreateOpponentCharacter();
    // One score flight of a counted layer of side 1 (the player's model) or 2 (the
    // opponent's) to that side's score label; a layer of the other model, a gone layer or any
    // other side scores nothing.
    void CountPlayerResult(int side, const eng::NodeRef<eng::Node>& layer);
    void ViewCameraHomeShare() override;
    // The camera button's step: the look picture unless this visit has one, then the gallery.
    void CameraAction();
    // The share button's step: the look picture unless this visit has one, then the share sheet.
    void ShareAction();
    // Camera, middle and share taps (each tapped, visible and at full opacity); true when one
    // took the tap.
    bool AfterResultTap(eng::Vec2 point);
    // Draws the look off screen (buttons and winner badge left out), counts "ImageCounter" on
    // and saves the picture under LookPictureName(); sets PictureTaken. False, with nothing
    // handed on, when the picture could not be written. The casual camera logs its own line.
    bool TakeLookPicture(bool gallery_line);
    // "Image_Save%d.png" with the stored "ImageCounter".
    [[nodiscard]] static std::string LookPictureName();
    std::shared_ptr<eng::Label> PlayerScoreLabel, OpponentScoreLabel;  // made by the contest run

    // Filled by the contest side: the opponent's model.
    std::shared_ptr<eng::Layer> OpponentCharacterNode;
    std::shared_ptr<eng::Sprite> OpponentLowerBody;

    std::shared_ptr<eng::Sprite> ContestBackdrop;  // "Transparent.png", opacity 0 until the contest
    std::shared_ptr<eng::Sprite> WinnerButton;     // hidden until the winner shows
    std::shared_ptr<eng::Sprite> CameraButton, MiddleButton, ShareButton;  // scale 0 until the result closes
    bool PictureTaken = false;  // a look picture was taken in this room visit

    static constexpr float kEntranceLock = 2.0f;
    static constexpr float kEntryDelay = 0.5f;
    static constexpr double kLockStep = RoomTouchLock::kStep;
    static constexpr std::uint32_t kLockSteps = RoomTouchLock::kSteps;

private:
    // The members of one side, so that each panel is built and pressed by one piece of code.
    struct SideMembers {
        bool makeup;
        std::shared_ptr<eng::Layer>* panel_layer;
        std::shared_ptr<eng::Sprite>* panel_sprite;
        std::shared_ptr<eng::ScrollView>* panel_scroll;
        std::vector<std::shared_ptr<eng::Button>>* thumbs;
        std::vector<std::string>* icons;
        std::shared_ptr<eng::Layer>* bottom_panel;
        std::vector<std::shared_ptr<eng::ScrollView>>* strips;
        std::vector<std::vector<std::shared_ptr<eng::Button>>>* item_thumbs;
        std::vector<std::string>* prefixes;
        std::vector<int>* counts;
    };
    [[nodiscard]] SideMembers Side(bool makeup);

    void buildButtons();
    void buildCharacter();
    void BuildSidePanel(SideMembers side);
    void BuildBottomPanel(SideMembers side);
    void CategoryThumbPressed(SideMembers side, eng::Button* sender, eng::TouchPhase phase);
    void ShowLockedCategoryBubble(SideMembers side, int id);
    void ItemThumbPressed(SideMembers side, eng::Button* sender, eng::TouchPhase phase);
    void ItemChosen(SideMembers side, int id, int item_number);
    // A room button takes the tap: visible, at full opacity, tapped and idle.
    [[nodiscard]] bool AcceptsButtonTap(const eng::Sprite* button) const;
    // The makeup or dress button took the tap (and switched the side).
    bool ViewButtonTapped();
    void SwitchView(bool makeup, float t);

    // Applying items (apply_items.cpp).
    [[nodiscard]] std::vector<std::shared_ptr<eng::Button>>* ThumbsOf(int id);
    [[nodiscard]] eng::ScrollView* StripOf(int id);
    void RestorePreviewButton();
    void ResetPairPartner(int id);
    void StartFlyIn(const room::CategoryRecord& category, eng::Sprite& layer, int index);
    void FinishFlyIn(int id, int index);
    void CancelFlyIn(int id);
    [[nodiscard]] std::string LevelKey(const char* what, int id) const;
    [[nodiscard]] int LevelLockedId(room::LevelLock lock) const;

    const room::ThemeRecord& theme_;
    RoomTouchLock touch_lock_{"ThemeRoom.EnableTouch"};
    // Per category id (ids stay below kViewItemApplySize): the fly-in copy whose finish is
    // pending, and the delayed hide of a garment the exclusive pair took off.
    struct PendingFlyIn {
        eng::NodeRef<eng::Sprite> copy;
        eng::ActionHandle action;
    };
    std::array<PendingFlyIn, 40> pending_fly_in_{};
    std::array<eng::ActionHandle, 40> pending_pair_hide_{};
};

// A new scene holding the room at z 0. A room whose set-up failed (nullptr) gives nullptr and
// one log line naming the theme, so that the switcher keeps the running scene instead of
// showing an empty one.
[[nodiscard]] std::shared_ptr<eng::Scene> RoomSceneOf(std::shared_ptr<ThemeRoom> room, int theme_id);
