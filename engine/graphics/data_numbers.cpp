/*
 * Reads numbers from parsed JSON and forces them into the caller's range. Both public readers go
 * through checked(), which works in double, so the narrowing to float or int happens after the
 * clamp.
 */
#include "engine/graphics/data_numbers.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/graphics/json.h"

namespace eng {

double DataNumbers::checked(const JsonValue& dict, std::string_view key, double fallback, double lo, double hi) const {
    const JsonValue& v = dict[key];
    if (!v.is_number()) return fallback;
    const double n = v.number();
    if (n >= lo && n <= hi) return n;
    // With a range of 0 to 10, 12 gives 10 and -3 gives 0. NaN fails both comparisons above and so
    // ends here too.
    const double used = std::isfinite(n) ? (n < lo ? lo : hi) : fallback;
    ENG_WARN(tag_, "\"%s\": %.*s = %g is outside %g..%g: using %g", file_.c_str(), static_cast<int>(key.size()),
             key.data(), n, lo, hi, used);
    return used;
}

float DataNumbers::real(const JsonValue& dict, std::string_view key, float fallback, float lo, float hi) const {
    return static_cast<float>(checked(dict, key, fallback, lo, hi));
}

int DataNumbers::whole(const JsonValue& dict, std::string_view key, int fallback, int lo, int hi) const {
    return static_cast<int>(checked(dict, key, fallback, lo, hi));
}

}  // namespace eng
