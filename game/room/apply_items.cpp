// Applying items to the model: the item strips' presses end in applyOnCharacter, a category or
// view switch takes a locked try-on back with setApplyItemDefault.
//
// Invariants kept here:
// - The applied thumb of a strip is the one named "Apply" (both images "BottomThumbSelected.png");
//   every other thumb is "NotApply" with "BottomThumb.png". After a reset to None the None thumb
//   shows selected but keeps "NotApply", so a later press on it still acts.
// - A tagged layer's tag is the item index it shows (try-ons included), 0 after None or a reset.
// - ViewItemApply[side][id] is true exactly while an owned item other than None is applied.
// - A category has at most one fly-in whose finish is pending: a press on the category, its
//   None thumb or a reset (setApplyItemDefault, the exclusive pair) stops it and removes its
//   copy, so a finish never puts an item back on a layer that has been reset since.
// - A garment the exclusive pair took off hides 0.2 s later, unless that garment's own layer
//   is shown or reset again first: then the pending hide is stopped.
#include <string>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "game/dialogs/daily_task.h"
#include "game/room/item_behaviour.h"
#include "game/room/theme_room.h"
#include "game/room/unlock_screen.h"
#include "game/shell/globals.h"
#include "game/shell/ui_helpers.h"

namespace {

constexpr const char* kThumb = "BottomThumb.png";
constexpr const char* kThumbSelected = "BottomThumbSelected.png";
constexpr const char* kApplied = ThemeRoom::kAppliedName;
constexpr const char* kNotApplied = "NotApply";
constexpr std::uint8_t kPreviewClear = 255;
constexpr std::uint8_t kTryOnBound = 199;  // at most this: a locked try-on shows

static_assert(kViewItemApplySize == 40, "the pending lists are sized like ViewItemApply");

bool in_slots(int id) { return id >= 0 && id < kViewItemApplySize; }

void set_look(eng::Button& thumb, const char* file) { thumb.load_images(file, file); }

// Every thumb unselected and "NotApply".
void clear_strip(std::vector<std::shared_ptr<eng::Button>>& thumbs) {
    for (auto& thumb : thumbs) {
        set_look(*thumb, kThumb);
        thumb->set_name(kNotApplied);
    }
}

bool& view_item_apply(const room::CategoryRecord& c) { return ViewItemApply[c.makeup() ? 1 : 0][c.id]; }

}  // namespace

std::vector<std::shared_ptr<eng::Button>>* ThemeRoom::ThumbsOf(int id) {
    const room::CategoryRecord* c = theme_.category(id);
    auto& lists = id >= room::kMakeupIdBase ? makeup_ItemThumbs : ItemThumbs;
    if (!c || static_cast<std::size_t>(c->position()) >= lists.size()) return nullptr;
    return &lists[static_cast<std::size_t>(c->position())];
}

eng::ScrollView* ThemeRoom::StripOf(int id) {
    const room::CategoryRecord* c = theme_.category(id);
    auto& strips = id >= room::kMakeupIdBase ? makeup_ItemStrips : ItemStrips;
    if (!c || static_cast<std::size_t>(c->position()) >= strips.size()) return nullptr;
    return strips[static_cast<std::size_t>(c->position())].get();
}

void ThemeRoom::RestorePreviewButton() {
    if (!PreviewButton) return;
    PreviewButton->set_opacity(kPreviewClear);
    PreviewButton->remove_child_by_name("Info");
}

void ThemeRoom::applyOnCharacter(int id, int itemNumber, bool fromPress) {
    if (child_by_tag(UnlockScreen::kTag)) return;
    const room::CategoryRecord* category = theme_.category(id);
    const int j = itemNumber - 1;
    std::vector<std::shared_ptr<eng::Button>>* thumbs = ThumbsOf(id);
    eng::Sprite* layer = CharacterLayer(id);
    if (!category || !thumbs || !layer || !in_slots(id)) {
        ENG_WARN("ThemeRoom", "applyOnCharacter: %s has no category %d", theme_.room_class.data(), id);
        return;
    }
    if (j < 0 || static_cast<std::size_t>(j) >= thumbs->size()) {
        ENG_WARN("ThemeRoom", "applyOnCharacter: category %d has no item %d", id, itemNumber);
        return;
    }

    RestorePreviewButton();
    const bool owned = isUnlocked(id, j);
    // The unlock screen dims the preview button; the item is tried on all the same.
    if (!owned) OpenUnlockScreen(id, j);

    if ((*thumbs)[static_cast<std::size_t>(j)]->name() == kApplied) {
        if (fromPress) TapSound();
        return;
    }
    TapSound();
    if (theme_.exclusive_pair) {
        const auto [first, second] = *theme_.exclusive_pair;
        if (id == first) ResetPairPartner(second);
        if (id == second) ResetPairPartner(first);
    }

    clear_strip(*thumbs);
    eng::Button& pressed = *(*thumbs)[static_cast<std::size_t>(j)];
    set_look(pressed, kThumbSelected);
    pressed.set_name(kApplied);
    view_item_apply(*category) = owned;

    // This layer is shown or reset now: what was pending on it is over.
    CancelFlyIn(id);
    layer->stop_action(pending_pair_hide_[static_cast<std::size_t>(id)]);

    const room::ItemBehaviour behaviour = room::BehaviourOf(theme_, *category);
    if (behaviour.tagged) layer->set_tag(j);
    if (behaviour.shown == room::ShownWhen::at_press) layer->set_visible(true);

    if (j == 0) {
        if (category->kind == room::CategoryKind::default_present) {
            layer->set_texture(room::LayerFileName(theme_, id, 0));
            if (theme_.exclusive_pair && (id == theme_.exclusive_pair->first || id == theme_.exclusive_pair->second))
                layer->set_visible(true);
        } else {
            layer->set_visible(false);
        }
        pressed.set_name(kNotApplied);
        view_item_apply(*category) = false;
        return;
    }

    if (category->name == "Lip" && !LipstickCounted) {
        LipstickCounted = true;
        DailyTask::INCDailyC(UseLipstick, 1);
    }
    StartFlyIn(*category, *layer, j);
}

void ThemeRoom::ResetPairPartner(int other) {
    const room::CategoryRecord* category = theme_.category(other);
    std::vector<std::shared_ptr<eng::Button>>* thumbs = ThumbsOf(other);
    eng::Sprite* layer = CharacterLayer(other);
    if (!category || !thumbs || thumbs->empty() || !layer || !in_slots(other)) return;
    CancelFlyIn(other);
    // Hidden when the pressed garment's copy arrives; a later reset starts the wait again.
    auto& hide = pending_pair_hide_[static_cast<std::size_t>(other)];
    layer->stop_action(hide);
    hide = layer->run_action(eng::act::seq(eng::act::delay(kFlyInTime), eng::act::hide()));
    clear_strip(*thumbs);
    view_item_apply(*category) = false;
    set_look(*thumbs->front(), kThumbSelected);
    layer->set_texture(room::LayerFileName(theme_, other, 0));
    layer->set_tag(0);
}

void ThemeRoom::StartFlyIn(const room::CategoryRecord& category, eng::Sprite& layer, int index) {
    namespace act = eng::act;
    // Where the touch on the strip began (world), and the layer's place, both in the room.
    eng::ScrollView* strip = StripOf(category.id);
    const eng::Vec2 start = strip ? to_node_space(strip->touch_began_world()) : TouchPoint;
    const eng::Vec2 end = to_node_space(CharacterNode->to_world_space(layer.position()));
    const float scale = layer.scale_x();

    auto copy = createSprite(this, room::LayerFileName(theme_, category.id, index), start, 5);
    copy->set_scale(0.3f * scale);
    eng::NodeRef<ThemeRoom> self(this);
    const int id = category.id;
    const eng::ActionHandle action = copy->run_action(
        act::seq(act::together(act::move_to(kFlyInTime, end), act::scale_to(kFlyInTime, scale)), act::call([self, id, index] {
                     if (ThemeRoom* room = self.get()) room->FinishFlyIn(id, index);
                 }),
                 act::remove_self()));
    pending_fly_in_[static_cast<std::size_t>(id)] = {eng::NodeRef<eng::Sprite>(copy), action};
}

void ThemeRoom::FinishFlyIn(int id, int index) {
    pending_fly_in_[static_cast<std::size_t>(id)] = {};
    const room::CategoryRecord* category = theme_.category(id);
    eng::Sprite* layer = CharacterLayer(id);
    if (!category || !layer) return;
    const room::ItemBehaviour behaviour = room::BehaviourOf(theme_, *category);
    Appriciation();
    PlaySound("ItemApplySparckle.mp3", false);
    auto sparkle = AddParticle(CharacterNode.get(), "Play_Particle.plist", layer->position() + behaviour.sparkle_offset,
                               false, true, 1);
    if (sparkle && category->makeup()) sparkle->set_scale(room::kMakeupSparkleScale);
    if (behaviour.shown == room::ShownWhen::at_finish) layer->set_visible(true);
    layer->set_texture(room::LayerFileName(theme_, id, index));
}

void ThemeRoom::CancelFlyIn(int id) {
    if (!in_slots(id)) return;
    PendingFlyIn& pending = pending_fly_in_[static_cast<std::size_t>(id)];
    if (eng::Sprite* copy = pending.copy.get(); copy && copy->action_running(pending.action)) {
        copy->stop_action(pending.action);
        copy->remove_from_parent();
    }
    pending = {};
}

void ThemeRoom::setApplyItemDefault(int id) {
    if (!PreviewButton || PreviewButton->opacity() > kTryOnBound) return;
    RestorePreviewButton();
    const room::CategoryRecord* category = theme_.category(id);
    std::vector<std::shared_ptr<eng::Button>>* thumbs = ThumbsOf(id);
    eng::Sprite* layer = CharacterLayer(id);
    if (!category || !thumbs || thumbs->empty() || !layer || !in_slots(id)) {
        ENG_WARN("ThemeRoom", "setApplyItemDefault: %s has no category %d", theme_.room_class.data(), id);
        return;
    }
    clear_strip(*thumbs);
    view_item_apply(*category) = false;
    set_look(*thumbs->front(), kThumbSelected);
    CancelFlyIn(id);
    if (category->kind == room::CategoryKind::default_present)
        layer->set_texture(room::LayerFileName(theme_, id, 0));
    else
        layer->set_visible(false);
    layer->set_tag(0);
}
