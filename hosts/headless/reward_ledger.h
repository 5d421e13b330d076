#pragma once
// The soak's check that no reward is paid twice for one event. It sees two streams while the
// game runs: every store write (the causes: a result's COLLECT or a chest's opening claimed,
// which stores what it owes, a reward flag taken by the screen that grants the video, a daily
// claim marked, a level reached) and every applied
// balance change the game reports with the reward that paid it (game/shell/currency.h). After
// each soak event it checks, for every reward, that its payments are no more than its causes
// allow:
//
//   reward            paid at most once per ...                           at most      counted over
//   win result        COLLECT claimed ("OwedDiamond0" raised)             100, 1 key   the run
//   loss result       COLLECT claimed ("OwedDiamond1" raised)             25           the run
//   result video      "Complete500Video" taken                            500          the event
//   chest             chest opened ("OwedDiamond3" raised)                20           the run
//   daily task        claim mark "IsDCClaimed0..2" raised                 500          the event
//   diamond offer     "DiamonsShop" taken                                 400          the run
//   spin              new "LastDate", "setfreespin" raised,               100          the run
//                     "rewardAdSpin" taken
//   level reward      level reached ("UDUnlockLevel" past its highest)    1000         the event
//   country arrival   "NewCountryUnlock" taken                            1000         the event
//
// A reward flag is raised by the host's callback (or by the screen that asks for the video)
// and taken by the screen that grants it, which writes it false; a flag raised twice before a
// screen takes it is taken, and pays, once. "At most once per cause" counts payments (the
// diamonds of one cause are one payment, its keys another); the amounts are held against the
// causes times the most one pays. The rewards counted over the event pay in the same call as
// their cause, so the payments of one soak event are held against that event's causes alone:
// an earlier cause leaves no room for them. And every change of "UDDiamond" and "UDKey" must be
// one the game reported, so nothing pays around the check.
//
// A result left before its COLLECT claims nothing, so it leaves no room for a payment.
//
// What it cannot tell: which of several open causes of a reward counted over the run a payment
// belongs to (a COLLECT whose boxes have not landed yet, a new day's spin not taken, leave room
// for one payment each), or a chest paying more than its own draw but within 20.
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
        win_claims, loss_claims, result_video, chest_claims, daily_claims, offer_video, spin_days,
        spins_owed, spin_video, levels, countries, kCauses,
    };
    // Causes and payments, over the run and over the event being played.
    struct Tally {
        std::array<std::int64_t, kCauses> causes{};
        std::array<Paid, kRewardKinds> paid{};
    };
    void add(Cause cause, std::int64_t n);
    void raised(Cause cause, const std::optional<eng::StoreValue>& before, const eng::StoreValue& after);
    void taken(Cause cause, const std::optional<eng::StoreValue>& before, const eng::StoreValue& after);
    // One cause each time the stored number goes up.
    void increased(Cause cause, const std::optional<eng::StoreValue>& before, const eng::StoreValue& after);
    [[nodiscard]] static std::int64_t budget(const Tally& tally, Reward reward);
    [[nodiscard]] std::optional<std::string> over_budget() const;

    mutable std::mutex mutex_;
    Tally run_, event_;
    std::int64_t unnamed_gains_ = 0;
    int highest_level_ = 0;
    // Since the last check: the balances then and the changes reported since.
    int diamonds_ = 0, keys_ = 0;
    std::int64_t reported_diamonds_ = 0, reported_keys_ = 0;
};

}  // namespace hosts
