// The submit card: the room's state between dressing and the contest. The Preview tap opens it,
// the top panel's back button closes it again (hideSubmitCard), and the top panel's "Submit
// look" tests the look. Every move showSubmitCard makes is relative, or to a fixed place that
// hideSubmitCard undoes, so the two always run as a pair; which side the room was on is read
// back from the room itself (the makeup button shows on the dress side).
#include "engine/core/actions.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/room/theme_room.h"
#include "game/shell/globals.h"
#include "game/shell/top_panel.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr double kSlide = 1.0;
constexpr double kZoom = 0.5;
constexpr float kCardShift = 500;
constexpr int kUnlockScreenTag = 428862;
constexpr std::uint8_t kDimmedAtMost = 199;  // a locked try-on dims Preview to 100

void slide_by(eng::Node* node, float dx) {
    if (node) node->run_action(act::move_by(kSlide, {dx, 0}));
}

void move_to(eng::Node* node, eng::Vec2 to) {
    if (node) node->run_action(act::move_to(kSlide, to));
}

// The top panel's parts that trade places with the card, moved by `sign` x their distance.
void slide_top_panel(TopPanel* panel, float sign) {
    if (!panel) return;
    slide_by(panel->SettingButton(), -kCardShift * sign);
    slide_by(panel->LevelButton(), -kCardShift * sign);
    slide_by(panel->LevelIndicator(), -kCardShift * sign);
    slide_by(panel->BackButton(), kCardShift * sign);
    slide_by(panel->LevelChangeButton(), kCardShift * sign);
    slide_by(panel->DiamondPanel(), 2 * kCardShift * sign);
}

// The bubble over a dimmed Preview button.
void show_purchase_bubble(eng::Sprite& preview) {
    const eng::Size s = preview.content_size();
    auto bubble = createSprite(&preview, "PreviewInfo.png", {s.width / 2, s.height / 2}, 1);
    bubble->set_anchor({0.5f, 0.0f});
    bubble->set_name("Info");
    bubble->set_scale(0);
    bubble->run_action(
        act::seq(act::scale_to(0.2, 0.7f), act::delay(2.0), act::scale_to(0.2, 0.0f), act::remove_self()));
    const eng::Size b = bubble->content_size();
    if (auto label = createLabel(bubble.get(), "You need to purchase the item to procees!",
                                 "ArialRoundedMTStd-ExtraBold.otf", b.width / 2, b.height / 2, 30, {0, 0, 0}, 1)) {
        label->set_dimensions({170, 70});
        label->set_horizontal_alignment(eng::TextHAlign::center);
    }
}

}  // namespace

TopPanel* ThemeRoom::RoomTopPanel() const { return Theme().top_panel ? Theme().top_panel->get() : nullptr; }

bool ThemeRoom::PreviewTapped() {
    eng::Sprite* preview = PreviewButton.get();
    if (!preview || !preview->visible() || !IsTapped(preview, this, TouchPoint)) return false;
    HoldTouchOFF(0.5f);
    preview->remove_child_by_name("Info");
    if (preview->opacity() <= kDimmedAtMost) {
        show_purchase_bubble(*preview);
        return true;
    }
    TapEffect(preview, true);
    preview->run_action(act::seq(act::delay(0.3), act::call([this] { showSubmitCard(); })));
    return true;
}

void ThemeRoom::showSubmitCard() {
    move_to(SidePanelLayer.get(), {600, 0});
    move_to(BottomPanel.get(), {0, -600});
    move_to(makeup_SidePanelLayer.get(), {600, 0});
    hide_makeup_BottomPanel(static_cast<float>(kSlide));
    for (eng::Sprite* button : {MakeupButton.get(), DressButton.get()})
        if (button) button->run_action(act::seq(act::move_by(kSlide, {kCardShift, 0}), act::fade_to(0, 0)));
    slide_by(PreviewButton.get(), kCardShift);

    TopPanel* panel = RoomTopPanel();
    slide_top_panel(panel, 1);
    if (panel) {
        for (eng::Node* part : {static_cast<eng::Node*>(panel->SubmitButton()), static_cast<eng::Node*>(panel->SubmitLabel())})
            if (part)
                part->run_action(act::seq(act::delay(kSlide), act::call([part] { part->set_scale(0); }), act::show(),
                                          act::scale_to(kZoom, 1.0f)));
    }
    if (CharacterNode)
        CharacterNode->run_action(act::together(act::scale_to(kZoom, 1.0f), act::move_to(kZoom, {50, 0})));
    HoldTouchOFF(1.0f);
}

void ThemeRoom::hideSubmitCard() {
    remove_child_by_tag(kUnlockScreenTag);
    const bool dress_side = MakeupButton && MakeupButton->visible();
    for (eng::Sprite* button : {MakeupButton.get(), DressButton.get()})
        if (button) {
            button->set_opacity(255);
            slide_by(button, -kCardShift);
        }
    slide_by(PreviewButton.get(), -kCardShift);
    if (dress_side) {
        move_to(SidePanelLayer.get(), {mrXMaxGap, 0});
        move_to(BottomPanel.get(), {0, -mrYMaxGap});
    } else {
        move_to(makeup_SidePanelLayer.get(), {mrXMaxGap, 0});
        show_makeup_BottomPanel(static_cast<float>(kSlide));
    }

    TopPanel* panel = RoomTopPanel();
    slide_top_panel(panel, -1);
    if (panel) {
        for (eng::Node* part : {static_cast<eng::Node*>(panel->SubmitButton()), static_cast<eng::Node*>(panel->SubmitLabel())})
            if (part) part->run_action(act::seq(act::scale_to(kZoom, 0.0f), act::hide()));
    }
    if (CharacterNode) {
        if (dress_side)
            CharacterNode->run_action(act::move_to(kZoom, {0, 0}));
        else
            CharacterNode->run_action(act::together(act::scale_to(kSlide, 2.5f), act::move_to(kSlide, Theme().makeup_zoom)));
    }
    HoldTouchOFF(1.0f);
}
