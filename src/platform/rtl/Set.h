// SPDX-License-Identifier: MIT
// TSet<E>: a set of members of an enumeration with at most 64 members, the type of set
// properties (TqvPrevBtnOptions, TComponentState...). Member n is bit n of Bits().
#pragma once

#include <cstdint>
#include <initializer_list>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

template <class E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members)
    {
        for (const E member : members)
            FBits |= Bit(member);
    }
    static constexpr TSet FromBits(std::uint64_t bits)
    {
        TSet set;
        set.FBits = bits;
        return set;
    }
    constexpr std::uint64_t Bits() const { return FBits; }

    constexpr bool Contains(E member) const { return (FBits & Bit(member)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet& Include(E member)
    {
        FBits |= Bit(member);
        return *this;
    }
    constexpr TSet& Exclude(E member)
    {
        FBits &= ~Bit(member);
        return *this;
    }
    constexpr TSet& operator<<(E member) { return Include(member); }
    constexpr TSet& operator>>(E member) { return Exclude(member); }

    friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.FBits | b.FBits); }
    friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.FBits & ~b.FBits); }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.FBits & b.FBits); }
    friend constexpr bool operator==(TSet a, TSet b) = default;

private:
    static constexpr std::uint64_t Bit(E member) { return std::uint64_t(1) << unsigned(member); }
    std::uint64_t FBits = 0;
};

#pragma GCC visibility pop
