// SPDX-License-Identifier: MIT
// Form data written byte by byte, independently of the platform's writer: the binary
// component stream's tags as the format defines them.
#pragma once

#include "platform/rtl/System.h"

#include <cstdint>
#include <string>
#include <vector>

namespace enginetest {

class FormBytes {
public:
    FormBytes& Signature() { return Raw("TPF0"); }
    // A component header: class name and component name.
    FormBytes& Object(const std::string& className, const std::string& name)
    {
        return Short(className).Short(name);
    }
    FormBytes& End() { return Byte(0); }
    FormBytes& Prop(const std::string& name) { return Short(name); }

    FormBytes& Int(std::int64_t v)
    {
        if (v >= -128 && v <= 127)
            return Byte(2).Byte(std::uint8_t(v));
        if (v >= -32768 && v <= 32767)
            return Byte(3).Le(std::uint64_t(v), 2);
        return Byte(4).Le(std::uint64_t(v), 4);
    }
    FormBytes& Bool(bool v) { return Byte(v ? 9 : 8); }
    FormBytes& Ident(const std::string& v) { return Byte(7).Short(v); }
    FormBytes& Set(const std::vector<std::string>& members)
    {
        Byte(11);
        for (const std::string& m : members)
            Short(m);
        return Byte(0);
    }
    FormBytes& ListBegin() { return Byte(1); }
    FormBytes& ListEnd() { return Byte(0); }
    // A string with the tag the writer chooses: UTF-8 (20) when shorter than UTF-16 and not
    // 7-bit, UTF-16 (18) when UTF-8 is not shorter, else a short (6) or long (12) string.
    FormBytes& Str(const String& v)
    {
        const std::string utf8 = ToUtf8(v);
        bool ascii = true;
        for (unsigned char c : utf8)
            ascii = ascii && c < 0x80;
        if (!ascii && utf8.size() < v.size() * 2)
            return Byte(20).Le(utf8.size(), 4).Raw(utf8);
        if (!ascii || v.empty()) {
            Byte(18).Le(v.size(), 4);
            for (char16_t c : v)
                Le(c, 2);
            return *this;
        }
        if (utf8.size() <= 255)
            return Byte(6).Byte(std::uint8_t(utf8.size())).Raw(utf8);
        return Byte(12).Le(utf8.size(), 4).Raw(utf8);
    }
    FormBytes& Binary(const std::vector<std::uint8_t>& data)
    {
        Byte(10).Le(data.size(), 4);
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return *this;
    }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    FormBytes& Byte(std::uint8_t b)
    {
        bytes_.push_back(b);
        return *this;
    }
    FormBytes& Le(std::uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes_.push_back(std::uint8_t(v >> (8 * i)));
        return *this;
    }
    FormBytes& Raw(const std::string& s)
    {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    FormBytes& Short(const std::string& s) { return Byte(std::uint8_t(s.size())).Raw(s); }

    std::vector<std::uint8_t> bytes_;
};

} // namespace enginetest
