// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

// The one place the studies turn numbers into text: for the window, with the
// separator it passes in; for files, always with a full stop.
namespace tessaron {

// What a number that printf would write as "inf" or "nan" says instead: no
// such text may reach a table, a summary, the clipboard or a file.
inline std::string unshowableNumberText(double value) {
    return std::isnan(value) ? "cannot be shown: is not a number" : "cannot be shown: is infinite";
}

template <typename T>
std::optional<double> notFinite(T argument) {
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(argument)) {
            return static_cast<double>(argument);
        }
    }
    return std::nullopt;
}

// Why a number cannot go into a file, in words: no file holds "inf" or
// "nan", which no simulator, spreadsheet or drawing reads as meant. A writer
// that returns its refusal (the netlists) turns it into one; any other lets
// it go up to the window's handler, whose error box says it before anything
// is written.
class UnwritableNumber : public std::domain_error {
  public:
    explicit UnwritableNumber(double value)
        : std::domain_error(std::isnan(value) ? "A number to be written is not a number."
                                              : "A number to be written is infinite.") {}
};

// A number as files write it, whatever the window's locale: to_chars, with a
// full stop, in the given format and precision (the shortest text that reads
// back as the same double where no precision is given). Throws
// UnwritableNumber where the value is not finite.
inline std::string writtenNumber(double value, std::chars_format format, int precision = -1) {
    if (!std::isfinite(value)) {
        throw UnwritableNumber(value);
    }
    char text[64];
    const auto result = precision < 0
                            ? std::to_chars(text, text + sizeof text, value, format)
                            : std::to_chars(text, text + sizeof text, value, format, precision);
    return std::string(text, result.ptr);
}

// printf's text with the given separator in place of its point: the tables'
// figures follow the window's number format. printf itself runs in the "C"
// locale, as the window's LC_NUMERIC (the environment's, set by Qt) would
// otherwise put its own separator there first. Where a number is not
// finite, the whole text is unshowableNumberText's.
template <typename... Args>
std::string printed(std::string_view decimalSeparator, const char* format, Args... args) {
    std::optional<double> unshowable;
    ((unshowable = unshowable ? unshowable : notFinite(args)), ...);
    if (unshowable) {
        return unshowableNumberText(*unshowable);
    }
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char buffer[64];
    const locale_t previous = uselocale(cLocale);
    std::snprintf(buffer, sizeof buffer, format, args...);
    uselocale(previous);
    std::string text = buffer;
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, decimalSeparator);
    }
    return text;
}

}  // namespace tessaron
