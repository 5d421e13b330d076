#include "hosts/headless/reward_ledger.h"

#include <algorithm>

namespace hosts {
namespace {

// How much one cause of a reward may pay.
struct Rule {
    Reward reward;
    const char* cause;  // what one cause is, in messages
    const char* causes;
    int diamonds;       // the most diamonds one cause pays
    int keys;           // the most keys one cause pays
};

constexpr std::array<Rule, kRewardKinds> kRules = {{
    {Reward::win_result, "win", "wins", 100, 1},
    {Reward::loss_result, "loss", "losses", 25, 0},
    {Reward::result_video, "raise of Complete500Video", "raises of Complete500Video", 500, 0},
    {Reward::chest, "chest key", "chest keys", 20, 0},
    {Reward::chest_video_keys, "raise of ChestAgain", "raises of ChestAgain", 0, 3},
    {Reward::daily_task, "claim mark", "claim marks", 500, 0},
    {Reward::diamond_offer, "raise of DiamonsShop", "raises of DiamonsShop", 400, 0},
    {Reward::spin, "spin owed", "spins owed", 100, 0},
    {Reward::level_reward, "level reached", "levels reached", 1000, 0},
    {Reward::country_arrival, "raise of NewCountryUnlock", "raises of NewCountryUnlock", 1000, 0},
}};

bool is_true(const std::optional<eng::StoreValue>& v) {
    const bool* b = v ? std::get_if<bool>(&*v) : nullptr;
    return b && *b;
}

std::optional<std::int32_t> as_int(const std::optional<eng::StoreValue>& v) {
    const std::int32_t* i = v ? std::get_if<std::int32_t>(&*v) : nullptr;
    return i ? std::optional(*i) : std::nullopt;
}

std::string count(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void RewardLedger::raised(Cause cause, const std::optional<eng::StoreValue>& before, const eng::StoreValue& after) {
    if (is_true(after) && !is_true(before)) ++causes_[cause];
}

void RewardLedger::counted(Cause cause, const std::optional<eng::StoreValue>& before, const eng::StoreValue& after) {
    const auto now = as_int(after);
    if (now && *now > as_int(before).value_or(0)) causes_[cause] += *now - as_int(before).value_or(0);
}

void RewardLedger::stored(std::string_view key, const std::optional<eng::StoreValue>& before,
                          const eng::StoreValue& after) {
    const std::lock_guard lock(mutex_);
    if (key == "UDTotalWin") counted(wins, before, after);
    else if (key == "UDTotalGames") counted(results, before, after);
    else if (key == "Complete500Video") raised(result_video, before, after);
    else if (key == "ChestAgain") raised(chest_video, before, after);
    else if (key == "DiamonsShop") raised(offer_video, before, after);
    else if (key == "rewardAdSpin") raised(spin_video, before, after);
    else if (key == "setfreespin") raised(spins_owed, before, after);
    else if (key == "NewCountryUnlock") raised(countries, before, after);
    else if (key == "IsDCClaimed0" || key == "IsDCClaimed1" || key == "IsDCClaimed2") raised(daily_claims, before, after);
    else if (key == "LastDate") {
        if (as_int(after) != as_int(before)) ++causes_[spin_days];  // the wheel's free spin of a new day
    } else if (key == "UDUnlockLevel") {
        // Levels reached for the first time; the first write (the install) reaches none.
        const auto level = as_int(after);
        if (!level) return;
        if (const auto was = as_int(before)) causes_[levels] += std::max(0, *level - std::max(highest_level_, *was));
        highest_level_ = std::max(highest_level_, *level);
    }
}

void RewardLedger::changed(const BalanceChange& change) {
    const std::lock_guard lock(mutex_);
    (change.keys ? reported_keys_ : reported_diamonds_) += change.by;
    if (change.by < 0) {
        if (change.keys) causes_[keys_spent] += -change.by;
        return;
    }
    if (!change.reward) {
        unnamed_gains_ += change.by;
        return;
    }
    Paid& p = paid_[static_cast<std::size_t>(*change.reward)];
    if (change.keys) {
        p.keys += change.by;
        ++p.key_payments;
    } else {
        p.diamonds += change.by;
        ++p.diamond_payments;
    }
}

std::int64_t RewardLedger::causes(Reward reward) const {
    const std::lock_guard lock(mutex_);
    return budget(reward);
}

std::int64_t RewardLedger::budget(Reward reward) const {
    const auto& c = causes_;
    switch (reward) {
        case Reward::win_result: return c[wins];
        case Reward::loss_result: return c[results] - c[wins];
        case Reward::result_video: return c[result_video];
        case Reward::chest: return c[keys_spent] + 3 * c[chest_video];
        case Reward::chest_video_keys: return c[chest_video];
        case Reward::daily_task: return c[daily_claims];
        case Reward::diamond_offer: return c[offer_video];
        case Reward::spin: return c[spin_days] + c[spins_owed] + c[spin_video];
        case Reward::level_reward: return c[levels];
        case Reward::country_arrival: return c[countries];
    }
    return 0;
}

RewardLedger::Paid RewardLedger::paid(Reward reward) const {
    const std::lock_guard lock(mutex_);
    return paid_[static_cast<std::size_t>(reward)];
}

std::optional<std::string> RewardLedger::over_budget() const {
    if (unnamed_gains_ > 0) return "a gain of " + std::to_string(unnamed_gains_) + " that names no reward";
    for (const Rule& rule : kRules) {
        const Paid& p = paid_[static_cast<std::size_t>(rule.reward)];
        const std::int64_t n = budget(rule.reward);
        const std::string head = std::string("the ") + RewardName(rule.reward) + " paid ";
        const std::string per = " for " + count(n, rule.cause, rule.causes);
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
        const Paid& p = paid_[static_cast<std::size_t>(rule.reward)];
        out += (out.empty() ? "" : ", ") + std::string(RewardName(rule.reward)) + " " +
               std::to_string(std::max(p.diamond_payments, p.key_payments)) + "/" + std::to_string(budget(rule.reward));
    }
    return out;
}

void RewardLedger::start(int diamonds, int keys) {
    const std::lock_guard lock(mutex_);
    diamonds_ = diamonds;
    keys_ = keys;
    reported_diamonds_ = reported_keys_ = 0;
}

std::optional<std::string> RewardLedger::check(int diamonds, int keys) {
    const std::lock_guard lock(mutex_);
    if (auto broken = over_budget()) return broken;
    const std::int64_t diamond_change = static_cast<std::int64_t>(diamonds) - diamonds_;
    const std::int64_t key_change = static_cast<std::int64_t>(keys) - keys_;
    if (diamond_change != reported_diamonds_ || key_change != reported_keys_)
        return "the balances moved by " + std::to_string(diamond_change) + " diamonds and " +
               std::to_string(key_change) + " keys, but the game reported " + std::to_string(reported_diamonds_) +
               " and " + std::to_string(reported_keys_) + ": a change outside the currency functions";
    diamonds_ = diamonds;
    keys_ = keys;
    reported_diamonds_ = reported_keys_ = 0;
    return std::nullopt;
}

}  // namespace hosts
