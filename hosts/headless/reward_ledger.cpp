/*
 * Holds the payments of each reward against the events that earned it, and the balances against
 * the changes the game reported. Store writes become causes in stored(), currency changes become
 * payments in changed(), and both are booked twice: in a tally for the whole run and in one for
 * the current event. start() sets the balances to compare with; check() then judges one event and,
 * if it passes, moves that baseline on and clears the event's tally. The public calls take mutex_
 * themselves, while the helpers that book causes or compare budgets expect it to be held.
 */
#include "hosts/headless/reward_ledger.h"

#include <algorithm>

namespace hosts {
namespace {

// How much one cause of a reward may pay, and over what its payments are counted.
struct Rule {
    Reward reward;
    const char* cause;  // what one cause is, in messages
    const char* causes;
    // A limit on the average, not on a single payment: two wins allow 200 diamonds in total, so
    // 150 and 50 pass.
    int diamonds;       // the most diamonds one cause pays
    int keys;           // the most keys one cause pays
    // False where the cause may be stored in an earlier event than the payment; such rewards are
    // counted over the run.
    bool in_event;      // paid in the same call as its cause: counted over the event
};

// The owed keys' numbers are the rewards' (game/shell/currency.h).
static_assert(static_cast<int>(Reward::win_result) == 0 && static_cast<int>(Reward::loss_result) == 1 &&
              static_cast<int>(Reward::chest) == 3);

// The order decides which break is reported first and how the summary reads. Each reward kind
// needs its row: a missing one would be zero-filled into a second win_result rule that allows
// nothing.
constexpr std::array<Rule, kRewardKinds> kRules = {{
    {Reward::win_result, "win collected", "wins collected", 100, 1, false},
    {Reward::loss_result, "loss collected", "losses collected", 25, 0, false},
    {Reward::result_video, "Complete500Video taken", "Complete500Video taken", 500, 0, true},
    {Reward::chest, "chest opened", "chests opened", 20, 0, false},
    {Reward::daily_task, "claim mark", "claim marks", 500, 0, true},
    {Reward::diamond_offer, "DiamonsShop taken", "DiamonsShop taken", 400, 0, false},
    {Reward::spin, "spin owed", "spins owed", 100, 0, false},
    {Reward::level_reward, "level reached", "levels reached", 1000, 0, true},
    {Reward::country_arrival, "NewCountryUnlock taken", "NewCountryUnlock taken", 1000, 0, true},
}};

// A missing value or one of another type counts as false.
bool is_true(const std::optional<eng::StoreValue>& v) {
    const bool* b = v ? std::get_if<bool>(&*v) : nullptr;
    return b && *b;
}

// A missing value or another type gives nullopt rather than 0, so the callers can tell "no number"
// from zero.
std::optional<std::int32_t> as_int(const std::optional<eng::StoreValue>& v) {
    const std::int32_t* i = v ? std::get_if<std::int32_t>(&*v) : nullptr;
    return i ? std::optional(*i) : std::nullopt;
}

std::string count(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void RewardLedger::add(Cause cause, std::int64_t n) {
    run_.causes[cause] += n;
    event_.causes[cause] += n;
}

// Counts a flag going from false or missing to true; writing true over true adds nothing.
void RewardLedger::raised(Cause cause, const std::optional<eng::StoreValue>& before, const eng::StoreValue& after) {
    if (is_true(after) && !is_true(before)) add(cause, 1);
}

// The opposite edge: the flag must have been true before, so a first write of false is no cause.
void RewardLedger::taken(Cause cause, const std::optional<eng::StoreValue>& before, const eng::StoreValue& after) {
    if (is_true(before) && !is_true(after)) add(cause, 1);
}

// One rise is one cause whatever its size: 0 to 20 adds 1, 20 to 40 adds 1 more, and the drop back
// to 0 adds none. A missing old value counts as 0.
void RewardLedger::increased(Cause cause, const std::optional<eng::StoreValue>& before, const eng::StoreValue& after) {
    const auto now = as_int(after);
    if (now && *now > as_int(before).value_or(0)) add(cause, 1);
}

void RewardLedger::stored(std::string_view key, const std::optional<eng::StoreValue>& before,
                          const eng::StoreValue& after) {
    const std::lock_guard lock(mutex_);
    // The digit in these keys is the number of the Reward, which the static_assert above pins
    // down.
    if (key == "OwedDiamond0") increased(win_claims, before, after);
    else if (key == "OwedDiamond1") increased(loss_claims, before, after);
    else if (key == "OwedDiamond3") increased(chest_claims, before, after);
    else if (key == "Complete500Video") taken(result_video, before, after);
    else if (key == "DiamonsShop") taken(offer_video, before, after);
    else if (key == "rewardAdSpin") taken(spin_video, before, after);
    else if (key == "setfreespin") raised(spins_owed, before, after);
    else if (key == "NewCountryUnlock") taken(countries, before, after);
    else if (key == "IsDCClaimed0" || key == "IsDCClaimed1" || key == "IsDCClaimed2") raised(daily_claims, before, after);
    else if (key == "LastDate") {
        // Any different date counts, and so does the first one written, since a missing value
        // differs from a number.
        if (as_int(after) != as_int(before)) add(spin_days, 1);  // the wheel's free spin of a new day
    } else if (key == "UDUnlockLevel") {
        // Levels reached for the first time; the first write (the install) reaches none.
        const auto level = as_int(after);
        if (!level) return;
        // Only levels above the highest seen count. With a highest of 5, a write from 3 to 6 adds
        // 1, not 3, and a write from 3 to 4 adds 0. The old value matters when the store already
        // held a level the ledger had not seen.
        if (const auto was = as_int(before)) add(levels, std::max(0, *level - std::max(highest_level_, *was)));
        highest_level_ = std::max(highest_level_, *level);
    }
}

void RewardLedger::changed(const BalanceChange& change) {
    const std::lock_guard lock(mutex_);
    (change.keys ? reported_keys_ : reported_diamonds_) += change.by;
    // Spending is part of the reported sum above but is no payment. A change of 0 that names a
    // reward goes on and counts as one.
    if (change.by < 0) return;
    if (!change.reward) {
        // Neither start() nor check() clears this, so one unnamed gain fails every later check.
        unnamed_gains_ += change.by;
        return;
    }
    for (Tally* t : {&run_, &event_}) {
        Paid& p = t->paid[static_cast<std::size_t>(*change.reward)];
        (change.keys ? p.keys : p.diamonds) += change.by;
        // Diamonds and keys are counted apart, so a win that pays both is one payment of each and
        // fits one cause.
        ++(change.keys ? p.key_payments : p.diamond_payments);
    }
}

std::int64_t RewardLedger::causes(Reward reward) const {
    const std::lock_guard lock(mutex_);
    return budget(run_, reward);
}

std::int64_t RewardLedger::budget(const Tally& tally, Reward reward) {
    const auto& c = tally.causes;
    switch (reward) {
        case Reward::win_result: return c[win_claims];
        case Reward::loss_result: return c[loss_claims];
        case Reward::result_video: return c[result_video];
        case Reward::chest: return c[chest_claims];
        case Reward::daily_task: return c[daily_claims];
        case Reward::diamond_offer: return c[offer_video];
        // A spin can be earned in three ways, and the budget is their sum.
        case Reward::spin: return c[spin_days] + c[spins_owed] + c[spin_video];
        case Reward::level_reward: return c[levels];
        case Reward::country_arrival: return c[countries];
    }
    return 0;
}

RewardLedger::Paid RewardLedger::paid(Reward reward) const {
    const std::lock_guard lock(mutex_);
    return run_.paid[static_cast<std::size_t>(reward)];
}

// Call with mutex_ held. The number of payments is compared before the amounts, so a second small
// payment for one cause is a break even if the total stays under the limit. With no cause at all,
// any payment breaks the rule.
std::optional<std::string> RewardLedger::over_budget() const {
    if (unnamed_gains_ > 0) return "a gain of " + std::to_string(unnamed_gains_) + " that names no reward";
    for (const Rule& rule : kRules) {
        const Tally& tally = rule.in_event ? event_ : run_;
        const Paid& p = tally.paid[static_cast<std::size_t>(rule.reward)];
        const std::int64_t n = budget(tally, rule.reward);
        const std::string head = std::string("the ") + RewardName(rule.reward) + " paid ";
        const std::string per = " for " + count(n, rule.cause, rule.causes) + (rule.in_event ? " in one event" : "");
        if (p.diamond_payments > n) return head + count(p.diamond_payments, "time", "times") + " in diamonds" + per;
        if (p.key_payments > n) return head + count(p.key_payments, "time", "times") + " in keys" + per;
        if (p.diamonds > n * rule.diamonds)
            return head + std::to_string(p.diamonds) + " diamonds" + per + " (at most " +
                   std::to_string(rule.diamonds) + " each)";
        if (p.keys > n * rule.keys)
            return head + std::to_string(p.keys) + " keys" + per + " (at most " + std::to_string(rule.keys) + " each)";
    }
    return std::nullopt;
}

std::string RewardLedger::summary() const {
    const std::lock_guard lock(mutex_);
    std::string out;
    for (const Rule& rule : kRules) {
        const Paid& p = run_.paid[static_cast<std::size_t>(rule.reward)];
        // The larger of the two counts, so a reward paying diamonds and keys together is not
        // doubled; "3/4" reads as three payments for four causes.
        out += (out.empty() ? "" : ", ") + std::string(RewardName(rule.reward)) + " " +
               std::to_string(std::max(p.diamond_payments, p.key_payments)) + "/" + std::to_string(budget(run_, rule.reward));
    }
    return out;
}

// The run's tally and the highest level stay, so a reward earned before this call can still be
// paid after it, but not twice.
void RewardLedger::start(int diamonds, int keys) {
    const std::lock_guard lock(mutex_);
    diamonds_ = diamonds;
    keys_ = keys;
    reported_diamonds_ = reported_keys_ = 0;
    event_ = {};
}

std::optional<std::string> RewardLedger::check(int diamonds, int keys) {
    const std::lock_guard lock(mutex_);
    // A failure here or below returns before the baseline moves, leaving the event's figures as
    // they were.
    if (auto broken = over_budget()) return broken;
    // Widened before subtracting, so the difference cannot overflow int.
    const std::int64_t diamond_change = static_cast<std::int64_t>(diamonds) - diamonds_;
    const std::int64_t key_change = static_cast<std::int64_t>(keys) - keys_;
    // Gains and spending must add up to the move: from 100 to 150 diamonds passes with reports of
    // +70 and -20.
    if (diamond_change != reported_diamonds_ || key_change != reported_keys_)
        return "the balances moved by " + std::to_string(diamond_change) + " diamonds and " +
               std::to_string(key_change) + " keys, but the game reported " + std::to_string(reported_diamonds_) +
               " and " + std::to_string(reported_keys_) + ": a change outside the currency functions";
    diamonds_ = diamonds;
    keys_ = keys;
    reported_diamonds_ = reported_keys_ = 0;
    event_ = {};
    return std::nullopt;
}

}  // namespace hosts
