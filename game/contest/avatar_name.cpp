/*
 * Builds picture file names from avatar numbers, replacing out-of-range numbers before the name is
 * formatted, and hangs the name label on an avatar node.
 */
#include "game/contest/avatar_name.h"

#include "engine/core/log.h"
#include "engine/graphics/label.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

std::shared_ptr<eng::Label> AddAvatarName(eng::Node* avatar, const std::string& name) {
    auto label = createLabel(avatar, name, "Alfredo_Heavy.ttf", 72, -23, 30, {255, 255, 255}, 1);
    label->set_dimensions({182, 50});
    label->set_horizontal_alignment(eng::TextHAlign::center);
    return label;
}

std::string AvatarIconFile(int avatar) {
    if (avatar < 1 || avatar > 12) {
        ENG_WARN("Avatar", "avatar %d is outside 1..12; showing avatar 1", avatar);
        avatar = 1;
    }
    return StoreKey("Avtar_Icon%d.png", avatar);
}

std::string OpponentAvatarFile(int avatar) {
    // Unlike AvatarIconFile(), this accepts 0 without a warning: 0 gives "Avtar_Icon0.png"
    // silently, 13 gives the same name after a log line.
    if (avatar < 0 || avatar > 12) {
        ENG_WARN("Avatar", "opponent avatar %d is outside 0..12; showing avatar 0", avatar);
        avatar = 0;
    }
    return StoreKey("Avtar_Icon%d.png", avatar);
}
