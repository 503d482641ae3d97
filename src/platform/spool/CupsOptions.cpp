// SPDX-License-Identifier: MIT
#include "platform/spool/CupsOptions_p.h"

#include <algorithm>
#include <cstring>

namespace platform::spool {

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'C', 'U'};
constexpr WORD kVersion = 1;
constexpr std::size_t kHeader = 8;

bool Printable(const std::string& s, bool allowSpace)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [&](unsigned char c) {
        return c >= 0x80 || (c > 0x20 && c < 0x7F) || (allowSpace && c == ' ');
    });
}

} // namespace

bool IsRecordOption(const std::string& name)
{
    static const char* const kNames[] = {"media",
                                         "media-col",
                                         "media-source",
                                         "sides",
                                         "print-color-mode",
                                         "copies",
                                         "multiple-document-handling",
                                         "orientation-requested",
                                         "printer-resolution",
                                         "document-format",
                                         "job-name",
                                         "collate"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; });
}

std::vector<BYTE> EncodeCupsOptions(const CupsOptionList& options, std::size_t size)
{
    std::vector<BYTE> bytes(size, 0);
    if (size < kHeader)
        return bytes;
    std::string text;
    for (const auto& [name, value] : options) {
        std::string line = name + "=" + value + "\n";
        if (kHeader + text.size() + line.size() <= size)
            text += line;
    }
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    WORD version = kVersion;
    WORD length = WORD(text.size());
    std::memcpy(bytes.data() + 4, &version, 2);
    std::memcpy(bytes.data() + 6, &length, 2);
    std::memcpy(bytes.data() + kHeader, text.data(), text.size());
    return bytes;
}

CupsOptionList DecodeCupsOptions(std::span<const BYTE> bytes)
{
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return {};
    WORD version = 0;
    WORD length = 0;
    std::memcpy(&version, bytes.data() + 4, 2);
    std::memcpy(&length, bytes.data() + 6, 2);
    if (version != kVersion || kHeader + length > bytes.size())
        return {};
    std::string text(reinterpret_cast<const char*>(bytes.data() + kHeader), length);
    CupsOptionList options;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return {};
        std::string line = text.substr(start, end - start);
        std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            return {};
        std::string name = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        if (!Printable(name, false) || !Printable(value, true))
            return {};
        options.emplace_back(std::move(name), std::move(value));
        start = end + 1;
    }
    return options;
}

} // namespace platform::spool
