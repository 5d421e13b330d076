#include "game/screens/level_unlock_item_info.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/label.h"
#include "game/progress/level_wise_unlock.h"
#include "game/shell/globals.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr const char* kFont = "Alfredo_Heavy.ttf";
constexpr eng::Color3 kWhite{255, 255, 255};
constexpr eng::Color3 kYellow{255, 255, 0};
constexpr float kFirstBoxX = 117, kBoxY = 356, kBoxGap = 20;

// A label in a box of its own, the text shrinking to fit, centred horizontally.
void BoxedLabel(eng::Node* parent, const std::string& text, eng::Vec2 at, float size, eng::Size box) {
    auto label = createLabel(parent, text, kFont, at.x, at.y, size, kWhite, 1);
    if (!label) return;
    label->set_dimensions(box);
    label->set_horizontal_alignment(eng::TextHAlign::center);
}

}  // namespace

bool LevelUnlockItemInfo::init() {
    if (!TouchLockLayer::init()) return false;
    holder_ = eng::Layer::create();
    holder_->set_scale(0.0f);
    add_child(holder_, 6);
    ListenTouches(true, "LevelUnlockItemInfo - ");
    return true;
}

void LevelUnlockItemInfo::ShowItemUnlockPopup(int i) {
    if (i < kFirstBuilding || i > kLastBuilding) {
        ENG_WARN("LevelUnlockItemInfo", "no country behind building %d: nothing to show", i);
        remove_from_parent();
        return;
    }
    const std::vector<std::string> pictures = SetLevelWiseUnlockItem(i);

    panel_ = createSprite(holder_.get(), "ItemUnlockPopup.png", {320, 568}, 1);
    createSprite(panel_.get(), "ItemUnlockPopupDiamond.png", {53, 528}, 1);
    createLabel(panel_.get(), "Reward", kFont, 103, 586, 30, kWhite, 1);
    createLabel(panel_.get(), "Unlock new country", kFont, 381, 581, 30, kWhite, 1);
    const int reward = static_cast<std::size_t>(i) < LevelWiseUnlockDCost.size() ? LevelWiseUnlockDCost[static_cast<std::size_t>(i)] : 0;
    createLabel(panel_.get(), std::to_string(reward), kFont, 152, 527, 30, kWhite, 1);
    createLabel(panel_.get(), std::string(CountryNames[static_cast<std::size_t>(i)]), kFont, 379, 529, 30, kYellow, 1);
    addRows(pictures);

    // The win result pays from the table: give it back the running country's rows.
    SetLevelWiseUnlockItem(RunningCountry);

    holder_->run_action(act::ease_back_in(act::scale_to(0.2, 1.0f)));
    TouchMethod(kOpenLock);
}

// One box per row, side by side from x = 117: the row's picture, its name and its level. The
// row vectors can differ in length (a country without amounts); only rows every one of the
// names, levels and pictures has are shown.
void LevelUnlockItemInfo::addRows(const std::vector<std::string>& pictures) {
    const std::size_t rows = std::min({LevelWiseUnlockItemName.size(), LevelWiseUnlockItemLevel.size(), pictures.size()});
    float x = kFirstBoxX;
    for (std::size_t k = 0; k < rows; ++k) {
        auto box = createSprite(panel_.get(), "ItemUnlockPopupBox.png", {x, kBoxY}, 1);
        const eng::Size size = box->content_size();
        createSprite(box.get(), pictures[k], {size.width / 2, size.height / 2 + 10}, 1);
        BoxedLabel(box.get(), LevelWiseUnlockItemName[k], {75, 23}, 20, {100, 30});
        BoxedLabel(box.get(), "Unlock at Level " + std::to_string(LevelWiseUnlockItemLevel[k]), {77, 155}, 18, {120, 50});
        x += size.width + kBoxGap;
    }
}

void LevelUnlockItemInfo::HideItemUnlockPopup() {
    holder_->run_action(act::seq(act::ease_back_out(act::scale_to(0.2, 0.0f)),
                                 act::call([this] { remove_from_parent(); })));
    TouchMethod(kOpenLock);
}

void LevelUnlockItemInfo::onTouchEnded(eng::Vec2 /*location*/) {
    if (!IsTouchLocked()) HideItemUnlockPopup();
}
