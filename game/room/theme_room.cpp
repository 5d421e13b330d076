/*
 * Builds a theme room from its record, brings the model in and passes touches on to the button
 * handlers. init creates the whole room at once, then leaves the entrance, the unlock and the
 * listeners to timers and delayed actions. A touch is first stored in TouchPoint, in the room's
 * own coordinates, and its release reaches the handlers only when the room is not held. Side hands
 * the panel code one side's members, so both sides run through the same methods. RoomSceneOf and
 * RunningRoom agree that the room is its scene's first child.
 */
#include "game/room/theme_room.h"

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/graphics/sprite.h"
#include "engine/services/random.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "game/room/rooms.h"
#include "game/shell/demo_class.h"
#include "game/shell/game_services.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {


// A uniform number in the record's background range from the engine's shared twister.
int draw_background_number(const room::ThemeRecord& theme) {
    // Each room entry takes one draw from the shared generator, so an added or dropped draw
    // changes the numbers its later users get.
    const auto [lo, hi] = theme.background_range;
    return static_cast<int>(eng::uniform_int(GameRandom().twister(), lo, hi));
}

}  // namespace

bool ThemeRoom::init() {
    if (!eng::Layer::init()) return false;
    namespace act = eng::act;

    // Runs on the room itself, so it depends on the entrance lock outlasting it: the unlock at 2.0
    // s stops all the room's actions, and a lock shorter than 1 s would drop this request.
    if (theme_.ads_at_entry)
        run_action(act::seq(act::delay(1.0), act::call([] { demoClass::LoadBannerAndInterstitialInit(); })));
    // Set before the locks and panels are touched, because the item locks' store keys begin with
    // this number.
    RunningView = theme_.theme_id;
    if (auto panel = TopPanel::create()) {
        add_child(panel, 100);
        if (theme_.top_panel) *theme_.top_panel = panel;
    }

    // Holds a file name of up to 31 characters; snprintf would cut a longer one, and the sprite
    // would be asked for a wrong name.
    char background[32];
    std::snprintf(background, sizeof background, theme_.background_format, draw_background_number(theme_));
    RoomBg = createSprite(this, background, {320, 568}, 1);
    buildButtons();
    ContestBackdrop = createSprite(this, "Transparent.png", {320, 568}, 1);
    ContestBackdrop->set_opacity(0);
    buildCharacter();

    // Locked for the entrance; the model comes in at 0.5 s.
    HoldTouchOFF(kEntranceLock);
    schedule_once([this](float t) { CharacterEntry(t); }, kEntryDelay, "ThemeRoom.CharacterEntry");

    // Has to come before the side panels, which read the open flags once, while they are built.
    setMainPanelLockIndex();
    createSidePanel();
    createBottomPanel();
    create_makeup_SidePanel();
    create_makeup_BottomPanel();
    // BuildSidePanel places both side layers in view at mrXMaxGap, so the makeup one is moved out
    // here, once it exists. The bottom panel's hide also sets the "OFF" name that marks the dress
    // side.
    makeup_SidePanelLayer->run_action(act::move_to(0, {600, 0}));
    hide_makeup_BottomPanel(0);
    // The notice runs on the background, not on the room, whose touch lock would end it.
    eng::NodeRef<ThemeRoom> self(this);
    RoomBg->run_action(act::seq(act::delay(1.0), act::call([self] {
        if (ThemeRoom* room = self.get()) room->ShowNewCategoryNotice();
    })));

    // Every flag, not only the rows and columns of this theme: an id a theme uses (Indian
    // makeup runs to 20) must not keep a flag from an earlier visit of another room.
    for (auto& row : ViewItemApply) std::fill(std::begin(row), std::end(row), false);

    set_scale(mrXscale, mrYscale);
    // Until this timer fires the room has no listeners, so a touch in the first frame is not even
    // recorded.
    schedule_once([this](float) { setTouchRegister(); }, 0.0f, "ThemeRoom.setTouchRegister");
    return true;
}

void ThemeRoom::buildButtons() {
    namespace act = eng::act;
    // The makeup and dress buttons share one spot and take turns: exactly one is visible, and it
    // names the side the player can switch to. The room opens on the dress side, so the dress
    // button starts hidden.
    MakeupButton = createSprite(this, "Thumb_Makeup.png", {574 + mrXMaxGap, 311}, 3);
    DressButton = createSprite(this, "Thumb_Dressup.png", {574 + mrXMaxGap, 311}, 3);
    DressButton->set_visible(false);
    PreviewButton = createSprite(this, "Preview.png", {551 + mrXMaxGap, 190 - mrYGap}, 10);

    WinnerButton = createSprite(this, "WinnerBtn.png", {320, 150}, 10);
    const eng::Size winner = WinnerButton->content_size();
    auto ray = createSprite(WinnerButton.get(), "WinnerBtnRay.png", {winner.width / 2, winner.height / 2}, -1);
    ray->set_scale(0.3f);
    // One full turn every 5 s, repeated practically without end. It runs on the ray, so
    // EnableTouch, which stops only the room's own actions, leaves it turning.
    ray->run_action(act::repeat(act::rotate_by(5.0, 360.0f), kLockSteps));
    WinnerButton->set_visible(false);

    CameraButton = createSprite(this, "CameraBtn.png", {79 - mrXMaxGap, 75 - mrYGap}, 10);
    MiddleButton = createSprite(this, "PAHomeBtn.png", {320, 75 - mrYGap}, 10);
    ShareButton = createSprite(this, "ShareBtn.png", {561 + mrXMaxGap, 75 - mrYGap}, 10);
    // Zero scale keeps these three out of sight although their visible flag stays set.
    for (auto* b : {CameraButton.get(), MiddleButton.get(), ShareButton.get()}) b->set_scale(0);
}

void ThemeRoom::buildCharacter() {
    CharacterNode = eng::Layer::create();
    add_child(CharacterNode, 1);
    const int model = WhichModel;
    CharacterLayers.clear();
    // Each record gives exactly one sprite, in order, because CharacterLayer pairs records and
    // sprites by index. Skipping a record would shift every later layer.
    for (const room::LayerRecord& layer : theme_.layers) {
        auto sprite = createSprite(CharacterNode.get(), room::LayerStartFile(theme_, layer, model), layer.position, 1);
        sprite->set_scale(layer.scale);
        sprite->set_anchor(layer.anchor);
        if (!layer.node_name.empty()) sprite->set_name(std::string(layer.node_name));
        sprite->set_visible(layer.starts_shown);
        // Both copies are taken before the pointer is moved into the list; after the move `sprite`
        // is empty.
        if (layer.shows == room::LayerShows::lower_body) LowerBody = sprite;
        if (layer.shows == room::LayerShows::face) FaceLayer = sprite;
        CharacterLayers.push_back(std::move(sprite));
    }
    // The node and its children are made transparent one by one, and CharacterEntry fades them in
    // the same way. Opacity is separate from visibility, so a layer that starts hidden stays
    // hidden after the fade.
    CharacterNode->set_opacity(0);
    for (const auto& child : CharacterNode->children()) {
        child->set_opacity(0);
        child->set_tag(0);
    }
}

// Returns the first layer that shows the given category. Body slices and the face are passed over
// by their kind, whatever their category number.
eng::Sprite* ThemeRoom::CharacterLayer(int category_id) const {
    for (std::size_t i = 0; i < theme_.layers.size() && i < CharacterLayers.size(); ++i)
        if (theme_.layers[i].shows == room::LayerShows::category && theme_.layers[i].category == category_id)
            return CharacterLayers[i].get();
    return nullptr;
}

void ThemeRoom::CharacterEntry(float t) {
    namespace act = eng::act;
    PlaySound("CharacterAppearSfx.mp3", false);
    // The bottom centre of the lower body, in the character node.
    const eng::Rect body = LowerBody ? LowerBody->bounding_box() : eng::Rect{};
    // A box from x 40 to 100 with its bottom at y -300 gives (70, -300). Both particle effects use
    // this point, so it is worked out once.
    const eng::Vec2 feet{(body.min_x() + body.max_x()) / 2, body.min_y()};
    AddParticle(CharacterNode.get(), "CharacterEntryPrtcl1.plist", feet, false, true, 10);
    // The action below belongs to the character node, so capturing the shared pointer would make
    // the node keep itself alive. The NodeRef gives nullptr once the node is gone.
    eng::NodeRef<eng::Layer> character(CharacterNode);
    CharacterNode->run_action(act::seq(act::delay(1.0), act::call([character, feet, t] {
        eng::Layer* node = character.get();
        if (!node) return;
        AddParticle(node, "CharacterEntryPrtcl2.plist", feet, false, true, 10);
        node->run_action(act::fade_in(t));
        // The children are listed when the call fires, so those added during the 1 s wait fade in
        // too. The same t serves as the fade time.
        for (const auto& child : node->children()) child->run_action(act::fade_in(t));
    })));
}

void ThemeRoom::DisableTouch() { touch_lock_.Disable(*this); }

void ThemeRoom::EnableTouch() { touch_lock_.Enable(*this); }

// The unlock goes through EnableTouch and so ends every other action of the room as well; an
// effect that must outlast a hold belongs on a child.
void ThemeRoom::HoldTouchOFF(float t) { touch_lock_.Hold(*this, t, [this] { EnableTouch(); }); }

bool ThemeRoom::HasPendingEnableTouch() const { return touch_lock_.Pending(*this); }

void ThemeRoom::setTouchRegister() {
    ListenRoomInput(*this);
}

bool ThemeRoom::onTouchesBegan(const eng::Touch& touch) {
    // Converting to the room's space takes out its screen-fit scale, so the point can be compared
    // with the positions of the room's children.
    TouchPoint = to_node_space(touch.location);
    return true;
}

void ThemeRoom::onTouchesMoved(const eng::Touch& touch) { TouchPoint = to_node_space(touch.location); }

void ThemeRoom::onTouchesEnded(const eng::Touch& touch) {
    TouchPoint = to_node_space(touch.location);
    ENG_LOG("ThemeRoom", "C-Vec2(%3.0f,%3.0f)", static_cast<double>(TouchPoint.x), static_cast<double>(TouchPoint.y));
    // Checked after the point is stored, so TouchPoint stays current even during a lock.
    if (IsHeld()) return;
    // At most one button acts per touch, tested in this order.
    if (ViewButtonTapped()) return;
    if (PreviewTapped()) return;
    if (AfterResultTap(TouchPoint)) return;
    // The room's other buttons are driven from here by the room's input code.
}

void ThemeRoom::onTouchesCancelled(const eng::Touch& touch) { onTouchesEnded(touch); }

void ThemeRoom::update(float /*dt*/) {}

void ThemeRoom::onKeyReleased(int /*key*/) {}

std::shared_ptr<eng::Scene> RoomSceneOf(std::shared_ptr<ThemeRoom> room, int theme_id) {
    if (!room) {
        ENG_WARN("ThemeRoom", "theme room %d could not be set up; no scene", theme_id);
        return nullptr;
    }
    auto scene = eng::Scene::create();
    // The room is the scene's first child, the only place where RunningRoom looks.
    scene->add_child(std::move(room), 0);
    return scene;
}

// The fields are filled by position, and several have the same type, so the order must match
// SideMembers: swapped icon and prefix lists would still compile. The pointers lead to the room's
// own members and are valid only while it lives.
ThemeRoom::SideMembers ThemeRoom::Side(bool makeup) {
    if (makeup)
        return {true, &makeup_SidePanelLayer, &makeup_SidePanelSprite, &makeup_SidePanelScroll, &makeup_SidePanelThumbs,
                &makeup_SidePanelIcons, &makeup_BottomPanel, &makeup_ItemStrips, &makeup_ItemThumbs,
                &makeup_ThumbPrefixes, &makeup_ItemCounts};
    return {false, &SidePanelLayer, &SidePanelSprite, &SidePanelScroll, &SidePanelThumbs, &SidePanelIcons,
            &BottomPanel, &ItemStrips, &ItemThumbs, &ThumbPrefixes, &ItemCounts};
}

ThemeRoom* RunningRoom(eng::Node* scene) {
    // front() on an empty list is undefined, hence the check. A first child that is not a theme
    // room gives nullptr through the cast.
    if (!scene || scene->children().empty()) return nullptr;
    return dynamic_cast<ThemeRoom*>(scene->children().front().get());
}
