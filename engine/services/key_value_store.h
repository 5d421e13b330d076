#pragma once
// The persistent key-value store: all of the player's progress lives here.
// Keys are case-sensitive free text. Values are typed (bool, int32, float32, UTF-8 text).
// A typed read of a key that was never written, or that holds a value of another type,
// returns the caller's default (a value of another type is logged once per key and store);
// reads never write. No key is ever deleted.
// Every write is durable against a kill of the process once it returns. A write names one or
// more keys (commit): after a kill either all of its values are stored or none of them, so a
// step that must not be half done (a price paid and the item owned) is one commit.
// Implementations are safe to use from several threads at once; one commit is atomic for the
// readers of other threads too.
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

using StoreValue = std::variant<bool, std::int32_t, float, std::string>;

// "bool", "int", "float" or "text": the type's name in dumps and log lines.
[[nodiscard]] const char* store_type_name(const StoreValue& value);
// One value as text, floats with enough digits to read back bit-exact ("0.529999971").
[[nodiscard]] std::string store_value_text(const StoreValue& value);

// One value of a commit. The key is only looked at during the commit.
struct StoreWrite {
    std::string_view key;
    StoreValue value;
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    [[nodiscard]] virtual std::optional<StoreValue> get(std::string_view key) const = 0;
    // Stores every value of `writes` as one durable write; a key named twice keeps its last
    // value. An empty commit does nothing.
    virtual void commit(std::span<const StoreWrite> writes) = 0;
    // A commit of one value.
    void set(std::string_view key, StoreValue value) {
        const StoreWrite write{key, std::move(value)};
        commit({&write, 1});
    }
    // Every key with its value, sorted by key (byte order).
    [[nodiscard]] virtual std::vector<std::pair<std::string, StoreValue>> entries() const = 0;

    [[nodiscard]] bool get_bool(std::string_view key, bool fallback = false) const;
    [[nodiscard]] std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const;
    [[nodiscard]] float get_float(std::string_view key, float fallback = 0.0f) const;
    [[nodiscard]] std::string get_string(std::string_view key, std::string fallback = {}) const;

    void set_bool(std::string_view key, bool value) { set(key, StoreValue(value)); }
    void set_int(std::string_view key, std::int32_t value) { set(key, StoreValue(value)); }
    void set_float(std::string_view key, float value) { set(key, StoreValue(value)); }
    void set_string(std::string_view key, std::string value) { set(key, StoreValue(std::move(value))); }

private:
    template <class T>
    [[nodiscard]] T get_as(std::string_view key, T fallback) const;

    mutable std::mutex reported_mutex_;
    mutable std::set<std::string, std::less<>> reported_;  // keys whose type was logged
};

}  // namespace eng
