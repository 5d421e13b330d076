#pragma once
// The soak's check that no reward is paid twice for one event. It sees two streams while the
// game runs: every store write (the causes: a win counted, a reward flag raised by the host's
// callback or by the screen that asked for the video, a daily claim marked, a level reached, a
// country reached, a key spent) and every applied balance change the game reports with the
// reward that paid it (game/shell/currency.h). After each soak event it checks, for every
// reward, that the payments so far are no more than their causes allow:
//
//   reward            paid at most once per ...                        at most
//   win result        win counted ("UDTotalWin" up by one)             100 diamonds, 1 key
//   loss result       loss counted ("UDTotalGames" up, no win)         25 diamonds
//   result video      "Complete500Video" raised                        500 diamonds
//   chest             key spent, and each of a "ChestAgain" raise's 3  20 diamonds
//   chest video keys  "ChestAgain" raised                              3 keys
//   daily task        claim mark "IsDCClaimed0..2" raised              500 diamonds
//   diamond offer     "DiamonsShop" raised                             400 diamonds
//   spin              new "LastDate", "setfreespin" or "rewardAdSpin"  100 diamonds
//                     raised
//   level reward      level reached ("UDUnlockLevel" past its highest) 1000 diamonds
//   country arrival   "NewCountryUnlock" raised                        1000 diamonds
//
// "At most once per cause" counts payments (the diamonds of one cause are one payment, its
// keys another); the amounts are checked against the count of causes times the most one pays.
// A flag raised while it is already up is no new cause: a second callback before the screen
// took the first pays nothing more. And every change of "UDDiamond" and "UDKey" must be one
// the game reported, so nothing pays around the check.
//
// What it cannot tell: which of several open causes a payment belongs to (a cause still
// unpaid, such as a raised flag no screen has taken yet, leaves room for one payment), or a
// chest paying more than its own draw but within 20.
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/key_value_store.h"
#include "game/shell/currency.h"

namespace hosts {

class RewardLedger {
public:
    // A write to the store: `before` is what the key held (none: never written).
    void stored(std::string_view key, const std::optional<eng::StoreValue>& before, const eng::StoreValue& after);
    // A balance change as the game applied and reported it.
    void changed(const BalanceChange& change);
    // The balances as an event starts to count from (the first-install grant is no payment).
    void start(int diamonds, int keys);
    // After one event, with the balances now: the first broken rule, if any.
    [[nodiscard]] std::optional<std::string> check(int diamonds, int keys);

    // What paid so far, per reward (for tests and messages).
    struct Paid {
        std::int64_t diamonds = 0, keys = 0;
        int diamond_payments = 0, key_payments = 0;
    };
    [[nodiscard]] Paid paid(Reward reward) const;
    // The causes seen so far that let `reward` pay once each.
    [[nodiscard]] std::int64_t causes(Reward reward) const;
    // "win result 3/4, loss result 0/1, ...": payments (diamonds or keys, the more) per causes.
    [[nodiscard]] std::string summary() const;

private:
    enum Cause : int {
        wins, results, result_video, chest_video, keys_spent, daily_claims, offer_video, spin_days,
        spins_owed, spin_video, levels, countries, kCauses,
    };
    void raised(Cause cause, const std::optional<eng::StoreValue>& before, const eng::StoreValue& after);
    void counted(Cause cause, const std::optional<eng::StoreValue>& before, const eng::StoreValue& after);
    [[nodiscard]] std::int64_t budget(Reward reward) const;  // causes(), the lock held
    [[nodiscard]] std::optional<std::string> over_budget() const;

    mutable std::mutex mutex_;
    std::array<std::int64_t, kCauses> causes_{};
    std::array<Paid, kRewardKinds> paid_{};
    std::int64_t unnamed_gains_ = 0;
    int highest_level_ = 0;
    // Since the last check: the balances then and the changes reported since.
    int diamonds_ = 0, keys_ = 0;
    std::int64_t reported_diamonds_ = 0, reported_keys_ = 0;
};

}  // namespace hosts
