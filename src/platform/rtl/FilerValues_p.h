// SPDX-License-Identifier: MIT
// Values both the component stream's reader and its writer encode: integers in messages and
// the 80-bit extended float.
#pragma once

#include "platform/rtl/System.h"

#include <cstring>
#include <limits>
#include <string>

namespace platform {

inline String DecimalText(Int64 v)
{
    return FromAscii(std::to_string(v));
}

// 80-bit extended <-> long double (x86's long double is that format).
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the 80-bit format");

inline long double ExtendedFromBytes(const Byte* b)
{
    long double v = 0;
    std::memcpy(&v, b, 10);
    return v;
}

inline void ExtendedToBytes(long double v, Byte* b)
{
    Byte tmp[sizeof(long double)] = {};
    std::memcpy(tmp, &v, sizeof v);
    std::memcpy(b, tmp, 10);
}

} // namespace platform
