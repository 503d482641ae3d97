// SPDX-License-Identifier: MIT
// Component streams written byte by byte, for expected layouts and for damaged input.
#pragma once

#include "platform/rtl/System.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvtest {

class StreamBuilder {
public:
    StreamBuilder& Bytes(std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            data_.push_back(Byte(b));
        return *this;
    }
    StreamBuilder& Raw(const std::vector<Byte>& bytes)
    {
        data_.insert(data_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A length byte and the characters.
    StreamBuilder& Short(const std::string& text)
    {
        data_.push_back(Byte(text.size()));
        data_.insert(data_.end(), text.begin(), text.end());
        return *this;
    }
    StreamBuilder& Le32(std::uint32_t v)
    {
        return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
    }

    // "TPF0", the class name and the component name.
    StreamBuilder& Header(const std::string& name)
    {
        return Bytes({'T', 'P', 'F', '0'}).Short("TqvSetPrinter").Short(name);
    }
    // Tagged values.
    // An integer with the smallest tag that holds it.
    StreamBuilder& Int(int v)
    {
        if (v >= -128 && v <= 127)
            return Bytes({2, v & 0xFF});
        if (v >= -32768 && v <= 32767)
            return Bytes({3, v & 0xFF, (v >> 8) & 0xFF});
        return Bytes({4}).Le32(std::uint32_t(v));
    }
    StreamBuilder& Str(const std::string& text) { return Bytes({6}).Short(text); }
    StreamBuilder& EmptyWide() { return Bytes({18}).Le32(0); }
    StreamBuilder& Binary(const std::vector<Byte>& bytes)
    {
        return Bytes({10}).Le32(std::uint32_t(bytes.size())).Raw(bytes);
    }
    // The DesignValue entry: name, list, six values, end of list.
    StreamBuilder& DesignValue(const std::string& printer, int orientation, int paper, int bin)
    {
        Short("DesignValue").Bytes({1});
        // The writer gives the empty string the UTF-16 tag.
        printer.empty() ? EmptyWide() : Str(printer);
        Int(orientation).EmptyWide();
        return Int(paper).Int(bin).Int(0).Bytes({0});
    }
    // The end of the properties and of the (empty) list of owned components.
    StreamBuilder& End() { return Bytes({0, 0}); }

    const std::vector<Byte>& Data() const { return data_; }

private:
    std::vector<Byte> data_;
};

} // namespace qvtest
