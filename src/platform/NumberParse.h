#pragma once
// std::from_chars for every arithmetic type, also where the standard library has it for
// integers only (older libc++, the web toolchain's). Same contract: no leading spaces or '+',
// the C locale whatever the process's, the returned pointer at the first character not used.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace platform {

// The floating-point half for a library without it: strtof/strtod/strtold on a copy, held to
// from_chars' rules. Compiled everywhere so that it is tested everywhere.
template <class T>
std::from_chars_result ParseFloatingChars(const char* first, const char* last, T& value) {
    static_assert(std::is_floating_point_v<T>);
    const char* start = first;
    if (start < last && *start == '-') ++start;
    if (start == last || !(std::isdigit(static_cast<unsigned char>(*start)) || *start == '.' || *start == 'i' ||
                           *start == 'I' || *start == 'n' || *start == 'N'))
        return {first, std::errc::invalid_argument};
    // from_chars reads no hexadecimal unless asked: "0x1" is the number 0, then "x1".
    std::string text(first, last);
    if (last - start >= 2 && start[0] == '0' && (start[1] == 'x' || start[1] == 'X'))
        text.resize(static_cast<std::size_t>(start - first) + 1);
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (std::is_same_v<T, float>)
        parsed = std::strtof(text.c_str(), &end);
    else if constexpr (std::is_same_v<T, double>)
        parsed = std::strtod(text.c_str(), &end);
    else
        parsed = std::strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = parsed;
    return {ptr, std::errc()};
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_integral_v<T>) {
        return std::from_chars(first, last, value);
    } else {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        return std::from_chars(first, last, value);
#else
        return ParseFloatingChars(first, last, value);
#endif
    }
}

}  // namespace platform
