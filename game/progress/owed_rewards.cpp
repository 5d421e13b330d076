/*
 * Keeps claimed rewards in the store as debts until they are credited. OweReward raises a debt per
 * reward kind, and PayOwed moves it to the balance; a daily claim has a debt per row that is paid
 * whole or cancelled. PayEverythingOwed runs the same two payment functions over whatever is left
 * at launch.
 */
#include "game/progress/owed_rewards.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "game/progress/diamond_gain.h"
#include "game/shell/store.h"

namespace {

// The number in the key is the enum value of Reward, so renumbering that enum would detach debts
// already stored.
constexpr const char* kOwedDiamonds = "OwedDiamond%d";
constexpr const char* kOwedKeys = "OwedKey%d";

std::string owed_key(const char* pattern, Reward from) { return StoreKey(pattern, static_cast<int>(from)); }

bool amount_ok(const char* what, int n) {
    if (n >= 0) return true;
    ENG_WARN("Currency", "%s(%d): a negative amount; nothing is owed or paid", what, n);
    return false;
}

// owed + n held to the store's integer range; n is not negative.
int raised(int owed, int n) {
    // Added in 64 bits, because an int sum could overflow before the limit is tested.
    const std::int64_t sum = static_cast<std::int64_t>(owed) + n;
    return sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
}

}  // namespace

void OweReward(Reward from, int diamonds, int keys) {
    // Both amounts are checked before either is written, so a refused call changes nothing.
    if (!amount_ok("OweReward", diamonds) || !amount_ok("OweReward", keys)) return;
    StoreGroup group;
    if (diamonds > 0) setUDint(owed_key(kOwedDiamonds, from), raised(OwedDiamonds(from), diamonds));
    if (keys > 0) setUDint(owed_key(kOwedKeys, from), raised(OwedKeys(from), keys));
}

// A negative stored value reads as no debt, which keeps PayOwed from crediting a negative amount.
int OwedDiamonds(Reward from) { return std::max(0, getUDint(owed_key(kOwedDiamonds, from))); }
int OwedKeys(Reward from) { return std::max(0, getUDint(owed_key(kOwedKeys, from))); }

bool PayOwed(Reward from, int diamonds, int keys) {
    if (!amount_ok("PayOwed", diamonds) || !amount_ok("PayOwed", keys)) return false;
    StoreGroup group;
    const int owed_diamonds = OwedDiamonds(from), owed_keys = OwedKeys(from);
    // With 300 diamonds owed and 500 asked for, 300 are credited, the debt falls to 0 and the
    // result is false.
    const int pay_diamonds = std::min(diamonds, owed_diamonds), pay_keys = std::min(keys, owed_keys);
    if (pay_diamonds > 0) {
        IncDiamond(pay_diamonds, from);
        setUDint(owed_key(kOwedDiamonds, from), owed_diamonds - pay_diamonds);
    }
    if (pay_keys > 0) {
        IncKey(pay_keys, from);
        setUDint(owed_key(kOwedKeys, from), owed_keys - pay_keys);
    }
    return pay_diamonds == diamonds && pay_keys == keys;
}

void OweDailyClaim(int row, int diamonds) {
    // Replaces the row's debt instead of adding to it, so a repeated claim of 200 still owes 200.
    if (amount_ok("OweDailyClaim", diamonds)) setUDint(StoreKey("DCClaimOwed%d", row), diamonds);
}

bool PayDailyClaim(int row) {
    StoreGroup group;
    const std::string owed = StoreKey("DCClaimOwed%d", row);
    const int diamonds = getUDint(owed);
    // A payout that arrives after a cancel or an earlier payment stops here, without setting the
    // claim mark.
    if (diamonds <= 0) return false;
    IncDiamond(diamonds, Reward::daily_task);
    setUDbool(StoreKey("IsDCClaimed%d", row), true);
    setUDint(owed, 0);
    return true;
}

// The claim mark is left alone; the test spares a store write when nothing is owed.
void CancelDailyClaim(int row) {
    const std::string owed = StoreKey("DCClaimOwed%d", row);
    if (getUDint(owed) != 0) setUDint(owed, 0);
}

void PayEverythingOwed() {
    for (int row = 0; row < kDailyRows; ++row) {
        const int diamonds = getUDint(StoreKey("DCClaimOwed%d", row));
        if (diamonds <= 0) continue;
        ENG_LOG("Currency", "daily claim of row %d was not paid before the game ended: paying %d diamonds now", row, diamonds);
        (void)PayDailyClaim(row);
    }
    // Relies on the Reward values running from 0 to kRewardKinds - 1.
    for (int r = 0; r < kRewardKinds; ++r) {
        const auto from = static_cast<Reward>(r);
        const int diamonds = OwedDiamonds(from), keys = OwedKeys(from);
        if (diamonds == 0 && keys == 0) continue;
        ENG_LOG("Currency", "the %s was claimed and not paid before the game ended: paying %d diamonds and %d keys now",
                RewardName(from), diamonds, keys);
        (void)PayOwed(from, diamonds, keys);
    }
}
