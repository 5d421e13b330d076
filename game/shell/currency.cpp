#include "game/shell/currency.h"

#include <algorithm>
#include <array>
#include <string>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/graphics/sprite.h"
#include "game/shell/daily_progress.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr const char* kDiamondKey = "UDDiamond";
constexpr const char* kKeyKey = "UDKey";

constexpr int kFlightSprites = 5;
constexpr double kFlightStep = 0.15;  // each diamond starts this much after the previous one and flies this long
constexpr std::array<eng::Vec2, kFlightSprites> kEarnOffsets = {{{-30, 30}, {30, 30}, {40, -40}, {-30, -20}, {30, -30}}};

constexpr std::array<const char*, kRewardKinds> kRewardNames = {
    "win result", "loss result",   "result video", "chest",           "daily task",
    "diamond offer", "spin",       "level reward", "country arrival",
};

std::string owed_key(const char* pattern, Reward from) { return StoreKey(pattern, static_cast<int>(from)); }
constexpr const char* kOwedDiamonds = "OwedDiamond%d";
constexpr const char* kOwedKeys = "OwedKey%d";

BalanceWatch& balance_watch() {
    static BalanceWatch watch;
    return watch;
}

// Writes the new balance and reports the change as applied.
void apply(const char* key, bool keys, int before, int after, std::optional<Reward> reward) {
    setUDint(key, after);
    if (after != before && balance_watch()) balance_watch()(BalanceChange{keys, after - before, reward});
}

// balance + n held to the store's integer range; n is not negative.
int raised(int balance, int n) {
    const std::int64_t sum = static_cast<std::int64_t>(balance) + n;
    return sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
}
// balance - n, 0 at the least; n is not negative.
int lowered(int balance, int n) {
    const std::int64_t rest = static_cast<std::int64_t>(balance) - n;
    return rest < 0 ? 0 : static_cast<int>(rest);
}

// A negative amount would turn a gain into a spend or a spend into an unearned gain.
bool amount_ok(const char* what, int n) {
    if (n >= 0) return true;
    ENG_WARN("Currency", "%s(%d): a negative amount; the balance is left as it is", what, n);
    return false;
}

// Where `node` stands, in `layer`'s space.
eng::Vec2 place_in(const eng::Node& layer, const eng::Node* node) {
    if (!node) return {};
    const eng::Vec2 world = node->parent() ? node->parent()->to_world_space(node->position()) : node->position();
    return layer.to_node_space(world);
}

eng::Vec2 counter_point(eng::Vec2 target) { return {target.x, target.y + mrYMaxGap}; }

std::shared_ptr<eng::Sprite> flying_diamond(eng::Node& layer, eng::Vec2 at) {
    auto diamond = createSprite(&layer, "LC_GiftDiamond.png", at, 100);
    const eng::Size size = diamond->content_size();
    AddParticle(diamond.get(), "AddDiamondTail.plist", {size.width / 2, size.height / 2}, false, false, -1);
    return diamond;
}

void fly(eng::Node& sprite, int i, eng::Vec2 to) {
    sprite.run_action(act::seq(act::delay(kFlightStep * i), act::move_to(kFlightStep, to), act::remove_self()));
}

bool flight_ok(const char* what, const eng::Node* layer, const eng::Node* end) {
    if (layer && end) return true;
    ENG_WARN("Currency", "%s: no %s; nothing flies", what, layer ? "node to fly from or to" : "layer");
    return false;
}

}  // namespace

const char* RewardName(Reward reward) {
    const auto i = static_cast<std::size_t>(reward);
    return i < kRewardNames.size() ? kRewardNames[i] : "an unknown reward";
}

BalanceWatch WatchBalances(BalanceWatch watch) { return std::exchange(balance_watch(), std::move(watch)); }

int GetDiamond() { return getUDint(kDiamondKey); }
int GetKey() { return getUDint(kKeyKey); }

void IncDiamond(int n, Reward from) {
    if (!amount_ok("IncDiamond", n) || n == 0) return;
    StoreGroup group;  // the daily count and the balance together
    CountDailyProgress(kEarnGemsTask, n);
    const int before = GetDiamond();
    apply(kDiamondKey, false, before, raised(before, n), from);
}

void DecDiamond(int n) {
    if (!amount_ok("DecDiamond", n)) return;
    const int before = GetDiamond();
    apply(kDiamondKey, false, before, lowered(before, n), std::nullopt);
}

void IncKey(int n, Reward from) {
    if (!amount_ok("IncKey", n) || n == 0) return;
    const int before = GetKey();
    apply(kKeyKey, true, before, raised(before, n), from);
}

void DecKey(int n) {
    if (!amount_ok("DecKey", n)) return;
    const int before = GetKey();
    apply(kKeyKey, true, before, lowered(before, n), std::nullopt);
}

void OweReward(Reward from, int diamonds, int keys) {
    if (!amount_ok("OweReward", diamonds) || !amount_ok("OweReward", keys)) return;
    StoreGroup group;
    if (diamonds > 0) setUDint(owed_key(kOwedDiamonds, from), raised(OwedDiamonds(from), diamonds));
    if (keys > 0) setUDint(owed_key(kOwedKeys, from), raised(OwedKeys(from), keys));
}

int OwedDiamonds(Reward from) { return std::max(0, getUDint(owed_key(kOwedDiamonds, from))); }
int OwedKeys(Reward from) { return std::max(0, getUDint(owed_key(kOwedKeys, from))); }

bool PayOwed(Reward from, int diamonds, int keys) {
    if (!amount_ok("PayOwed", diamonds) || !amount_ok("PayOwed", keys)) return false;
    StoreGroup group;
    const int owed_diamonds = OwedDiamonds(from), owed_keys = OwedKeys(from);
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
    if (amount_ok("OweDailyClaim", diamonds)) setUDint(StoreKey("DCClaimOwed%d", row), diamonds);
}

bool PayDailyClaim(int row) {
    StoreGroup group;
    const std::string owed = StoreKey("DCClaimOwed%d", row);
    const int diamonds = getUDint(owed);
    if (diamonds <= 0) return false;
    IncDiamond(diamonds, Reward::daily_task);
    setUDbool(StoreKey("IsDCClaimed%d", row), true);
    setUDint(owed, 0);
    return true;
}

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
    for (int r = 0; r < kRewardKinds; ++r) {
        const auto from = static_cast<Reward>(r);
        const int diamonds = OwedDiamonds(from), keys = OwedKeys(from);
        if (diamonds == 0 && keys == 0) continue;
        ENG_LOG("Currency", "the %s was claimed and not paid before the game ended: paying %d diamonds and %d keys now",
                RewardName(from), diamonds, keys);
        (void)PayOwed(from, diamonds, keys);
    }
}

float AddDiamondToPanel(eng::Node* layer, const eng::Node* from, eng::Vec2 target) {
    if (!flight_ok("AddDiamondToPanel", layer, from)) return kDiamondFlightSeconds;
    const eng::Vec2 start = place_in(*layer, from);
    for (int i = 0; i < kFlightSprites; ++i) {
        const eng::Vec2 offset = kEarnOffsets[static_cast<std::size_t>(i)];
        fly(*flying_diamond(*layer, {start.x + offset.x, start.y + offset.y}), i, counter_point(target));
    }
    return kDiamondFlightSeconds;
}

float DecDiamondToPanel(eng::Node* layer, const eng::Node* to, eng::Vec2 target) {
    if (!flight_ok("DecDiamondToPanel", layer, to)) return kDiamondFlightSeconds;
    const eng::Vec2 end = place_in(*layer, to);
    for (int i = 0; i < kFlightSprites; ++i) fly(*flying_diamond(*layer, counter_point(target)), i, end);
    return kDiamondFlightSeconds;
}

float AddKeyToPanel(eng::Node* layer, const eng::Node* from, eng::Vec2 target) {
    if (!flight_ok("AddKeyToPanel", layer, from)) return kKeyFlightSeconds;
    auto key = createSprite(layer, "LC_Key.png", place_in(*layer, from), 1);
    key->set_scale(0.5f);
    key->run_action(act::seq(act::delay(0), act::move_to(kKeyFlightSeconds, target), act::remove_self()));
    return kKeyFlightSeconds;
}

int getCountryBunch(int country) {
    static constexpr std::array<int, 11> kLastLevel = {3, 10, 18, 30, 37, 48, 60, 70, 85, 105, 140};
    if (country < 1 || country > static_cast<int>(kLastLevel.size())) return 0;
    return kLastLevel[static_cast<std::size_t>(country - 1)];
}

int CountryOfLevel(int level) {
    constexpr int kLastCountry = 11;
    for (int country = 1; country < kLastCountry; ++country)
        if (level <= getCountryBunch(country)) return country;
    return kLastCountry;
}
