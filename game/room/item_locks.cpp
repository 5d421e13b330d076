// Item locks, prices and video unlocks: the ThemeRoom operations that keep them in the store,
// and getRandomLock. Every key's first number is RunningView, so each theme has its own
// layout, prices and owned items for the same category id; nothing is cached in memory.
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/random.h"
#include "game/room/theme_room.h"
#include "game/shell/game_services.h"
#include "game/shell/globals.h"
#include "game/shell/local_time.h"
#include "game/shell/store.h"

namespace {

// The prices in diamonds a diamond-locked item can draw, the same for every theme.
constexpr std::array<int, 72> kPriceTable = {
    200,  500,  400,  600,  800,  250,  350,  504,  560,  570,  480,  930,   //
    980,  510,  920,  610,  950,  290,  370,  460,  550,  1570, 1430, 1310,  //
    1210, 1510, 1480, 1680, 1180, 1080, 1040, 1040, 540,  590,  1090, 390,   //
    1070, 970,  470,  670,  870,  930,  330,  1130, 1130, 520,  1120, 1110,  //
    1120, 540,  450,  660,  880,  200,  370,  470,  570,  580,  1400, 1300,  //
    1200, 1500, 1400, 1660, 1850, 1220, 1350, 1450, 1550, 1560, 1470, 1320,
};

// From the front: for i = 0 .. n - 2, swap w[i] with w[i + k], k drawn from 0 .. n - 1 - i.
template <class Generator>
void shuffle_from_front(std::vector<int>& w, Generator& g) {
    const auto n = static_cast<std::int64_t>(w.size());
    for (std::int64_t i = 0; i + 1 < n; ++i) {
        const std::int64_t k = eng::uniform_int(g, 0, n - 1 - i);
        std::swap(w[static_cast<std::size_t>(i)], w[static_cast<std::size_t>(i + k)]);
    }
}

std::string video_day_key(int category, int index) {
    return StoreKey("VideoTimer_%d_%d_%d_Day", RunningView, category, index);
}

}  // namespace

const std::array<int, 72>& PriceTable() { return kPriceTable; }

std::vector<int> getRandomLock(int category, const std::vector<int>& list) {
    const int n = static_cast<int>(list.size());
    const std::string drawn = StoreKey("ValueSetPanel_%d_%d", RunningView, category);
    if (!getUDbool(drawn)) {
        std::vector<int> w(static_cast<std::size_t>(n), 0);
        const int ones = static_cast<int>(std::ceil(static_cast<double>(n) / 1.8));
        for (int i = 0; i < ones && i < n; ++i) w[static_cast<std::size_t>(i)] = 1;
        eng::RandomSources& random = GameRandom();
        std::mt19937 twister(random.entropy().next());
        shuffle_from_front(w, twister);
        shuffle_from_front(w, random.entropy());
        // The values and the drawn mark in one write: a killed process leaves all or none.
        StoreGroup layout;
        for (int j = 0; j < n; ++j) setUDint(StoreKey("ValueSet_%d_%d_%d", RunningView, category, j), w[static_cast<std::size_t>(j)]);
        setUDbool(drawn, true);
    }
    std::vector<int> kinds(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) kinds[static_cast<std::size_t>(i)] = getUDint(StoreKey("ValueSet_%d_%d_%d", RunningView, category, i));
    return kinds;
}

int ThemeRoom::getLockIndex(int category, int index, int count) {
    const std::vector<int> kinds = getRandomLock(category, std::vector<int>(static_cast<std::size_t>(std::max(count, 0))));
    return index > 0 && index < static_cast<int>(kinds.size()) ? kinds[static_cast<std::size_t>(index)] : 0;
}

void ThemeRoom::setLockPrice(int category, int index, int count) {
    const std::string done = StoreKey("IsSet_%d_LockPrice_%d_%d", RunningView, category, index);
    if (getUDbool(done)) return;
    StoreGroup price;  // the mark and the price in one write: never a mark without its price
    setUDbool(done, true);
    if (getLockIndex(category, index, count) != 1) return;
    const auto r = static_cast<std::uint32_t>(GameRandom().crand().next());
    setUDint(StoreKey("LockPrice_%d_%d_%d", RunningView, category, index), kPriceTable[r % kPriceTable.size()]);
}

int ThemeRoom::getLockPrice(int category, int index) {
    return getUDint(StoreKey("LockPrice_%d_%d_%d", RunningView, category, index));
}

bool ThemeRoom::isUnlocked(int category, int index) {
    if (isVideoUnlocked(category, index)) return true;
    return getUDbool(StoreKey("LockPrice_Unlock_%d_%d_%d", RunningView, category, index));
}

void ThemeRoom::setUnlocked(int category, int index, bool flag) {
    setUDbool(StoreKey("LockPrice_Unlock_%d_%d_%d", RunningView, category, index), flag);
}

void ThemeRoom::setBought(int category, int index) {
    setUDbool(StoreKey("LockPrice_Bought_%d_%d_%d", RunningView, category, index), true);
    setUnlocked(category, index, true);
}

bool ThemeRoom::isBought(int category, int index) {
    return getUDbool(StoreKey("LockPrice_Bought_%d_%d_%d", RunningView, category, index));
}

bool ThemeRoom::isVideoUnlocked(int category, int index) {
    const std::string video = StoreKey("VideoUnlock_%d_%d_%d", RunningView, category, index);
    if (getUDbool(video) && getUDint(video_day_key(category, index)) != LocalNow().day) {
        StoreGroup relock;  // both or neither: never an item left free for good
        setUDbool(video, false);
        // The day is over; a purchase is not taken back with it.
        if (!isBought(category, index)) setUnlocked(category, index, false);
    }
    return getUDbool(video);
}

void ThemeRoom::setVideoUnlocked(int category, int index, bool flag) {
    setUDbool(StoreKey("VideoUnlock_%d_%d_%d", RunningView, category, index), flag);
    setUDint(video_day_key(category, index), LocalNow().day);
}
