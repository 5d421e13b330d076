/*
 * Shows the avatars in a scrolling grid, marks the chosen one with a frame and stores a new choice
 * at once. init builds the panel, and buildGrid compares WhichLevel with the unlock table while
 * making the buttons, so locks reflect the level at opening. Avatar taps arrive through the
 * buttons' callback, while Done is hit-tested in onTouchEnded. Array indexes count from 0, but
 * PlayerAvtar and the icon files count from 1.
 */
#include "game/screens/avtar_screen.h"

#include "engine/core/actions.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/label.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "game/contest/avatar_name.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

// Must stay in ascending order, since NextAvtarUnlockLevel returns the first larger entry. An
// entry left out would shorten the list and fill the last place with 0, opening that avatar from
// level 0.
constexpr std::array<int, AvtarScreen::kAvtars> kUnlockLevels = {1, 15, 26, 35, 45, 55, 63, 79, 89, 96, 110, 140};
constexpr int kColumns = 3;
constexpr float kFirstX = 90, kColumnGap = 30, kRowGap = 10, kTopInset = 100;
constexpr eng::Size kGridSize{515, 580};
constexpr const char* kLocked = "Avtar_PopupBox.png";

}  // namespace

int getAvtarUnlockLevel(int i) {
    return i >= 0 && i < AvtarScreen::kAvtars ? kUnlockLevels[static_cast<std::size_t>(i)] : 0;
}

int NextAvtarUnlockLevel(int level) {
    // Strictly greater: at level 15 the second avatar is already open, so the answer is 26.
    for (int unlock : kUnlockLevels)
        if (unlock > level) return unlock;
    return 1;
}

bool AvtarScreen::init() {
    if (!TouchLockLayer::init()) return false;

    backdrop_ = createSprite(this, "Transparent.png", {320, 568}, 1);
    panel_ = createSprite(this, "Avtar_Popup.png", {320, 568}, 1);
    const eng::Size panel = panel_->content_size();
    auto light = createSprite(panel_.get(), "Avtar_PopupLight1.png", {panel.width / 2, panel.height / 2}, 1);
    light->run_action(act::repeat_forever(act::animate({"Avtar_PopupLight1.png", "Avtar_PopupLight2.png"}, 0.5)));
    title_ = createSprite(panel_.get(), "Avtar_Title.png", {296, 696}, 1);

    grid_ = eng::ScrollView::create(kGridSize, eng::ScrollDirection::vertical);
    grid_->set_anchor({0.5f, 0.5f});
    grid_->set_position(297, 336);
    grid_->set_bounce_enabled(true);
    grid_->set_scroll_bar_enabled(false);
    grid_->set_touch_enabled(true);
    panel_->add_child(grid_, 2);
    buildGrid();

    next_unlock_ = createLabel(panel_.get(), "Next Avtar unlock at " + std::to_string(NextAvtarUnlockLevel(WhichLevel)),
                               "ArialRoundedMTStd-ExtraBold.otf", 302, 641, 30, {255, 255, 255}, 1);
    done_ = createSprite(panel_.get(), "Avtar_Done.png", {279, 2}, 1);

    // The grid starts at its top already; the glide there is part of the entrance.
    schedule_once([this](float) { grid_->scroll_to_top(1.0f, true); }, 0.6f, "AvtarScreen.scroll");
    Start_Effect();
    ListenTouches(true, "AvtarScreen - ");
    return true;
}

void AvtarScreen::buildGrid() {
    const float icon_height = eng::Sprite::create(AvatarIconFile(1))->content_size().height;
    // Twelve avatars in three columns make four rows. With icons 150 high the content is (150 +
    // 10) * 4 = 640, the first row sits at y 540, and each further row is 160 lower if its
    // pictures share that height.
    const float inner_height = (icon_height + kRowGap) * (kAvtars / kColumns);
    grid_->set_inner_size({kGridSize.width, inner_height});
    float x = kFirstX, y = inner_height - kTopInset;
    for (int i = 0; i < kAvtars; ++i) {
        const std::string file = AvatarIconFile(i + 1);
        auto button = eng::Button::create(file, file, file);
        button->set_position(x, y);
        button->set_action_tag(kButtonTagBase + i);
        button->set_touch_callback([this](eng::Button* sender, eng::TouchPhase phase) { PanelThumbPressed(sender, phase); });
        grid_->add_to_content(button);
        // Taken before the locked picture is loaded, so the lock is placed by the avatar picture's
        // size. The frame and the step to the next button use the size measured again afterwards.
        const eng::Size size = button->content_size();
        if (WhichLevel < kUnlockLevels[static_cast<std::size_t>(i)]) {
            button->set_enabled(false);
            button->load_images(kLocked, kLocked, kLocked);
            createSprite(button.get(), "Avtar_Lock.png", {size.width / 2, size.height / 2 - 10}, 1);
        }
        const eng::Size shown = button->content_size();
        // Locked buttons get a frame too, because showFrame goes through all twelve entries and
        // needs each one filled.
        auto frame = createSprite(button.get(), "Avtar_PopupBoxSelectec.png", {shown.width / 2, shown.height / 2}, -1);
        frame->set_visible(false);
        buttons_[static_cast<std::size_t>(i)] = button;
        frames_[static_cast<std::size_t>(i)] = frame;
        if (i % kColumns == kColumns - 1) {
            y -= shown.height + kRowGap;
            x = kFirstX;
        } else {
            x += shown.width + kColumnGap;
        }
    }
    // PlayerAvtar is bounded at launch; one written since from elsewhere shows no frame.
    showFrame(PlayerAvtar - 1);
}

void AvtarScreen::showFrame(int index) {
    for (auto& frame : frames_) frame->set_visible(false);
    // An index outside 0 to 11 leaves every frame hidden.
    if (index >= 0 && index < kAvtars) frames_[static_cast<std::size_t>(index)]->set_visible(true);
}

void AvtarScreen::Start_Effect() {
    PopInParts(backdrop_.get(), 0.6, {{panel_.get(), 0.0f}, {title_.get(), 0.2f}, {grid_.get(), 0.4f}, {done_.get(), 0.6f}});
}

void AvtarScreen::PanelThumbPressed(eng::Button* sender, eng::TouchPhase phase) {
    if (phase != eng::TouchPhase::ended || IsTouchLocked() || !sender) return;
    // The tag carries the index: tag 103 gives index 3, which is stored as avatar 4.
    const int index = sender->action_tag() - kButtonTagBase;
    if (index < 0 || index >= kAvtars || sender->opacity() != 255) return;
    TapEffect(sender, true);
    PlayerAvtar = index + 1;
    setUDint("UDPlayerAvtar", PlayerAvtar);
    showFrame(index);
}

void AvtarScreen::onTouchEnded(eng::Vec2 location) {
    if (IsTouchLocked() || !IsTapped(done_.get(), this, location)) return;
    TapEffect(done_.get(), true);
    // The wait runs as an action of the screen itself, so further taps are refused until it is
    // removed, and the tap effect has time to show.
    run_action(act::seq(act::delay(kCloseDelay), act::remove_self()));
}
