#pragma once
// A small JSON reader for the engine's data files (skeletons). It parses the whole of RFC 8259
// except that numbers are doubles and \u escapes outside the Basic Multilingual Plane's
// surrogate pairs are kept as written. Parsing never throws; a malformed text yields nothing
// and an error message with its byte offset.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue, std::less<>>;

    JsonValue() = default;  // null
    JsonValue(bool b) : v_(b) {}
    JsonValue(double d) : v_(d) {}
    JsonValue(std::string s) : v_(std::move(s)) {}
    JsonValue(Array a) : v_(std::make_shared<Array>(std::move(a))) {}
    JsonValue(Object o) : v_(std::make_shared<Object>(std::move(o))) {}

    [[nodiscard]] bool is_null() const { return v_.index() == 0; }
    [[nodiscard]] bool is_bool() const { return std::holds_alternative<bool>(v_); }
    [[nodiscard]] bool is_number() const { return std::holds_alternative<double>(v_); }
    [[nodiscard]] bool is_string() const { return std::holds_alternative<std::string>(v_); }
    [[nodiscard]] bool is_array() const { return std::holds_alternative<std::shared_ptr<Array>>(v_); }
    [[nodiscard]] bool is_object() const { return std::holds_alternative<std::shared_ptr<Object>>(v_); }

    // Typed reads with a fallback for a missing or differently typed value.
    [[nodiscard]] double number(double fallback = 0) const { return is_number() ? std::get<double>(v_) : fallback; }
    [[nodiscard]] bool boolean(bool fallback = false) const { return is_bool() ? std::get<bool>(v_) : fallback; }
    [[nodiscard]] std::string string(std::string fallback = {}) const {
        return is_string() ? std::get<std::string>(v_) : std::move(fallback);
    }
    // Empty containers for values of another type.
    [[nodiscard]] const Array& array() const;
    [[nodiscard]] const Object& object() const;
    // Member of an object; a null value when absent or not an object.
    [[nodiscard]] const JsonValue& operator[](std::string_view key) const;

private:
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>> v_;
};

struct JsonError {
    std::size_t offset = 0;
    std::string message;
};

// Nesting deeper than this is refused, so a hostile file cannot exhaust the stack.
inline constexpr int kJsonMaxDepth = 64;

[[nodiscard]] std::optional<JsonValue> parse_json(std::string_view text, JsonError* error = nullptr);

}  // namespace eng
