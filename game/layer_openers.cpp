// The layers `open NAME` can add, one row each. Each row does what the layer's own opener does
// after creating it: add it to the opener at z 100, and call what the opener calls next.
#include "game/layer_openers.h"

#include <array>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "game/contest/not_fully_dressed.h"
#include "game/contest/player_match_screen.h"
#include "game/dialogs/chest_room.h"
#include "game/dialogs/daily_task.h"
#include "game/dialogs/spin_popup.h"
#include "game/dialogs/diamond_earn_popup.h"
#include "game/dialogs/exit_popup.h"
#include "game/dialogs/level_complete.h"
#include "game/dialogs/level_fail.h"
#include "game/dialogs/level_up.h"
#include "game/dialogs/setting_popup.h"
#include "game/room/item_unlock_popup.h"
#include "game/screens/avtar_screen.h"
#include "game/screens/country_unlock_popup.h"
#include "game/screens/level_change_popup.h"
#include "game/screens/level_screen.h"
#include "game/screens/model_selection.h"
#include "game/screens/profile_screen.h"
#include "game/shell/top_panel.h"

namespace {

constexpr int kLayerZ = 100;

// The plain opener: create, add at z 100.
template <class L>
bool AddLayer(eng::Node& root) {
    auto layer = L::create();
    if (!layer) return false;
    root.add_child(layer, kLayerZ);
    return true;
}

// The diamond offer as the top panel and the hub open it.
bool AddFreeDiamondOffer(eng::Node& root) {
    auto offer = DiamondEarnPopup::create();
    if (!offer) return false;
    root.add_child(offer, kLayerZ);
    offer->ChangePopup(FreeDiamonds);
    return true;
}

// The new-category notice as a room shows it, here with the Purse's icon (the first category
// the level locks open on the dress side).
bool AddItemUnlockPopup(eng::Node& root) {
    auto popup = ItemUnlockPopup::create();
    if (!popup) return false;
    root.add_child(popup, kLayerZ);
    popup->ItemChange("C_D_M_Purse.png");
    return true;
}

constexpr std::array kLayerOpeners = {
    LayerOpenerRow{"SettingPopup", &AddLayer<SettingPopup>},
    LayerOpenerRow{"PlayerMatchScreen", &AddLayer<PlayerMatchScreen>},
    LayerOpenerRow{"DailyTask", &AddLayer<DailyTask>},
    LayerOpenerRow{"SpinPopup", &AddLayer<SpinPopup>},
    LayerOpenerRow{"ExitPopup", &AddLayer<ExitPopup>},
    LayerOpenerRow{"DiamondEarnPopup", &AddFreeDiamondOffer},
    LayerOpenerRow{"LevelChangePopup", &AddLayer<LevelChangePopup>},
    LayerOpenerRow{"NotFullyDressed", &AddLayer<NotFullyDressed>},
    LayerOpenerRow{"TopPanel", &AddLayer<TopPanel>},
    // The hub's progression screens (the avatar choice is the profile's, added to the profile).
    LayerOpenerRow{"LevelScreen", &AddLayer<LevelScreen>},
    LayerOpenerRow{"ModelSelection", &AddLayer<ModelSelection>},
    LayerOpenerRow{"ProfileScreen", &AddLayer<ProfileScreen>},
    LayerOpenerRow{"AvtarScreen", &AddLayer<AvtarScreen>},
    // The country reward as the hub's arrival decisions add it; it pays only while
    // "NewCountryUnlock" says a reward is owed.
    LayerOpenerRow{"CountryUnlockPopup", &AddLayer<CountryUnlockPopup>},
    // The results, as the room's contest adds them (a result on a scene other than a room
    // hands over to nobody when it closes); the chest room as the win result adds it.
    LayerOpenerRow{"LevelComplete", &AddLayer<LevelComplete>},
    LayerOpenerRow{"LevelFail", &AddLayer<LevelFail>},
    LayerOpenerRow{"LevelUp", &AddLayer<LevelUp>},
    LayerOpenerRow{"ChestRoom", &AddLayer<ChestRoom>},
    // The rooms' new-category notice.
    LayerOpenerRow{"ItemUnlockPopup", &AddItemUnlockPopup},
};

}  // namespace

const LayerOpenerRow* FindLayerOpener(std::string_view name) {
    for (const LayerOpenerRow& row : kLayerOpeners)
        if (row.name == name) return &row;
    return nullptr;
}

std::span<const LayerOpenerRow> LayerOpenerRows() { return kLayerOpeners; }

std::string LayerOpenerNames() {
    std::string names;
    for (const LayerOpenerRow& row : kLayerOpeners) {
        if (!names.empty()) names += ", ";
        names += row.name;
    }
    return names;
}

std::string OpenLayerByName(eng::Scene* running, std::string_view name) {
    const LayerOpenerRow* row = FindLayerOpener(name);
    if (!row) return "no layer named '" + std::string(name) + "' (known: " + LayerOpenerNames() + ")";
    if (!running || running->children().empty()) return "the running scene has no root layer to open it on";
    if (!row->open(*running->children().front())) return "'" + std::string(name) + "' failed its set-up";
    ENG_LOG("open", "%s", std::string(name).c_str());
    return {};
}
