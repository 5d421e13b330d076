/*
 * Builds the typed reads on the virtual get and gives values their names and text for log lines.
 * The four getters share get_as, which hands back the caller's fallback when the key is missing or
 * holds another type. Only the record of reported keys is state here, and it has its own mutex.
 */
#include "engine/services/key_value_store.h"

#include <cstdio>

#include "engine/core/log.h"

namespace eng {

const char* store_type_name(const StoreValue& value) {
    // Same order as the alternatives of StoreValue, since index() picks the name: a float has
    // index 2.
    static constexpr const char* names[] = {"bool", "int", "float", "text"};
    return names[value.index()];
}

std::string store_value_text(const StoreValue& value) {
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(*f));
        return buffer;
    }
    return std::get<std::string>(value);
}

template <class T>
T KeyValueStore::get_as(std::string_view key, T fallback) const {
    std::optional<StoreValue> value = get(key);
    if (!value) return fallback;
    // No conversion takes place: an int 1 read as bool gives the fallback.
    if (auto* typed = std::get_if<T>(&*value)) return std::move(*typed);
    std::lock_guard lock(reported_mutex_);
    // emplace reports true only for the first insertion, so repeated reads stay quiet.
    if (reported_.emplace(key).second)
        logf(LogLevel::error, "store", "stored key \"%.*s\" holds type %s, read as %s: it reads as never written",
             static_cast<int>(key.size()), key.data(), store_type_name(*value), store_type_name(StoreValue(T{})));
    return fallback;
}

bool KeyValueStore::get_bool(std::string_view key, bool fallback) const { return get_as<bool>(key, fallback); }
std::int32_t KeyValueStore::get_int(std::string_view key, std::int32_t fallback) const {
    return get_as<std::int32_t>(key, fallback);
}
float KeyValueStore::get_float(std::string_view key, float fallback) const { return get_as<float>(key, fallback); }
std::string KeyValueStore::get_string(std::string_view key, std::string fallback) const {
    return get_as<std::string>(key, std::move(fallback));
}

}  // namespace eng
