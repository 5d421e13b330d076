// Text crossing the host boundary, both ways: bytes from the game as UTF-8, and the same bytes
// as UTF-16 units from the host. Valid text converts back unchanged.
#include <cstring>

#include "engine/host/host_strings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bool replaced = false;
    const std::string_view utf8 = fuzz::as_text(data, size);
    const std::u16string wide = eng::utf8_to_utf16(utf8, &replaced);
    bool back_replaced = false;
    const std::string again = eng::utf16_to_utf8(wide, &back_replaced);
    if (!replaced && (back_replaced || again != utf8)) __builtin_trap();

    std::u16string units(size / 2, u'\0');
    if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
    bool units_replaced = false;
    const std::string narrow = eng::utf16_to_utf8(units, &units_replaced);
    bool narrow_replaced = false;
    if (!units_replaced && (eng::utf8_to_utf16(narrow, &narrow_replaced) != units || narrow_replaced)) __builtin_trap();
    return 0;
}
