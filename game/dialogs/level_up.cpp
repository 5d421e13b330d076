/*
 * Builds a badge carrying two level labels in the same place and swaps one for the other on a
 * fixed timeline. init makes all the parts, locks touches and starts the timeline, whose last step
 * removes the popup. The numbers come from the global WhichLevel, which must already be raised: at
 * 7 the labels read 6 and 7.
 */
#include "game/dialogs/level_up.h"

#include <string>

#include "engine/core/actions.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/shell/globals.h"
#include "game/shell/ui_helpers.h"

namespace {
constexpr eng::Color3 kYellow{255, 255, 0};
constexpr eng::Color4 kBlue{0, 0, 255, 255};
constexpr eng::Vec2 kLevelPlace{262, 92};
}  // namespace

bool LevelUp::init() {
    if (!TouchLockLayer::init()) return false;
    backdrop_ = createSprite(this, "Transparent.png", {320, 568}, 1);
    badge_ = createSprite(this, "LC_LevelUp.png", {320, 568}, 1);
    old_level_ = makeLevelLabel(WhichLevel - 1);
    new_level_ = makeLevelLabel(WhichLevel);
    new_level_->set_visible(false);
    // Hidden at five times its size, so that shrinking to 1 looks like a stamp coming down.
    new_level_->set_scale(5.0f);
    ListenTouches(true, "LevelUp - ");
    Start_Effect();
    return true;
}

std::shared_ptr<eng::Label> LevelUp::makeLevelLabel(int level) {
    auto label = createLabel(badge_.get(), std::to_string(level), "Alfredo_Heavy.ttf", kLevelPlace.x, kLevelPlace.y,
                             100, kYellow, 1);
    label->enable_outline(kBlue, 2);
    label->set_dimensions({162, 103});
    label->set_horizontal_alignment(eng::TextHAlign::center);
    return label;
}

void LevelUp::Start_Effect() {
    using namespace eng::act;
    backdrop_->set_opacity(0);
    backdrop_->run_action(fade_in(1.2));
    PopupEffect(0.0f, badge_.get(), 1.0f, 1.0f);
    PlaySound("pop up open.mp3", false);
    // The new number reaches full size at 1.2 s, the moment the old one is scaled to nothing
    // beneath it.
    new_level_->run_action(seq(delay(1.0), show(), scale_to(0.2, 1.0f)));
    old_level_->run_action(seq(delay(1.2), scale_to(0.0, 0.0f)));
    // On the badge, not the layer: an action of the layer would read as its touch lock.
    badge_->run_action(seq(delay(kLifetime), call([self = eng::NodeRef<LevelUp>(this)] {
                               if (LevelUp* popup = self.get()) popup->remove_from_parent();
                           })));
}
