/*
 * Reads JSON text into a tree of JsonValue by recursive descent and gives lookups on that tree
 * that never fail. The parser looks at the next character to choose a reader, and arrays and
 * objects call back into the same dispatch one level deeper. The readers share one position that
 * only moves forward. The first failure records an offset and message, and empty optionals then
 * carry it up to the entry point, which reports it. The lookups answer a wrong type or a missing
 * member with shared empty values, so calls can be chained without checks.
 */
#include "engine/graphics/json.h"

#include <cstdlib>

#include "engine/graphics/utf8.h"

namespace eng {

const JsonValue::Array& JsonValue::array() const {
    // Static, so the returned reference stays valid after the call; a local would dangle.
    static const Array empty;
    return is_array() ? *std::get<std::shared_ptr<Array>>(v_) : empty;
}

const JsonValue::Object& JsonValue::object() const {
    static const Object empty;
    return is_object() ? *std::get<std::shared_ptr<Object>>(v_) : empty;
}

// A chain such as root["a"]["b"] is fine when "a" is absent: the first step gives the shared null,
// whose object() is empty, so the second gives null too. A member stored as null therefore looks
// the same as a missing one.
const JsonValue& JsonValue::operator[](std::string_view key) const {
    static const JsonValue null;
    const auto& o = object();
    auto it = o.find(key);
    return it == o.end() ? null : it->second;
}

namespace {

// Works for one text only: the position and the failure flag are never reset. It holds a view, so
// the text must outlive the parser, while the strings in the result are copies.
class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    std::optional<JsonValue> document(JsonError* error) {
        auto v = value(0);
        skip_space();
        // Checked only when a value was read, so an earlier error keeps its own offset and
        // message.
        if (v && pos_ != s_.size()) fail("trailing characters");
        if (!failed_) return v;
        if (error) *error = error_;
        return std::nullopt;
    }

private:
    std::optional<JsonValue> fail(const char* what) {
        if (!failed_) error_ = {pos_, what};
        failed_ = true;
        return std::nullopt;
    }
    void skip_space() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
    }
    bool literal(std::string_view word) {
        // Needs pos_ within the text, since substr throws beyond the end; value() has checked
        // that. The character after the word is not looked at: "truex" gives true, and document()
        // then fails at offset 4.
        if (s_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    std::optional<JsonValue> value(int depth) {
        // The outermost value has depth 0, so depth 64 is still read and 65 refused. Testing
        // before any recursion bounds the stack.
        if (depth > kJsonMaxDepth) return fail("nesting too deep");
        skip_space();
        if (pos_ >= s_.size()) return fail("unexpected end");
        char c = s_[pos_];
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') {
            auto str = string();
            if (!str) return std::nullopt;
            return JsonValue(std::move(*str));
        }
        if (literal("true")) return JsonValue(true);
        if (literal("false")) return JsonValue(false);
        if (literal("null")) return JsonValue();
        // Whatever matched nothing above lands here, so a stray character is reported as "bad
        // value" by number().
        return number();
    }

    std::optional<JsonValue> number() {
        std::size_t start = pos_;
        if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
        auto digits = [&] {
            std::size_t d = pos_;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
            return pos_ > d;
        };
        if (!digits()) return fail("bad value");
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            if (!digits()) return fail("bad number");
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (!digits()) return fail("bad number");
        }
        // strtod needs a terminated string, which a view into the text does not promise.
        std::string text(s_.substr(start, pos_ - start));
        return JsonValue(std::strtod(text.c_str(), nullptr));
    }

    std::optional<unsigned> hex4() {
        // Reports no error itself; string() picks the message, which differs for a single escape
        // and for the second half of a pair.
        if (pos_ + 4 > s_.size()) return std::nullopt;
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = s_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
            else return std::nullopt;
        }
        return v;
    }

    std::optional<std::string> string() {
        ++pos_;  // opening quote
        std::string out;
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"') return out;
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) { fail("control character in string"); return std::nullopt; }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last byte leaves the loop and ends as an unterminated string.
            if (pos_ >= s_.size()) break;
            char e = s_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    auto cp = hex4();
                    if (!cp) { fail("bad \\u escape"); return std::nullopt; }
                    unsigned code = *cp;
                    if (code >= 0xD800 && code < 0xDC00 && s_.substr(pos_, 2) == "\\u") {
                        pos_ += 2;
                        auto low = hex4();
                        if (!low || *low < 0xDC00 || *low > 0xDFFF) { fail("bad surrogate pair"); return std::nullopt; }
                        // Each half carries ten bits. For D83D DE00: 0x3D shifted by 10 is 0xF400,
                        // plus 0x200 and 0x10000 gives 0x1F600.
                        code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
                    }
                    append_utf8(out, code);
                    break;
                }
                default: { fail("bad escape"); return std::nullopt; }
            }
        }
        { fail("unterminated string"); return std::nullopt; }
    }

    std::optional<JsonValue> array(int depth) {
        ++pos_;
        JsonValue::Array items;
        skip_space();
        // The empty array is settled before the loop, where a value must follow each comma; so
        // "[1,]" fails with "bad value".
        if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, JsonValue(std::move(items));
        for (;;) {
            auto v = value(depth + 1);
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
            skip_space();
            if (pos_ < s_.size() && s_[pos_] == ',') { ++pos_; continue; }
            if (pos_ < s_.size() && s_[pos_] == ']') { ++pos_; return JsonValue(std::move(items)); }
            return fail("expected , or ]");
        }
    }

    std::optional<JsonValue> object(int depth) {
        ++pos_;
        JsonValue::Object members;
        skip_space();
        if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, JsonValue(std::move(members));
        for (;;) {
            skip_space();
            if (pos_ >= s_.size() || s_[pos_] != '"') return fail("expected member name");
            auto key = string();
            if (!key) return std::nullopt;
            skip_space();
            if (pos_ >= s_.size() || s_[pos_] != ':') return fail("expected :");
            ++pos_;
            auto v = value(depth + 1);
            if (!v) return std::nullopt;
            // With a repeated name the last value wins: {"a":1,"a":2} gives 2.
            members.insert_or_assign(std::move(*key), std::move(*v));
            skip_space();
            if (pos_ < s_.size() && s_[pos_] == ',') { ++pos_; continue; }
            if (pos_ < s_.size() && s_[pos_] == '}') { ++pos_; return JsonValue(std::move(members)); }
            return fail("expected , or }");
        }
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    JsonError error_;
};

}  // namespace

std::optional<JsonValue> parse_json(std::string_view text, JsonError* error) { return Parser(text).document(error); }

}  // namespace eng
