// The room's new-category notice: 1 s after entry the category that the level locks queued
// ("NewPanelUnlockIndex" = id + 1, "NewPanelUnlockType" 0 dress or 10 makeup) is announced with
// its side-panel icon, and the pending index is cleared as the popup shows.
//
// The index may have been left by another theme's room, whose category ids this room need not
// have, or disagree with its type: a position outside this room's icon list is skipped (one
// log line) and cleared all the same, so it is not tried again on every entry.
#include "engine/core/log.h"
#include "game/room/item_unlock_popup.h"
#include "game/room/theme_room.h"
#include "game/shell/store.h"

namespace {

constexpr int kNoticeZ = 100;

}  // namespace

void ThemeRoom::ShowNewCategoryNotice() {
    const int index = getUDint("NewPanelUnlockIndex");
    if (index < 1) return;
    const int type = getUDint("NewPanelUnlockType");
    const std::vector<std::string>& icons = type < room::kMakeupIdBase ? SidePanelIcons : makeup_SidePanelIcons;
    const long long position = static_cast<long long>(index) - type - 1;
    if (position < 0 || position >= static_cast<long long>(icons.size())) {
        ENG_WARN("ThemeRoom", "new-category notice %d (type %d) names no category of %s; skipped", index, type,
                 theme_.room_class.data());
        setUDint("NewPanelUnlockIndex", 0);
        return;
    }
    auto popup = ItemUnlockPopup::create();
    if (popup) {
        add_child(popup, kNoticeZ);
        popup->ItemChange(icons[static_cast<std::size_t>(position)]);
    }
    setUDint("NewPanelUnlockIndex", 0);
}
