// The item strips: one bottom panel per side, pinned to the bottom edge, holding one
// horizontal strip of item thumbs per category (the None thumb first). Building the strips is
// where the room first asks the item locks about every item: free items become owned, and
// each locked item's thumb shows its cost badge.
//
// Strips, thumb lists, prefixes and counts are indexed by category position (the id on the
// dress side, id - 10 on the makeup side) and sized from the theme record.
#include "engine/core/actions.h"
#include "engine/graphics/sprite.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "game/room/theme_room.h"
#include "game/room/unlock_screen.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

constexpr const char* kThumb = "BottomThumb.png";
constexpr const char* kThumbSelected = "BottomThumbSelected.png";
constexpr float kStripHeight = 130;

}  // namespace

void ThemeRoom::createBottomPanel() { BuildBottomPanel(Side(false)); }
void ThemeRoom::create_makeup_BottomPanel() { BuildBottomPanel(Side(true)); }

void ThemeRoom::BuildBottomPanel(SideMembers side) {
    auto layer = eng::Layer::create();
    add_child(layer, 2);
    layer->set_position(0, -mrYMaxGap);
    if (side.makeup) layer->set_name("ON");
    *side.bottom_panel = layer;

    auto art = createSprite(layer.get(), "BottomPanel.png", {320, 154}, 1);
    art->set_anchor({0.5f, 1.0f});

    const std::span<const room::CategoryRecord> categories = theme_.side(side.makeup);
    const std::size_t n = std::min(side.icons->size(), categories.size());
    side.strips->clear();
    for (std::size_t i = 0; i < n; ++i) {
        auto strip = eng::ScrollView::create({640 + mrXMaxGap, kStripHeight}, eng::ScrollDirection::horizontal);
        strip->set_position(4 - mrXGap, 8);
        strip->set_touch_enabled(true);
        strip->set_bounce_enabled(true);
        strip->set_scroll_bar_enabled(false);
        layer->add_child(strip, 2);
        strip->set_visible(false);
        side.strips->push_back(std::move(strip));
    }
    if (!side.strips->empty()) side.strips->front()->set_visible(true);

    side.prefixes->clear();
    side.counts->clear();
    for (std::size_t i = 0; i < n; ++i) {
        side.prefixes->emplace_back(categories[i].thumb_prefix);
        side.counts->push_back(categories[i].item_count);
    }

    side.item_thumbs->assign(n, {});
    // A first visit draws every lock layout and price of the side, with their marks and the
    // free items owned: one store write, so that a killed process leaves all of it or none
    // (never a mark without its price).
    StoreGroup first_visit;
    for (std::size_t i = 0; i < n; ++i) {
        const int id = categories[i].id;
        const int count = (*side.counts)[i];
        eng::ScrollView& strip = *(*side.strips)[i];
        auto& thumbs = (*side.item_thumbs)[i];
        float x = 60;
        float last_width = 0;
        for (int j = 0; j < count; ++j) {
            auto thumb = eng::Button::create(kThumb, kThumb, kThumb);
            thumbs.push_back(thumb);
            thumb->set_position(x, kStripHeight * 0.5f);
            strip.add_to_content(thumb);
            thumb->set_tag(100 * (static_cast<int>(i) + 1) + j);
            const float w = thumb->content_size().width;
            const bool makeup = side.makeup;
            thumb->set_touch_callback([this, makeup](eng::Button* sender, eng::TouchPhase phase) {
                ItemThumbPressed(Side(makeup), sender, phase);
            });
            const eng::Size size = thumb->content_size();
            const eng::Vec2 centre{size.width / 2, size.height / 2};
            createSprite(thumb.get(), j == 0 ? std::string("BottomNone.png") : (*side.prefixes)[i] + std::to_string(j) + ".png",
                         centre, 0);
            auto badge = TPSprite::create("BottomDiamondCostPanel.png");
            badge->set_position(centre);
            thumb->add_child(badge, 1, kCostBadgeTag);
            badge->set_visible(false);
            if (!isUnlocked(id, j)) {
                badge->set_visible(true);
                const int kind = getLockIndex(id, j, count);
                setLockPrice(id, j, count);
                if (kind == 0) {
                    badge->set_visible(false);
                    setUnlocked(id, j, true);
                } else {
                    auto diamond = createSprite(badge.get(), "BottomDiamondCost.png", {badge->content_size().width - 8, 22}, 0);
                    diamond->set_anchor({1.0f, 0.5f});
                }
            }
            last_width = w;
            x += w + 30;
        }
        if (!thumbs.empty()) {
            thumbs.front()->load_images(kThumbSelected, kThumbSelected);
            thumbs.front()->set_name("ON");
        }
        strip.set_inner_size({(last_width + 30) * static_cast<float>(thumbs.size()), kStripHeight});
    }
}

void ThemeRoom::BottomPanelThumbPressed(eng::Button* sender, eng::TouchPhase phase) { ItemThumbPressed(Side(false), sender, phase); }

void ThemeRoom::makeup_BottomPanelThumbPressed(eng::Button* sender, eng::TouchPhase phase) {
    ItemThumbPressed(Side(true), sender, phase);
}

// Turns the pressed thumb's tag back into a category id and a one-based item number. On the makeup
// side tag 305 is found at i = 2, j = 5 and becomes id 12, item 6; applyOnCharacter takes the 1
// off again. A tag that matches no thumb does nothing.
void ThemeRoom::ItemThumbPressed(SideMembers side, eng::Button* sender, eng::TouchPhase phase) {
    if (phase != eng::TouchPhase::ended || IsHeld() || !sender) return;
    for (std::size_t i = 0; i < side.item_thumbs->size(); ++i) {
        auto& thumbs = (*side.item_thumbs)[i];
        for (std::size_t j = 0; j < thumbs.size(); ++j) {
            if (thumbs[j]->tag() != sender->tag()) continue;
            const int id = static_cast<int>(i) + (side.makeup ? room::kMakeupIdBase : 0);
            ItemChosen(side, id, static_cast<int>(j) + 1);
            return;
        }
    }
}

// The id already tells the sides apart, so the side is not needed here.
void ThemeRoom::ItemChosen(SideMembers /*side*/, int id, int item_number) { applyOnCharacter(id, item_number, true); }

// The name changes as the slide starts, so it tells where the panel is heading, not where it is.
// Without a makeup panel the call does nothing.
void ThemeRoom::show_makeup_BottomPanel(float t) {
    if (!makeup_BottomPanel) return;
    makeup_BottomPanel->run_action(eng::act::move_to(t, {0, -mrYMaxGap}));
    makeup_BottomPanel->set_name("ON");
}

void ThemeRoom::hide_makeup_BottomPanel(float t) {
    if (!makeup_BottomPanel) return;
    makeup_BottomPanel->run_action(eng::act::move_to(t, {0, -600}));
    makeup_BottomPanel->set_name("OFF");
}
