/*
 * Routes typed reads and writes of the game's persistent values to the running engine's store, or
 * to a buffer of the calling thread while a group is open there. Setters go through put and
 * getters through read, and both look at that buffer first, so a group sees its own pending
 * writes. The end of the outermost group turns the buffer into one commit. Keys with numbers are
 * built separately, from a checked pattern.
 */
#include "game/shell/store.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include <cstdint>
#include <type_traits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "game/shell/globals.h"

eng::KeyValueStore* GameStore() {
    eng::Engine* engine = eng::Engine::current();
    eng::KeyValueStore* store = engine ? engine->services().store.get() : nullptr;
    // Only the warning happens once; the lookup runs on every call, so a store installed later is
    // picked up.
    if (!store && !WarnedOnce.no_store) {
        ENG_WARN("Store", "no store installed: reads give defaults, writes are dropped");
        WarnedOnce.no_store = true;
    }
    return store;
}

namespace {

// The writes held by the groups open on this thread.
struct OpenGroup {
    int depth = 0;
    std::map<std::string, eng::StoreValue, std::less<>> writes;
};
thread_local OpenGroup open_group;

void put(std::string_view key, eng::StoreValue value) {
    if (open_group.depth > 0) {
        // A second write to a held key replaces its value and may change its type: 1 and then 2
        // under one key commits only 2.
        if (auto it = open_group.writes.find(key); it != open_group.writes.end()) it->second = std::move(value);
        else open_group.writes.emplace(std::string(key), std::move(value));
        return;
    }
    if (auto* store = GameStore()) store->set(key, std::move(value));
}

// The held value of another type reads as the default, as the store's own would.
template <class T>
T read(std::string_view key, T fallback) {
    if (open_group.depth > 0) {
        if (auto it = open_group.writes.find(key); it != open_group.writes.end()) {
            // The type must match exactly. An int held under the key reads as 0.0 through
            // getUDfloat, and an older float in the store is not consulted.
            if (const T* v = std::get_if<T>(&it->second)) return *v;
            return fallback;
        }
    }
    auto* store = GameStore();
    if (!store) return fallback;
    if constexpr (std::is_same_v<T, bool>) return store->get_bool(key, fallback);
    else if constexpr (std::is_same_v<T, std::int32_t>) return store->get_int(key, fallback);
    else if constexpr (std::is_same_v<T, float>) return store->get_float(key, fallback);
    else return store->get_string(key, std::move(fallback));
}

}  // namespace

StoreGroup::StoreGroup() { ++open_group.depth; }

StoreGroup::~StoreGroup() {
    // With two nested groups the depth goes 2, 1, 0, and only the step to 0 goes on to commit.
    // There is no way to cancel: an early return from the scope commits what was set so far.
    if (--open_group.depth > 0) return;
    // The buffer is emptied before the store is called, so held writes never leak into the next
    // group, even when there is no store and they are dropped.
    auto held = std::move(open_group.writes);
    open_group.writes.clear();
    if (held.empty()) return;
    auto* store = GameStore();
    if (!store) return;
    std::vector<eng::StoreWrite> writes;
    writes.reserve(held.size());
    for (auto& [key, value] : held) writes.push_back({key, std::move(value)});
    store->commit(writes);
}

void setUDbool(std::string_view key, bool value) { put(key, value); }
bool getUDbool(std::string_view key) { return read<bool>(key, false); }
void setUDint(std::string_view key, int value) { put(key, value); }
int getUDint(std::string_view key) { return read<std::int32_t>(key, 0); }
void setUDfloat(std::string_view key, float value) { put(key, value); }
float getUDfloat(std::string_view key) { return read<float>(key, 0.0f); }
void setUDstring(std::string_view key, std::string value) { put(key, std::move(value)); }
std::string getUDstring(std::string_view key) { return read<std::string>(key, std::string()); }

std::string FormatStoreKey(const char* pattern, std::initializer_list<long long> values) {
    if (!pattern) {
        ENG_WARN("Store", "store key pattern missing");
        return {};
    }
    char key[kMaxStoreKeyLength + 1];
    std::size_t used = 0;
    const long long* next = values.begin();
    const char* fault = nullptr;
    auto append = [&](const char* text, std::size_t n) {
        // Exactly 127 characters still fit; the append that would pass that copies nothing and
        // ends the loop through fault.
        if (used + n > kMaxStoreKeyLength) {
            fault = "too long";
            return;
        }
        std::memcpy(key + used, text, n);
        used += n;
    };
    for (const char* p = pattern; *p && !fault; ++p) {
        if (*p != '%') {
            append(p, 1);
        } else if (p[1] == '%') {
            // Copies one percent sign and steps over the first; the loop's own step passes the
            // second.
            append(p++, 1);
        } else if (p[1] == 'd' && next != values.end()) {
            // The longest value, -9223372036854775808, takes 20 characters and the terminator.
            char number[24];
            const int n = std::snprintf(number, sizeof number, "%lld", *next++);
            append(number, static_cast<std::size_t>(n));
            ++p;
        } else {
            fault = p[1] == 'd' ? "more %d than values" : "conversion other than %d";
        }
    }
    // Pattern "A_%d" with values 4 and 2 has built "A_4" here with 2 left over, so the caller gets
    // "A_%d" back.
    if (!fault && next != values.end()) fault = "more values than %d";
    if (fault) {
        ENG_WARN("Store", "bad store key pattern \"%s\" with %zu values: %s", pattern, values.size(), fault);
        return pattern;
    }
    return std::string(key, used);
}
