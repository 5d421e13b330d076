// The category side panels: one column of category thumbs per side, in a clipped vertical
// scroll view at the right edge. A press on an open category shows its item strip; a press on
// a level-locked one shows, for 2.4 s, the bubble that names the level at which it opens.
#include "engine/core/actions.h"
#include "engine/graphics/clipping_node.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "game/room/theme_room.h"
#include "game/shell/globals.h"
#include "game/shell/ui_helpers.h"

namespace {

constexpr const char* kThumb = "MainThumb.png";
constexpr const char* kThumbSelected = "MainThumbSelected.png";
constexpr const char* kThumbLocked = "MainThumbLock.png";
constexpr const char* kInfo = "Info";
// Thumb i carries action tag 100 + i, and CategoryThumbPressed finds a category's position from
// that tag alone.
constexpr int kThumbActionTagBase = 100;

void set_look(eng::Button& thumb, const char* file) { thumb.load_images(file, file); }

}  // namespace

void ThemeRoom::createSidePanel() { BuildSidePanel(Side(false)); }
void ThemeRoom::create_makeup_SidePanel() { BuildSidePanel(Side(true)); }

// Builds one side's column through the pointers in `side`, so both sides share this code and
// differ only in id base and spacing. The category open flags must be up to date before the call,
// because each thumb's locked look is decided here.
void ThemeRoom::BuildSidePanel(SideMembers side) {
    auto layer = eng::Layer::create();
    add_child(layer, 2);
    layer->set_position(mrXMaxGap, 0);
    *side.panel_layer = layer;

    auto art = createSprite(layer.get(), "MainPanel.png", {576, 656}, 1);
    *side.panel_sprite = art;
    const eng::Size art_size = art->content_size();

    // The clipper image is the stencil for the scroll view: thumbs that scroll past its shape are
    // cut off instead of running over the rest of the room.
    auto clip = eng::ClippingNode::create(eng::Sprite::create("MainPanelClipper.png"));
    clip->set_alpha_threshold(0.1f);
    clip->set_position(art_size.width / 2, art_size.height / 2);
    art->add_child(clip, 1);

    auto scroll = eng::ScrollView::create({art_size.width, art_size.height - 30}, eng::ScrollDirection::vertical);
    // Measured from the clipper's origin, which sits at the centre of the panel art, hence the
    // negative offsets.
    scroll->set_position(-82, -250);
    scroll->set_bounce_enabled(true);
    scroll->set_touch_enabled(true);
    scroll->set_scroll_bar_enabled(false);
    clip->add_child(scroll, 2);
    *side.panel_scroll = scroll;

    // The icon list is refilled from the theme record, and its length is the category count here
    // and in CategoryThumbPressed. Icons and thumbs must therefore keep the same length and order.
    side.icons->clear();
    for (const room::CategoryRecord& c : theme_.side(side.makeup)) side.icons->emplace_back(c.icon);
    const int n = static_cast<int>(side.icons->size());
    const int id_base = side.makeup ? room::kMakeupIdBase : 0;

    side.thumbs->clear();
    // The column is laid out from the top down. Five dress categories start at y = 130 x 5 = 650,
    // five makeup ones at 675; with thumbs 100 high, each next one sits 130 lower, so the dress
    // thumbs stand at 650, 520, 390, 260 and 130.
    float y = static_cast<float>((side.makeup ? 135 : 130) * n);
    float last_height = 0;
    for (int i = 0; i < n; ++i) {
        auto thumb = eng::Button::create(kThumb, kThumb);
        side.thumbs->push_back(thumb);
        scroll->add_to_content(thumb);
        thumb->set_position(scroll->view_size().width / 2, y);
        thumb->set_action_tag(kThumbActionTagBase + i);
        const float h = thumb->content_size().height;
        // The callback keeps only this flag and asks Side for the member pointers at each press,
        // so it holds no reference to the local `side`.
        const bool makeup = side.makeup;
        thumb->set_touch_callback([this, makeup](eng::Button* sender, eng::TouchPhase phase) {
            CategoryThumbPressed(Side(makeup), sender, phase);
        });
        const eng::Size thumb_size = thumb->content_size();
        createSprite(thumb.get(), (*side.icons)[static_cast<std::size_t>(i)], {thumb_size.width / 2, thumb_size.height / 2}, 0);
        // A locked category still gets its icon and its callback, since a press on it has to open
        // the bubble.
        if (!isMainPanelUnlocked(id_base + i)) {
            set_look(*thumb, kThumbLocked);
            auto lock = createSprite(thumb.get(), "ThumbLockIcon.png", {30, thumb->content_size().height - 30}, 0);
            lock->set_scale(0.6f);
        }
        // Read again after the look is set, while the step below uses the height taken before it.
        // The last thumb's value goes into the content height.
        last_height = thumb->content_size().height;
        y -= h + 30;
    }
    // With five thumbs and a last height of 100 this gives 5 x 130 = 650 on the dress side and 648
    // on the makeup side.
    const float content_height = static_cast<float>(n) * (last_height + 30) - (side.makeup ? 2.0f : 0.0f);
    scroll->set_inner_size({scroll->view_size().width, content_height});
    scroll->scroll_to_top(1.0f, true);
    // The name "ON" is the selection mark: CategoryThumbPressed ignores a thumb that has it, and
    // the view switch reads it to find the side's selected category. An empty category list has no
    // front thumb to mark.
    if (n > 0) {
        set_look(*side.thumbs->front(), kThumbSelected);
        side.thumbs->front()->set_name("ON");
    }
}

void ThemeRoom::SidePanelThumbPressed(eng::Button* sender, eng::TouchPhase phase) {
    CategoryThumbPressed(Side(false), sender, phase);
}

void ThemeRoom::makeup_SidePanelThumbPressed(eng::Button* sender, eng::TouchPhase phase) {
    CategoryThumbPressed(Side(true), sender, phase);
}

// Finds the pressed category by tag, then either shows the lock bubble or moves the selection, the
// visible strip and the bottom panels to it. Both bottom panels must exist by then, as either
// side's press moves both.
void ThemeRoom::CategoryThumbPressed(SideMembers side, eng::Button* sender, eng::TouchPhase phase) {
    if (phase != eng::TouchPhase::ended || IsHeld() || side.icons->empty() || !sender) return;
    const int n = static_cast<int>(side.icons->size());
    const int id_base = side.makeup ? room::kMakeupIdBase : 0;
    for (int i = 0; i < n; ++i) {
        // Tag 102 matches i = 2, which is id 2 on the dress side and kMakeupIdBase + 2 on the
        // makeup side. A thumb that is faded or already selected matches nothing, so the press has
        // no effect.
        if (sender->action_tag() != kThumbActionTagBase + i || sender->opacity() != 255 || sender->name() == "ON")
            continue;
        const int id = id_base + i;
        if (!isMainPanelUnlocked(id)) {
            // A locked category leaves the selection, the strips and any try-on as they were.
            ShowLockedCategoryBubble(side, id);
            return;
        }
        // A locked try-on of the category selected so far is taken back first.
        setApplyItemDefault(SelectedCategoryId);
        // Clears every thumb of the side, the pressed one included, so the new mark has to be set
        // after this loop. Locked thumbs get their locked look back, not the plain one.
        for (int j = 0; j < n; ++j) {
            eng::Button& thumb = *(*side.thumbs)[static_cast<std::size_t>(j)];
            set_look(thumb, isMainPanelUnlocked(id_base + j) ? kThumb : kThumbLocked);
            // The strip list may be shorter than the category list; a category beyond its end is
            // selected without a strip.
            if (j < static_cast<int>(side.strips->size())) (*side.strips)[static_cast<std::size_t>(j)]->set_visible(false);
            thumb.set_name("OFF");
            // An open bubble goes with a dress category switch; a makeup one stays until it expires.
            if (!side.makeup) (*side.panel_sprite)->remove_child_by_name(kInfo);
        }
        // Changed only after setApplyItemDefault has used the old id; the other way round, the
        // try-on of the category being left would stay on the model.
        SelectedCategoryId = id;
        set_look(*sender, kThumbSelected);
        sender->set_name("ON");
        if (i < static_cast<int>(side.strips->size())) {
            eng::ScrollView& strip = *(*side.strips)[static_cast<std::size_t>(i)];
            strip.set_visible(true);
            // The second request replaces the first before a frame runs: the strip glides back
            // to its start from wherever it was left.
            strip.scroll_to_right(0.0f, true);
            strip.scroll_to_left(0.2f, true);
        }
        // Brings this side's bottom panel in and sends the other one out, both in zero time. The
        // makeup panel goes through its own show and hide methods because they also keep its "ON"
        // / "OFF" name.
        if (side.makeup) {
            show_makeup_BottomPanel(0);
            BottomPanel->run_action(eng::act::move_to(0, {0, -600}));
        } else {
            hide_makeup_BottomPanel(0);
            BottomPanel->run_action(eng::act::move_to(0, {0, -mrYMaxGap}));
        }
        TapSound();
        return;
    }
}

// Works as a toggle: while a bubble is open, a press on any locked category of the side only
// closes it, and the press after that opens a new one.
void ThemeRoom::ShowLockedCategoryBubble(SideMembers side, int id) {
    namespace act = eng::act;
    eng::Sprite* art = side.panel_sprite->get();
    if (art->child_by_name(kInfo)) {
        art->remove_child_by_name(kInfo);
        return;
    }
    // The scroll view's touch-began point, taken as a point of the room.
    const eng::Vec2 world = to_world_space((*side.panel_scroll)->touch_began_world());
    // Only the height follows the press. The x stays at 20, and the right-centre anchor makes the
    // bubble grow leftwards from there.
    const float y = art->to_node_space(world).y;
    auto bubble = createSprite(art, "SIdePanelInfo.png", {20, y}, 1);
    bubble->set_anchor({1.0f, 0.5f});
    bubble->set_scale(0);
    bubble->set_name(kInfo);
    // The final remove_self matters for the toggle above: a bubble left at scale 0 would still be
    // found by name, and the next press would seem to do nothing.
    bubble->run_action(act::seq(act::scale_to(0.2, 0.7f), act::delay(2.0), act::scale_to(0.2, 0.0f), act::remove_self()));
    // A dress category opens at its stored level, a makeup one a level later.
    const int level = getMainPanelUnLockLevel(id) + (id >= room::kMakeupIdBase ? 1 : 0);
    // The fixed text is 26 characters and a 32-bit int prints in at most 11, so 64 bytes are
    // enough.
    char text[64];
    std::snprintf(text, sizeof text, "Item will unlock at level %d", level);
    const eng::Size size = bubble->content_size();
    auto label = createLabel(bubble.get(), text, "ArialRoundedMTStd-ExtraBold.otf", size.width / 2, size.height / 2, 30,
                             {0, 0, 0}, 1);
    label->set_dimensions({170, 70});
    label->set_anchor({0.5f, 0.5f});
    label->set_position(size.width / 2, size.height / 2);
    label->set_horizontal_alignment(eng::TextHAlign::center);
    label->set_vertical_alignment(eng::TextVAlign::top);
}
