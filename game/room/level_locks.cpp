// Category level locks: which of the six level-locked categories (Purse, Shoes, Blush,
// Necklace, Earring, EyeLash) are open, recomputed from WhichLevel at every room entry and kept
// in the store, and the new-category notice queued the first time one is found open. The keys
// carry the category id alone in most rooms, so those rooms share them; a room whose record
// says so puts the theme first (theme-scoped keys).
#include "engine/core/log.h"
#include "game/room/theme_room.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"

namespace {

constexpr int kIdsWithAFlag = 50;  // every id 0..49 reads open unless its room locks it

}  // namespace

std::string ThemeRoom::LevelKey(const char* what, int id) const {
    // what: "Unlocked", "UnlockLevel" or "UnlockedPopup".
    if (theme_.level_keys == room::LevelKeyForm::theme_scoped)
        return StoreKey(("Is%dMainPanel%d" + std::string(what)).c_str(), RunningView, id);
    return StoreKey(("IsMainPanel%d" + std::string(what)).c_str(), id);
}

int ThemeRoom::LevelLockedId(room::LevelLock lock) const {
    for (const auto& side : {theme_.dress, theme_.makeup})
        for (const room::CategoryRecord& c : side)
            if (c.level_lock == lock) return c.id;
    return -1;
}

void ThemeRoom::setMainPanelUnLockLevel() {
    using L = room::LevelLock;
    const std::pair<L, int> levels[] = {
        {L::dress_0, DUnLockIndex.at(0)},  {L::dress_1, DUnLockIndex.at(1)},  {L::makeup_0, MUnLockIndex.at(0)},
        {L::makeup_1, MUnLockIndex.at(1)}, {L::makeup_2, MUnLockIndex.at(2)}, {L::makeup_3, MUnLockIndex.at(3)}};
    for (const auto& [lock, level] : levels) {
        const int id = LevelLockedId(lock);
        if (id < 0) continue;
        setUDint(LevelKey("UnlockLevel", id), level);
        ENG_LOG("ThemeRoom", "Set %s==%d", LevelKey("UnlockLevel", id).c_str(), getUDint(LevelKey("UnlockLevel", id)));
    }
}

void ThemeRoom::setMainPanelLockIndex() {
    // One store write: a killed process never leaves every category open, nor a notice's mark
    // without the notice.
    StoreGroup locks;
    for (int id = 0; id < kIdsWithAFlag; ++id) setUDbool(LevelKey("Unlocked", id), true);
    setMainPanelUnLockLevel();
    using L = room::LevelLock;
    // A dress category opens at its level, a makeup one a level later.
    for (const L lock : {L::dress_0, L::dress_1, L::makeup_0, L::makeup_1, L::makeup_2, L::makeup_3}) {
        const int id = LevelLockedId(lock);
        if (id < 0) continue;
        const bool makeup = id >= room::kMakeupIdBase;
        setUDbool(LevelKey("Unlocked", id), false);
        const int level = getMainPanelUnLockLevel(id);
        ENG_LOG("ThemeRoom", "%s WhichLevel==%d, getMainPanelUnLockLevel(%d)==%d", makeup ? "MLockIndex" : "DLockIndex",
                WhichLevel, id, level);
        if (makeup ? WhichLevel > level : WhichLevel >= level) {
            if (!getUDbool(LevelKey("UnlockedPopup", id))) {
                setUDint("NewPanelUnlockIndex", id + 1);
                setUDint("NewPanelUnlockType", makeup ? room::kMakeupIdBase : 0);
                setUDbool(LevelKey("UnlockedPopup", id), true);
            }
            setUDbool(LevelKey("Unlocked", id), true);
        }
        ENG_LOG("ThemeRoom", "setMainPanelLockIndex %s==%d", LevelKey("Unlocked", id).c_str(),
                getUDbool(LevelKey("Unlocked", id)) ? 1 : 0);
    }
}

bool ThemeRoom::isMainPanelUnlocked(int id) const {
    const bool open = getUDbool(LevelKey("Unlocked", id));
    ENG_LOG("ThemeRoom", "Unlock %s==%d", LevelKey("Unlocked", id).c_str(), open ? 1 : 0);
    return open;
}

int ThemeRoom::getMainPanelUnLockLevel(int id) const {
    const int level = getUDint(LevelKey("UnlockLevel", id));
    ENG_LOG("ThemeRoom", "Get %s==%d", LevelKey("UnlockLevel", id).c_str(), level);
    return level;
}
