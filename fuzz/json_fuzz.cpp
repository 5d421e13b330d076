// The JSON reader (skeleton files): any text parses or is refused, within the depth limit.
#include "engine/graphics/json.h"
#include "fuzz/fuzz_support.h"

namespace {

std::size_t walk(const eng::JsonValue& v, int depth) {
    if (depth > eng::kJsonMaxDepth + 1) __builtin_trap();
    std::size_t n = 1;
    for (const auto& item : v.array()) n += walk(item, depth + 1);
    for (const auto& [key, item] : v.object()) n += key.size() + walk(item, depth + 1);
    return n + v.string().size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::JsonError error;
    if (auto value = eng::parse_json(fuzz::as_text(data, size), &error)) (void)walk(*value, 0);
    else if (error.offset > size) __builtin_trap();
    return 0;
}
