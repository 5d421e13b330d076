// The room's own buttons that switch between the dress and the makeup side, and the switch
// itself: the zoom of the model, the slides of the four panels and the swap of the two view
// buttons. Other code tells the side from the marks the switch keeps: which view button is
// visible and the name of makeup_BottomPanel ("ON" on the makeup side).
#include "engine/core/actions.h"
#include "engine/graphics/sprite.h"
#include "engine/widgets/button.h"
#include "game/room/theme_room.h"
#include "game/shell/globals.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr float kViewSwitch = 0.5f;
constexpr float kMakeupZoom = 2.5f;
constexpr eng::Vec2 kHiddenSidePanel{600, 0};
constexpr eng::Vec2 kHiddenBottomPanel{0, -600};

void move(const std::shared_ptr<eng::Layer>& panel, float t, eng::Vec2 to) {
    if (panel) panel->run_action(act::move_to(t, to));
}

// The position of the side panel's selected category thumb (the one named "ON"); 0 when none is.
int selected_position(const std::vector<std::shared_ptr<eng::Button>>& thumbs) {
    for (std::size_t i = 0; i < thumbs.size(); ++i)
        if (thumbs[i]->name() == "ON") return static_cast<int>(i);
    return 0;
}

}  // namespace

bool ThemeRoom::AcceptsButtonTap(const eng::Sprite* button) const {
    return button && button->visible() && button->opacity() == 255 && IsTapped(button, this, TouchPoint);
}

bool ThemeRoom::ViewButtonTapped() {
    const bool to_makeup = AcceptsButtonTap(MakeupButton.get());
    if (!to_makeup && !AcceptsButtonTap(DressButton.get())) return false;
    TapEffect(to_makeup ? MakeupButton.get() : DressButton.get(), true);
    HoldTouchOFF(kViewSwitch);
    // A locked try-on of the category selected on the side being left is taken back first.
    setApplyItemDefault(SelectedCategoryId);
    if (to_makeup) {
        showMakeupView();
        SelectedCategoryId = room::kMakeupIdBase + selected_position(makeup_SidePanelThumbs);
    } else {
        showDressupView(kViewSwitch);
        SelectedCategoryId = selected_position(SidePanelThumbs);
    }
    return true;
}

void ThemeRoom::showMakeupView() { SwitchView(true, kViewSwitch); }

void ThemeRoom::showDressupView(float t) { SwitchView(false, t); }

void ThemeRoom::SwitchView(bool makeup, float t) {
    // One more action of the room, so that it takes no tap while the model zooms.
    run_action(act::delay(t));
    if (CharacterNode) {
        const float scale = makeup ? kMakeupZoom : 1.0f;
        const eng::Vec2 at = makeup ? Theme().makeup_zoom : eng::Vec2{0, 0};
        CharacterNode->run_action(act::together(act::scale_to(t, scale), act::move_to(t, at)));
        // The buttons swap on the next frame, as the zoom begins. The action lives on the
        // room's own child, so it cannot outlive the room.
        CharacterNode->run_action(act::call([this, makeup] {
            if (MakeupButton) MakeupButton->set_visible(!makeup);
            if (DressButton) DressButton->set_visible(makeup);
        }));
    }
    if (makeup) {
        hideSidePanel(t);
        hideBottomPanel(t);
        show_makeup_SidePanel(t);
        show_makeup_BottomPanel(t);
    } else {
        showSidePanel(t);
        showBottomPanel(t);
        hide_makeup_SidePanel(t);
        hide_makeup_BottomPanel(t);
    }
}

void ThemeRoom::showSidePanel(float t) { move(SidePanelLayer, t, {mrXMaxGap, 0}); }
void ThemeRoom::hideSidePanel(float t) { move(SidePanelLayer, t, kHiddenSidePanel); }
void ThemeRoom::showBottomPanel(float t) { move(BottomPanel, t, {0, -mrYMaxGap}); }
void ThemeRoom::hideBottomPanel(float t) { move(BottomPanel, t, kHiddenBottomPanel); }
void ThemeRoom::show_makeup_SidePanel(float t) { move(makeup_SidePanelLayer, t, {mrXMaxGap, 0}); }
void ThemeRoom::hide_makeup_SidePanel(float t) { move(makeup_SidePanelLayer, t, kHiddenSidePanel); }
