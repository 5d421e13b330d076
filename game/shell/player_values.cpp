#include "game/shell/player_values.h"

#include <climits>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "game/shell/currency.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"

namespace {

constexpr int kFirstLevel = 1, kFirstAvtar = 1, kFirstCountry = 1;
constexpr float kFirstVolume = 1.0f;

// In the order they are written; "IsInstallFirst" comes after all of them.
const std::pair<const char*, eng::StoreValue> kFirstInstall[] = {
    {"UDDiamond", 2000},
    {"UDUnlockLevel", kFirstLevel},
    {"UDPlayerAvtar", kFirstAvtar},
    {"UDPlayerName", std::string("Player8862")},
    {"PlayerAvtar", kFirstAvtar},
    {"RunningCountry", kFirstCountry},
    {"MusicVolume", kFirstVolume},
    {"SoundVolume", kFirstVolume},
    {"ModelCTR", 0},
};

std::string text(eng::StoreValue value) { return eng::store_value_text(value); }

template <class T>
struct Checked {
    const char* key;
    T* global;  // nullptr: a value that only lives in the store
    T lo, hi, repaired;
};

// In range: into the global. Out of range (or not a number): the repaired value, into the
// global and back into the store.
template <class T>
void load(const Checked<T>& v) {
    T stored;
    if constexpr (std::is_same_v<T, int>) stored = getUDint(v.key);
    else stored = getUDfloat(v.key);
    if (stored >= v.lo && stored <= v.hi) {
        if (v.global) *v.global = stored;
        return;
    }
    ENG_WARN("main", "stored %s = %s is outside %s..%s: using %s", v.key, text(stored).c_str(), text(v.lo).c_str(),
             text(v.hi).c_str(), text(v.repaired).c_str());
    if (v.global) *v.global = v.repaired;
    if constexpr (std::is_same_v<T, int>) setUDint(v.key, v.repaired);
    else setUDfloat(v.key, v.repaired);
}

}  // namespace

void WriteFirstInstallDefaults() {
    if (getUDbool("IsInstallFirst")) return;
    StoreGroup install;
    for (const auto& [key, value] : kFirstInstall) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) setUDint(key, *i);
        else if (const auto* f = std::get_if<float>(&value)) setUDfloat(key, *f);
        else setUDstring(key, std::get<std::string>(value));
    }
    setUDbool("IsInstallFirst", true);
}

void LoadGlobalsFromStore() {
    load<int>({"UDUnlockLevel", &WhichLevel, 1, INT_MAX, kFirstLevel});
    load<int>({"UDPlayerAvtar", &PlayerAvtar, 1, 12, kFirstAvtar});
    PlayerName = getUDstring("UDPlayerName");
    // The country is the one whose range holds the level: a pair that does not match (a
    // country outside 1..11, or one the level has left or not reached) is repaired to it,
    // so no later win pays the arrival of a country the level had already passed.
    const int stored_country = getUDint("RunningCountry");
    RunningCountry = CountryOfLevel(WhichLevel);
    if (stored_country != RunningCountry) {
        ENG_WARN("main", "stored RunningCountry = %d does not hold level %d: using country %d", stored_country, WhichLevel,
                 RunningCountry);
        setUDint("RunningCountry", RunningCountry);
    }
    load<float>({"MusicVolume", &MusicVolume, 0.0f, 1.0f, kFirstVolume});
    load<float>({"SoundVolume", &SoundVolume, 0.0f, 1.0f, kFirstVolume});
    // The balances are read where they are spent; a negative one can only come from a damaged
    // or edited store and would let the player owe diamonds, so it starts again from nothing.
    load<int>({"UDDiamond", nullptr, 0, INT_MAX, 0});
    load<int>({"UDKey", nullptr, 0, INT_MAX, 0});
}
