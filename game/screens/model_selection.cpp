/*
 * Builds the model chooser and keeps its picture, tick and stored choice in step with the global
 * WhichModel. init creates the parts, fills the strip with thumbs, ticks the current model and
 * then starts the slide-in. A thumb tap goes through the button callback and takes effect at once,
 * while the save picture is tested by hand in onTouchEnded and only closes the layer. WhichModel
 * counts from 1, but the thumb and tick arrays count from 0.
 */
#include "game/screens/model_selection.h"

#include "engine/core/actions.h"
#include "engine/core/input.h"
#include "engine/graphics/label.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr const char* kTitleFont = "ArialRoundedMTStd-ExtraBold.otf";
constexpr eng::Color3 kWhite{255, 255, 255};
constexpr float kStripHeight = 130;
constexpr float kFirstThumbX = 170, kThumbGap = 30;

// The lights sway about their top corner without end: -20, +40, -20 degrees, 2 s each.
void Sway(eng::Node* light) {
    // The three turns add up to 0, so each 6 s round ends at the angle it began with and the
    // endless loop does not drift: 0, -20, +20, 0.
    light->run_action(act::repeat_forever(
        act::seq(act::rotate_by(2, -20), act::rotate_by(2, 40), act::rotate_by(2, -20))));
}

}  // namespace

bool ModelSelection::init() {
    if (!TouchLockLayer::init()) return false;
    setUDbool("IsModelOpenOnce", true);

    background_ = createSprite(this, "ModelS_bg.jpg", {320, 568}, 1);
    auto left = createSprite(this, "ModelS_Light1.png", {-mrXMaxGap - 5, 1136 + mrYMaxGap + 5}, 1);
    // The anchor is the light's top left corner, which is the point it turns about; the right
    // light uses its top right corner.
    left->set_anchor({0, 1});
    Sway(left.get());
    auto right = createSprite(this, "ModelS_Light2.png", {640 + mrXMaxGap + 5, 1136 + mrYMaxGap + 5}, 1);
    right->set_anchor({1, 1});
    Sway(right.get());

    title_ = createLabel(this, "Choose Your Favourite", kTitleFont, 320, 960, 40, kWhite, eng::Node::kNoTag);
    model_title_ = createLabel(this, "MODEL", kTitleFont, 320, 902, 40, kWhite, eng::Node::kNoTag);

    body_ = createSprite(this, StoreKey("ModelS_Body%d.png", int(WhichModel)), {321, 474}, 1);
    body_->set_scale(0.75f);
    // The face is a child of the body, so its position is in the body's own space and the two
    // scales multiply: 0.75 x 0.28 = 0.21 of the picture's size.
    face_ = createSprite(body_.get(), StoreKey("ModelS_Face%d.png", int(WhichModel)), {168, 769}, 1);
    face_->set_scale(0.28f);

    panel_ = createSprite(this, "ModelS_Panel.png", {320, 123}, 1);
    panel_->set_anchor({0.5f, 1.0f});
    strip_ = eng::ScrollView::create({panel_->content_size().width, kStripHeight}, eng::ScrollDirection::horizontal);
    strip_->set_anchor({0.5f, 0.5f});
    strip_->set_bounce_enabled(true);
    strip_->set_scroll_bar_enabled(false);
    strip_->set_touch_enabled(true);
    panel_->add_child(strip_, 2);
    // Must come before showTick, which dereferences every tick.
    buildThumbs();
    showTick(WhichModel - 1);

    save_ = createSprite(this, "ModelS_Save.png", {548, 267}, 2);
    // Comes after all parts exist, because it overrides the positions they were created with.
    entrance();

    ListenTouches(true, "ModelSelection - ");
    PlaySound("pop up open.mp3", false);
    return true;
}

void ModelSelection::buildThumbs() {
    float x = kFirstThumbX;
    const float y = kStripHeight / 2 + 5;
    for (int i = 0; i < kModels; ++i) {
        const std::string file = StoreKey("ModelS_Thumb%d.png", i + 1);
        auto thumb = eng::Button::create(file, file, file);
        thumb->set_position(x, y);
        // The tag carries the index back to PanelThumbPressed: the third thumb has tag 102, which
        // gives index 2.
        thumb->set_action_tag(kThumbTagBase + i);
        thumb->set_touch_callback([this](eng::Button* sender, eng::TouchPhase phase) { PanelThumbPressed(sender, phase); });
        strip_->add_to_content(thumb);
        auto tick = createSprite(thumb.get(), "ModelS_Right.png", {96, 83}, 2);
        tick->set_visible(false);
        thumbs_[static_cast<std::size_t>(i)] = thumb;
        ticks_[static_cast<std::size_t>(i)] = tick;
        // Steps by this thumb's own width plus the gap: a thumb 120 wide at x 170 puts the next
        // one at 320.
        x += thumb->content_size().width + kThumbGap;
    }
}

// The parts start off to the side and slide in: the titles and the save button from the
// right, the strip from below; they rest at (320, 960), (320, 902), (548, 267) and (425, 231).
void ModelSelection::entrance() {
    // The moves are relative, so these starting points decide where the parts come to rest: 1048 -
    // 500 = 548 for the button and -269 + 500 = 231 for the strip. A change to one needs the same
    // change to the other.
    save_->set_position(1048, 267);
    strip_->set_position(425, -269);
    title_->set_position(820, 960);
    model_title_->set_position(820, 902);
    const eng::Vec2 left{-500, 0};
    title_->run_action(act::seq(act::delay(0.1), act::move_by(0.2, left)));
    model_title_->run_action(act::seq(act::delay(0.1), act::move_by(0.2, left)));
    strip_->run_action(act::seq(act::delay(0.1), act::move_by(0.2, {0, 500})));
    save_->run_action(act::seq(act::delay(0.2), act::move_by(0.2, left)));
}

// Hides every tick first, so at most one shows; an index outside the array leaves none.
void ModelSelection::showTick(int index) {
    for (auto& tick : ticks_) tick->set_visible(false);
    if (index >= 0 && index < kModels) ticks_[static_cast<std::size_t>(index)]->set_visible(true);
}

void ModelSelection::showModel() {
    body_->set_texture(StoreKey("ModelS_Body%d.png", int(WhichModel)));
    face_->set_texture(StoreKey("ModelS_Face%d.png", int(WhichModel)));
}

void ModelSelection::PanelThumbPressed(eng::Button* sender, eng::TouchPhase phase) {
    if (phase != eng::TouchPhase::ended || IsTouchLocked() || !sender) return;
    const int index = sender->action_tag() - kThumbTagBase;
    if (index < 0 || index >= kModels || sender->opacity() != 255) return;
    TapEffect(sender, true);
    showTick(index);
    // Set before showModel, which builds its file names from it: index 2 makes WhichModel 3 and
    // loads ModelS_Body3.png and ModelS_Face3.png.
    WhichModel = index + 1;
    setUDint("WhichModel", WhichModel);
    showModel();
}

void ModelSelection::onTouchEnded(eng::Vec2 location) {
    if (IsTouchLocked() || !IsTapped(save_.get(), this, location)) return;
    TapEffect(save_.get(), true);
    // Runs on the layer itself, so the layer counts as touch-locked during the delay and a second
    // tap cannot start another close.
    run_action(act::seq(act::delay(kCloseDelay), act::remove_self()));
}
