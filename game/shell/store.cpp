/*
 * Gives typed access to the engine's key-value store and builds keys from number patterns. Each
 * accessor asks GameStore for the store again, so one installed later is picked up without any
 * reset; until then reads give false, 0 or empty text.
 */
#include "game/shell/store.h"

#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "game/shell/globals.h"

eng::KeyValueStore* GameStore() {
    eng::Engine* engine = eng::Engine::current();
    eng::KeyValueStore* store = engine ? engine->services().store.get() : nullptr;
    // The flag is global, so a game without a store logs this once and not on each read.
    if (!store && !WarnedOnce.no_store) {
        ENG_WARN("Store", "no store installed: reads give defaults, writes are dropped");
        WarnedOnce.no_store = true;
    }
    return store;
}

void setUDbool(std::string_view key, bool value) {
    if (auto* store = GameStore()) store->set_bool(key, value);
}
bool getUDbool(std::string_view key) {
    auto* store = GameStore();
    return store ? store->get_bool(key) : false;
}
void setUDint(std::string_view key, int value) {
    if (auto* store = GameStore()) store->set_int(key, value);
}
int getUDint(std::string_view key) {
    auto* store = GameStore();
    return store ? store->get_int(key) : 0;
}
void setUDfloat(std::string_view key, float value) {
    if (auto* store = GameStore()) store->set_float(key, value);
}
float getUDfloat(std::string_view key) {
    auto* store = GameStore();
    return store ? store->get_float(key) : 0.0f;
}
void setUDstring(std::string_view key, std::string value) {
    if (auto* store = GameStore()) store->set_string(key, std::move(value));
}
std::string getUDstring(std::string_view key) {
    auto* store = GameStore();
    return store ? store->get_string(key) : std::string();
}

// Copies the pattern into a fixed buffer and puts the next value at each %d: "A%d_%d" with 3 and
// 12 gives "A3_12". The first fault ends the loop.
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
        // Checked before copying, so a piece that does not fit is left out whole and the buffer
        // cannot overrun.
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
            append(p++, 1);
        } else if (p[1] == 'd' && next != values.end()) {
            // The longest long long takes 20 characters with its sign, plus the terminator.
            char number[24];
            const int n = std::snprintf(number, sizeof number, "%lld", *next++);
            append(number, static_cast<std::size_t>(n));
            ++p;
        } else {
            // A lone % at the end lands here too, since p[1] is then the terminator.
            fault = p[1] == 'd' ? "more %d than values" : "conversion other than %d";
        }
    }
    if (!fault && next != values.end()) fault = "more values than %d";
    if (fault) {
        ENG_WARN("Store", "bad store key pattern \"%s\" with %zu values: %s", pattern, values.size(), fault);
        // On a fault the pattern itself is returned, not the part built so far.
        return pattern;
    }
    return std::string(key, used);
}
