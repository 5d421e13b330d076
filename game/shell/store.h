#pragma once
// The game's access to the engine's persistent key-value store, and the one way to build keys
// that carry numbers.
//
// Every setter is one store write; the store makes each write durable before it returns, which
// is this game's "flush after every write". Getters never write and give false, 0, 0.0 or the
// empty text for a key never written (or holding another type). Used on the engine thread; the
// store is the running engine's (eng::Engine::current()).
//
// One step, one write. A step of the game that must never be found half done after a kill of
// the process (a price paid and the item owned, a reward paid and its claim cleared) opens a
// StoreGroup for its duration: every setter called on that thread meanwhile (the currency
// functions and the daily counters included) is held in the group, getters of that thread see
// the held values, and the group reaches the store as one commit when it ends. A group opened
// while another is open joins it. The host's callbacks, on their own threads, are not held.
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {
class KeyValueStore;
}

void setUDbool(std::string_view key, bool value);
[[nodiscard]] bool getUDbool(std::string_view key);
void setUDint(std::string_view key, int value);
[[nodiscard]] int getUDint(std::string_view key);
void setUDfloat(std::string_view key, float value);
[[nodiscard]] float getUDfloat(std::string_view key);
void setUDstring(std::string_view key, std::string value);
[[nodiscard]] std::string getUDstring(std::string_view key);

class StoreGroup {
public:
    StoreGroup();
    ~StoreGroup();  // the outermost group commits
    StoreGroup(const StoreGroup&) = delete;
    StoreGroup& operator=(const StoreGroup&) = delete;
};

// The running engine's store; nullptr (logged once) when there is none.
[[nodiscard]] eng::KeyValueStore* GameStore();

// Keys with numbers are printf-style patterns whose only conversions are "%d" (and "%%" for a
// percent sign): StoreKey("LockPrice_%d_%d_%d", 4, 2, 7) is "LockPrice_4_2_7". Only integers
// can be passed, one per "%d". A pattern with any other conversion, a count that does not
// match, or a key longer than kMaxStoreKeyLength is a fault of the caller: logged, and the
// pattern comes back unformatted, so the fault stays visible in the store instead of
// landing on another key.
inline constexpr std::size_t kMaxStoreKeyLength = 127;

[[nodiscard]] std::string FormatStoreKey(const char* pattern, std::initializer_list<long long> values);

template <std::integral... Ints>
    requires(!std::same_as<Ints, bool> && ...)
[[nodiscard]] std::string StoreKey(const char* pattern, Ints... values) {
    return FormatStoreKey(pattern, {static_cast<long long>(values)...});
}
