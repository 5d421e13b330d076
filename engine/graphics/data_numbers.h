#pragma once
// Numbers read from data files (particle property lists, skeletons). A data file is outside
// input: every number is checked against the range its reader can use before it sizes memory,
// becomes an integer or reaches the drawing. A missing key (or a value of another type) gives
// the fallback quietly; a value that is not finite gives the fallback, and a finite one outside
// the range is clamped into it, each with one log line naming the file and the key.
#include <string>
#include <string_view>

namespace eng {

class JsonValue;

class DataNumbers {
public:
    DataNumbers(const char* log_tag, std::string file) : tag_(log_tag), file_(std::move(file)) {}

    [[nodiscard]] float real(const JsonValue& dict, std::string_view key, float fallback, float lo, float hi) const;
    // Rounded toward zero once in range.
    [[nodiscard]] int whole(const JsonValue& dict, std::string_view key, int fallback, int lo, int hi) const;

private:
    [[nodiscard]] double checked(const JsonValue& dict, std::string_view key, double fallback, double lo,
                                 double hi) const;

    const char* tag_;
    std::string file_;
};

}  // namespace eng
