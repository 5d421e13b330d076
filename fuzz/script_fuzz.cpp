// The headless runner's script reader: any text is read or refused with a line number.
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "hosts/common/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = hosts::parse_script(fuzz::as_text(data, size));
    if (const auto* commands = std::get_if<std::vector<hosts::Command>>(&result)) {
        for (const auto& c : *commands)
            for (const double n : c.numbers)
                if (!std::isfinite(n)) __builtin_trap();  // the runner converts these to int and float
    } else if (std::get<hosts::ScriptError>(result).line < 1) {
        __builtin_trap();
    }
    return 0;
}
