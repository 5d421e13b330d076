/*
 * Applies every gain and spend to the stored diamond and key balances, and animates the sprites
 * that accompany them. The four changing functions share one path: turn away a negative amount,
 * read the stored balance, clamp the result in raised or lowered, then let apply write and report
 * it. The watcher is the only state kept here. The flights share place_in and flight_ok, and
 * return their fixed duration even when nothing can fly, so a caller's timing stays the same.
 */
#include "game/shell/currency.h"

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/graphics/sprite.h"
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

// Indexed by the numeric value of Reward, so the order must match the enumerators. With
// kRewardKinds raised but no name added, the last entry would be a null pointer.
constexpr std::array<const char*, kRewardKinds> kRewardNames = {
    "win result", "loss result",   "result video", "chest",           "daily task",
    "diamond offer", "spin",       "level reward", "country arrival",
};


// Built at first use and returned by reference, so WatchBalances can swap the stored function in
// place.
BalanceWatch& balance_watch() {
    static BalanceWatch watch;
    return watch;
}

// Writes the new balance and reports the change as applied.
void apply(const char* key, bool keys, int before, int after, std::optional<Reward> reward) {
    // The write comes first, so a watcher that reads the balance already sees the new one.
    setUDint(key, after);
    // The difference is what was applied, not what was asked: spending 50 from a balance of 30
    // reports -30, and spending from 0 reports nothing.
    if (after != before && balance_watch()) balance_watch()(BalanceChange{keys, after - before, reward});
}

// balance + n held to the store's integer range; n is not negative.
int raised(int balance, int n) {
    // Summed in 64 bits because int overflow is undefined: 2147483640 + 100 is held to 2147483647.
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
    // A node's position is relative to its parent, so the parent converts it; without a parent it
    // is taken as a world position.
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

// Sprite i waits i steps before moving: the last, i = 4, leaves at 0.6 s and lands at 0.75 s. That
// is kDiamondFlightSeconds, which must change along with the sprite count or the step.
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

void AddDiamondBalance(int n, Reward from) {
    if (!amount_ok("IncDiamond", n) || n == 0) return;
    const int before = GetDiamond();
    apply(kDiamondKey, false, before, raised(before, n), from);
}

void DecDiamond(int n) {
    // Zero passes here, unlike in the gains: the same balance is written back and apply reports no
    // change.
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

// Takes the first country whose last level reaches `level`, which relies on the table ascending:
// 37 gives 5, 38 gives 6. Country 11 is the fallthrough, so its own table entry is not consulted.
int CountryOfLevel(int level) {
    constexpr int kLastCountry = 11;
    for (int country = 1; country < kLastCountry; ++country)
        if (level <= getCountryBunch(country)) return country;
    return kLastCountry;
}
