#pragma once
// The bytes of one trivially copyable value read as another type of the same size; the same
// as std::bit_cast, which not every standard library we build with has yet.
#include <cstring>
#include <type_traits>

namespace platform {

template <class To, class From>
To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

}  // namespace platform
