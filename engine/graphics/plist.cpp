/*
 * Reads whole files as text and parses XML property lists with a small recursive parser. One
 * cursor, pos_, moves forward through the text: next_tag() steps to the next element tag,
 * text_until_close() takes the text of a leaf, and value(), dict() and array() call one another to
 * build the tree. A failure travels up as nullopt, and the first recorded message is the one
 * reported. The parser holds only a view, so the text must outlive the parse.
 */
#include "engine/graphics/plist.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/services/file_system.h"

namespace eng {

std::optional<std::string> read_text_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // For an empty file this sets a failure flag on text, not on in, so the result is an empty
    // string rather than nothing.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

std::optional<std::string> read_asset_text(const std::string& name) {
    Engine* engine = Engine::current();
    auto files = engine ? engine->services().files : nullptr;
    auto path = files ? files->resolve(name) : std::nullopt;
    return path ? read_text_file(*path) : std::nullopt;
}

namespace {

// A tag as read: name, whether it closes (</x>) and whether it is empty (<x/>).
struct Tag {
    std::string name;
    bool closing = false;
    bool empty = false;
};

class PlistParser {
public:
    explicit PlistParser(std::string_view s) : s_(s) {}

    std::optional<JsonValue> document(std::string* error) {
        auto result = run();
        // The offset is where the cursor stood, often just past the culprit: an unknown 6-byte tag
        // that begins at byte 7 is reported at byte 13.
        if (!result && error) *error = error_ + " at byte " + std::to_string(pos_);
        return result;
    }

private:
    std::optional<JsonValue> run() {
        auto tag = next_tag();
        if (!tag) return std::nullopt;
        if (tag->name != "plist") return fail("no <plist> element");
        if (tag->empty) return JsonValue();
        auto first = next_tag();
        if (!first) return std::nullopt;
        if (first->closing && first->name == "plist") return JsonValue();
        auto v = value(*first, 0);
        if (!v) return std::nullopt;
        auto end = next_tag();
        // Also the answer to a second top-level value. If next_tag() itself failed, its own
        // message stands.
        if (!end || !end->closing || end->name != "plist") return fail("expected </plist>");
        return v;
    }

    std::optional<JsonValue> fail(std::string what) {
        // Callers may add broader messages while unwinding; the first one, closest to the cause,
        // must survive.
        if (error_.empty()) error_ = std::move(what);
        return std::nullopt;
    }

    // Skips declarations, doctype, comments and text; returns the next element tag.
    std::optional<Tag> next_tag() {
        for (;;) {
            pos_ = s_.find('<', pos_);
            if (pos_ == std::string_view::npos) {
                pos_ = s_.size();
                fail("unexpected end");
                return std::nullopt;
            }
            // Comments are matched before the general declaration case because they may contain
            // '>'. The search for the end starts after the four opening characters, so that their
            // dashes cannot count as part of the end mark.
            if (s_.substr(pos_, 4) == "<!--") {
                auto end = s_.find("-->", pos_ + 4);
                if (end == std::string_view::npos) { fail("unterminated comment"); return std::nullopt; }
                pos_ = end + 3;
                continue;
            }
            if (s_.substr(pos_, 2) == "<?" || s_.substr(pos_, 2) == "<!") {
                auto end = s_.find('>', pos_);
                if (end == std::string_view::npos) { fail("unterminated declaration"); return std::nullopt; }
                pos_ = end + 1;
                continue;
            }
            auto end = s_.find('>', pos_);
            if (end == std::string_view::npos) { fail("unterminated tag"); return std::nullopt; }
            std::string_view body = s_.substr(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            Tag tag;
            if (!body.empty() && body.front() == '/') {
                tag.closing = true;
                body.remove_prefix(1);
            }
            if (!body.empty() && body.back() == '/') {
                tag.empty = true;
                body.remove_suffix(1);
            }
            // Cuts off attributes, and the space a tag may have before its final slash.
            auto name_end = body.find_first_of(" \t\r\n");
            tag.name = std::string(body.substr(0, name_end));
            return tag;
        }
    }

    // The text up to the closing tag of `name`, with entities decoded.
    std::optional<std::string> text_until_close(const std::string& name) {
        std::string closing = "</" + name + ">";
        // A plain search for the exact closing tag: comments or other tags before it stay in the
        // text as they are.
        auto end = s_.find(closing, pos_);
        if (end == std::string_view::npos) { fail("missing " + closing); return std::nullopt; }
        std::string_view raw = s_.substr(pos_, end - pos_);
        pos_ = end + closing.size();
        std::string out;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            static constexpr std::pair<std::string_view, char> kEntities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool matched = false;
            for (auto [entity, ch] : kEntities) {
                if (raw.substr(i, entity.size()) == entity) {
                    out += ch;
                    // The loop's ++i adds the last step. Decoded output is not scanned again, so
                    // "&amp;lt;" becomes "&lt;" and not '<'.
                    i += entity.size() - 1;
                    matched = true;
                    break;
                }
            }
            // An entity outside the table, such as "&#65;", is kept as written.
            if (!matched) out += '&';
        }
        return out;
    }

    std::optional<JsonValue> value(const Tag& tag, int depth) {
        // Depth starts at 0 and grows by one per enclosing dict or array; the limit bounds the
        // recursion, so a deeply nested file ends in an error instead of exhausting the stack.
        if (depth > kJsonMaxDepth) return fail("nesting too deep");
        if (tag.closing) return fail("unexpected </" + tag.name + ">");
        const std::string& n = tag.name;
        if (n == "true" || n == "false") {
            if (!tag.empty) {
                auto close = next_tag();
                if (!close || !close->closing || close->name != n) return fail("expected </" + n + ">");
            }
            return JsonValue(n == "true");
        }
        // An empty tag has no closing tag to wait for; dict() or array() would go on to read the
        // elements that follow it.
        if (n == "dict") return tag.empty ? JsonValue(JsonValue::Object{}) : dict(depth);
        if (n == "array") return tag.empty ? JsonValue(JsonValue::Array{}) : array(depth);
        if (n == "string" || n == "real" || n == "integer" || n == "date" || n == "data") {
            std::string text;
            if (!tag.empty) {
                auto t = text_until_close(n);
                if (!t) return std::nullopt;
                text = std::move(*t);
            }
            if (n == "real" || n == "integer") {
                char* end = nullptr;
                double d = std::strtod(text.c_str(), &end);
                while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
                // Text such as "12px" stops at 'p' and is refused. Empty text needs its own test,
                // as strtod() would leave end on the terminator and return 0.
                if (text.empty() || !end || *end != '\0') return fail("bad number \"" + text + "\"");
                return JsonValue(d);
            }
            return JsonValue(std::move(text));
        }
        return fail("unknown element <" + n + ">");
    }

    std::optional<JsonValue> dict(int depth) {
        JsonValue::Object members;
        for (;;) {
            auto tag = next_tag();
            if (!tag) return std::nullopt;
            if (tag->closing && tag->name == "dict") return JsonValue(std::move(members));
            if (tag->name != "key" || tag->closing) return fail("expected <key> in <dict>");
            std::string key;
            if (!tag->empty) {
                auto k = text_until_close("key");
                if (!k) return std::nullopt;
                key = std::move(*k);
            }
            auto vtag = next_tag();
            if (!vtag) return std::nullopt;
            // A key directly followed by the end of the dict fails here, since value() refuses
            // closing tags.
            auto v = value(*vtag, depth + 1);
            if (!v) return std::nullopt;
            // A repeated key keeps its last value.
            members.insert_or_assign(std::move(key), std::move(*v));
        }
    }

    std::optional<JsonValue> array(int depth) {
        JsonValue::Array items;
        for (;;) {
            auto tag = next_tag();
            if (!tag) return std::nullopt;
            if (tag->closing && tag->name == "array") return JsonValue(std::move(items));
            // Closing tags other than the array's own get here and are refused by value().
            auto v = value(*tag, depth + 1);
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
        }
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

std::optional<JsonValue> parse_plist(std::string_view xml, std::string* error) {
    return PlistParser(xml).document(error);
}

}  // namespace eng
