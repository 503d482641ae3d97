// SPDX-License-Identifier: MIT
#include "host/Unit1.h"
#include "platform/rtl/Classes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The printer settings stored with the host's engine are one settings stream: signature,
// class and name, then the printer name, the record (220 public + 358 private bytes) and the
// cached design values, 706 bytes in all.
TEST(HostStoredSettings, PrinterDataIsTheSettingsStreamOfTheDesignPrinter)
{
    TMemoryStream text;
    text.WriteBuffer(TqvPrevForm1::FormData, Int64(std::strlen(TqvPrevForm1::FormData)));
    text.SetPosition(0);
    TMemoryStream binary;
    ObjectTextToBinary(text, binary);

    const std::string form(reinterpret_cast<const char*>(binary.Memory()), std::size_t(binary.Size()));
    const std::string entry = "\x0BPrinterData\x0A";
    const std::size_t at = form.find(entry);
    ASSERT_NE(at, std::string::npos);
    const std::size_t start = at + entry.size() + 4;
    std::uint32_t length = 0;
    std::memcpy(&length, form.data() + at + entry.size(), 4);
    ASSERT_EQ(length, 706u);
    const std::string stream = form.substr(start, length);
    EXPECT_EQ(stream.substr(0, 4), "TPF0");
    EXPECT_NE(stream.find("\x0B"
                          "DevDataSize\x03\x42\x02",
                          0),
              std::string::npos)
        << "578 as a 16-bit value";
    // DesignValue: the printer, portrait, an empty paper name (UTF-16, length 0), 9, 7, 0.
    const std::string design = std::string("\x0B"
                                           "DesignValue\x01\x06\x0E"
                                           "EPSON PM-3300C\x02\x00\x12",
                                           32) +
                               std::string("\x00\x00\x00\x00\x02\x09\x02\x07\x02\x00\x00", 11);
    EXPECT_EQ(stream.substr(stream.size() - design.size() - 2, design.size()), design);
}

} // namespace
