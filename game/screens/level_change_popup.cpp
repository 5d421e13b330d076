/*
 * The chooser turns a tap on a theme button into a switch of rooms, in delayed steps with touches
 * locked between them. A tap opens the confirmation, the confirmation calls back into ChangeTheme,
 * and ChangeTheme moves the marks and hands the view to LoadingScreen. Themes are numbered from 1
 * and the arrays from 0, so theme v sits at index v - 1. marked_ and the button tags change
 * together: the tag decides whether a tap counts, marked_ which button loses its mark next.
 */
#include "game/screens/level_change_popup.h"

#include <array>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/sprite.h"
#include "game/dialogs/theme_change_confirmation.h"
#include "game/shell/globals.h"
#include "game/shell/loading_screen.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

// Panel coordinates by index; the marker uses the same table, so it sits exactly on the marked
// button.
constexpr std::array<eng::Vec2, LevelChangePopup::kThemes> kButtonPositions = {
    {{164, 526}, {425, 526}, {164, 334}, {425, 334}, {290, 138}}};
constexpr float kCloseScale = 0.7f;
constexpr double kMarksAfter = 1.5;
constexpr double kStepDelay = 0.4;
constexpr double kAfterStep = 3.0;
constexpr double kSwitchAfter = 1.0;

// Guards each use of a view as an index: 0 or 6 would reach outside the five-element arrays.
bool is_theme(int view) { return view >= 1 && view <= LevelChangePopup::kThemes; }

}  // namespace

bool LevelChangePopup::init() {
    if (!TouchLockLayer::init()) return false;
    // Set before buildLayout and setUpMarks, which both read it. With 0 the marker stays hidden
    // and all five buttons can be tapped.
    marked_ = is_theme(RunningView) ? RunningView : 0;
    if (!marked_) ENG_WARN("LevelChangePopup", "RunningView %d is no theme: no button is marked", RunningView);
    buildLayout();
    setUpMarks();
    Start_Effect();
    ListenTouches(true, "LevelChangePopup - ");
    return true;
}

void LevelChangePopup::buildLayout() {
    backdrop_ = createSprite(this, "Transparent.png", {320, 568}, 1);
    panel_ = createSprite(this, "LvlChange_Popup.png", {320, 577}, 1);
    const eng::Size panel = panel_->content_size();
    auto glow = createSprite(panel_.get(), "LvlChange_PopupLight1.png", {panel.width / 2, panel.height / 2}, 1);
    glow->run_action(
        act::repeat_forever(act::animate({"LvlChange_PopupLight1.png", "LvlChange_PopupLight2.png"}, 0.5)));
    title_ = createSprite(panel_.get(), "LvlChange_Text.png", {296, 696}, 1);
    for (int i = 0; i < kThemes; ++i) {
        const auto at = static_cast<std::size_t>(i);
        buttons_[at] = createSprite(panel_.get(), StoreKey("LvlChange_Pop%d.png", i + 1), kButtonPositions[at], 1);
        const eng::Size s = buttons_[at]->content_size();
        // A child of its button, so it follows the button's scale during the entrance.
        badges_[at] = createSprite(buttons_[at].get(), "LvlChange_Change.png", {s.width / 2, s.height / 2}, 1);
    }
    marker_ = createSprite(panel_.get(), "LvlChange_Selected.png",
                           marked_ ? kButtonPositions[static_cast<std::size_t>(marked_ - 1)] : eng::Vec2{}, 1);
    close_ = createSprite(panel_.get(), "Popup_Close.png", {566, 655}, 1);
    close_->set_scale(kCloseScale);
}

void LevelChangePopup::setUpMarks() {
    for (int i = 0; i < kThemes; ++i) {
        auto& badge = badges_[static_cast<std::size_t>(i)];
        buttons_[static_cast<std::size_t>(i)]->set_tag(i + 1 == marked_ ? kRunningTag : kOtherTag);
        badge->set_visible(false);
        // The last button starts to pop in at 0.6 + 0.2 * 4 = 1.4 s, so the marks appear just
        // after it.
        if (i + 1 != marked_) badge->run_action(act::seq(act::delay(kMarksAfter), act::show()));
    }
    marker_->set_visible(false);
    if (marked_) marker_->run_action(act::seq(act::delay(kMarksAfter), act::show()));
}

void LevelChangePopup::Start_Effect() {
    // The panel and title, the theme buttons from 0.6 s at 0.2 s steps, then the smaller close.
    std::array<PopInPart, 2 + kThemes + 1> parts{};
    parts[0] = {panel_.get(), 0.0f};
    parts[1] = {title_.get(), 0.2f};
    for (int i = 0; i < kThemes; ++i)
        parts[static_cast<std::size_t>(2 + i)] = {buttons_[static_cast<std::size_t>(i)].get(), 0.6f + 0.2f * i};
    // Slot 7, after panel, title and five buttons in slots 2 to 6. The third value repeats the
    // scale buildLayout gave the close button.
    parts.back() = {close_.get(), 1.6f, kCloseScale};
    PopInParts(backdrop_.get(), 1.6, parts);
}

eng::Sprite* LevelChangePopup::ThemeButton(int i) const {
    return i >= 0 && i < kThemes ? buttons_[static_cast<std::size_t>(i)].get() : nullptr;
}
eng::Sprite* LevelChangePopup::Badge(int i) const {
    return i >= 0 && i < kThemes ? badges_[static_cast<std::size_t>(i)].get() : nullptr;
}

void LevelChangePopup::onTouchEnded(eng::Vec2 location) {
    if (IsTouchLocked()) return;
    if (IsTapped(close_.get(), this, location)) {
        TapEffect(close_.get(), true);
        Disable_Touch();
        run_action(act::seq(act::delay(kStepDelay), act::call([this] { remove_from_parent(); }), act::delay(kAfterStep)));
        return;
    }
    for (int i = 0; i < kThemes; ++i) {
        eng::Sprite* button = buttons_[static_cast<std::size_t>(i)].get();
        if (!IsTapped(button, this, location)) continue;
        // The running theme's button takes the tap and does nothing, leaving touches unlocked.
        if (button->tag() == kRunningTag) return;
        Disable_Touch();
        TapEffect(button, true);
        // The lock taken above lasts through this delay, so a second tap cannot queue another
        // confirmation; OpenConfirmation releases it.
        button->run_action(act::seq(act::delay(kStepDelay), act::call([this, view = i + 1] { OpenConfirmation(view); })));
        return;
    }
}

void LevelChangePopup::OpenConfirmation(int view) {
    // Unlocked before the confirmation is created, so the chooser stays usable if creation fails
    // or the player declines.
    Enable_Touch();
    auto confirmation = ThemeChangeConfirmation::create();
    if (!confirmation) return;
    add_child(confirmation, 100);
    confirmation->changeicon(view);
}

void LevelChangePopup::ChangeTheme(int view) {
    if (!is_theme(view)) {
        ENG_WARN("LevelChangePopup", "ChangeTheme(%d): not a theme; nothing changed", view);
        return;
    }
    // The old mark goes before the new one is set. From theme 2 to 4, index 1 gets its badge back
    // and index 3 loses its own; if view equals marked_, the later lines win and the button ends
    // up marked.
    if (marked_) {
        buttons_[static_cast<std::size_t>(marked_ - 1)]->set_tag(kOtherTag);
        badges_[static_cast<std::size_t>(marked_ - 1)]->set_visible(true);
    }
    marked_ = view;
    eng::Sprite* button = buttons_[static_cast<std::size_t>(view - 1)].get();
    button->set_tag(kRunningTag);
    badges_[static_cast<std::size_t>(view - 1)]->set_visible(false);
    marker_->set_position(button->position());
    // Needed when no theme was marked at opening, as the marker was then never shown.
    marker_->set_visible(true);
    PlaySound("SelectedSfx.mp3", false);

    const eng::Size s = button->content_size();
    // A copy of the button's picture that grows and fades for 1 s, the same time as the wait
    // before the switch.
    auto flash = createSprite(button, StoreKey("LvlChange_Pop%d.png", view), {s.width / 2, s.height / 2}, 1);
    flash->set_color({255, 255, 255});
    flash->run_action(act::together(act::scale_to(1.0, 1.3f), act::fade_out(1.0)));

    Disable_Touch();
    // Captures only the view, so the switch does not depend on the popup's members.
    button->run_action(act::seq(act::delay(kSwitchAfter), act::call([view] { LoadingScreen::RedirectView(view, true); })));
}
