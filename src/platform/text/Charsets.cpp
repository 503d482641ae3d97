// SPDX-License-Identifier: MIT
#include "platform/text/Charsets_p.h"

#include "platform/rtl/Encoding_p.h"
#include "platform/text/FontRecords.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <string>

namespace platform::text {
namespace {

// The Symbol face's encoding from 0x20: the character each byte shows (0: none).
constexpr char16_t kSymbol[224] = {
    // 0x20
    u' ', u'!', u'\u2200', u'#', u'\u2203', u'%', u'&', u'\u220B', u'(', u')', u'\u2217', u'+', u',',
    u'\u2212', u'.', u'/',
    // 0x30
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    // 0x40
    u'\u2245', u'\u0391', u'\u0392', u'\u03A7', u'\u0394', u'\u0395', u'\u03A6', u'\u0393', u'\u0397',
    u'\u0399', u'\u03D1', u'\u039A', u'\u039B', u'\u039C', u'\u039D', u'\u039F',
    // 0x50
    u'\u03A0', u'\u0398', u'\u03A1', u'\u03A3', u'\u03A4', u'\u03A5', u'\u03C2', u'\u03A9', u'\u039E',
    u'\u03A8', u'\u0396', u'[', u'\u2234', u']', u'\u22A5', u'_',
    // 0x60
    u'\u203E', u'\u03B1', u'\u03B2', u'\u03C7', u'\u03B4', u'\u03B5', u'\u03C6', u'\u03B3', u'\u03B7',
    u'\u03B9', u'\u03D5', u'\u03BA', u'\u03BB', u'\u03BC', u'\u03BD', u'\u03BF',
    // 0x70
    u'\u03C0', u'\u03B8', u'\u03C1', u'\u03C3', u'\u03C4', u'\u03C5', u'\u03D6', u'\u03C9', u'\u03BE',
    u'\u03C8', u'\u03B6', u'{', u'|', u'}', u'\u223C', 0,
    // 0x80, 0x90
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    u'\u20AC', u'\u03D2', u'\u2032', u'\u2264', u'\u2044', u'\u221E', u'\u0192', u'\u2663', u'\u2666',
    u'\u2665', u'\u2660', u'\u2194', u'\u2190', u'\u2191', u'\u2192', u'\u2193',
    // 0xB0
    u'\u00B0', u'\u00B1', u'\u2033', u'\u2265', u'\u00D7', u'\u221D', u'\u2202', u'\u2022', u'\u00F7',
    u'\u2260', u'\u2261', u'\u2248', u'\u2026', u'\u23D0', u'\u23AF', u'\u21B5',
    // 0xC0
    u'\u2135', u'\u2111', u'\u211C', u'\u2118', u'\u2297', u'\u2295', u'\u2205', u'\u2229', u'\u222A',
    u'\u2283', u'\u2287', u'\u2284', u'\u2282', u'\u2286', u'\u2208', u'\u2209',
    // 0xD0
    u'\u2220', u'\u2207', u'\u00AE', u'\u00A9', u'\u2122', u'\u220F', u'\u221A', u'\u22C5', u'\u00AC',
    u'\u2227', u'\u2228', u'\u21D4', u'\u21D0', u'\u21D1', u'\u21D2', u'\u21D3',
    // 0xE0
    u'\u25CA', u'\u2329', u'\u00AE', u'\u00A9', u'\u2122', u'\u2211', u'\u239B', u'\u239C', u'\u239D',
    u'\u23A1', u'\u23A2', u'\u23A3', u'\u23A7', u'\u23A8', u'\u23A9', u'\u23AA',
    // 0xF0
    0, u'\u232A', u'\u222B', u'\u2320', u'\u23AE', u'\u2321', u'\u239E', u'\u239F', u'\u23A0', u'\u23A4',
    u'\u23A5', u'\u23A6', u'\u23AB', u'\u23AC', u'\u23AD', 0};

struct CodePage {
    const char* name;
    bool (*lead)(unsigned char b); // null for a single-byte code page
};

bool LeadCp932(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool LeadWide(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}
bool LeadJohab(unsigned char b)
{
    return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
}

CodePage CodePageOf(BYTE charset)
{
    switch (charset) {
    case DEFAULT_CHARSET:
    case SHIFTJIS_CHARSET:
        return {"CP932", &LeadCp932};
    case HANGEUL_CHARSET:
        return {"CP949", &LeadWide};
    case 130: // JOHAB_CHARSET
        return {"CP1361", &LeadJohab};
    case GB2312_CHARSET:
        return {"CP936", &LeadWide};
    case CHINESEBIG5_CHARSET:
        return {"CP950", &LeadWide};
    case 161: // GREEK_CHARSET
        return {"CP1253", nullptr};
    case 162: // TURKISH_CHARSET
        return {"CP1254", nullptr};
    case 163: // VIETNAMESE_CHARSET
        return {"CP1258", nullptr};
    case 177: // HEBREW_CHARSET
        return {"CP1255", nullptr};
    case 178: // ARABIC_CHARSET
        return {"CP1256", nullptr};
    case 186: // BALTIC_CHARSET
        return {"CP1257", nullptr};
    case 204: // RUSSIAN_CHARSET
        return {"CP1251", nullptr};
    case 222: // THAI_CHARSET
        return {"CP874", nullptr};
    case 238: // EASTEUROPE_CHARSET
        return {"CP1250", nullptr};
    case 77: // MAC_CHARSET
        return {"MACINTOSH", nullptr};
    case OEM_CHARSET:
        return {"CP437", nullptr};
    default: // ANSI_CHARSET and sets without a code page of their own
        return {"CP1252", nullptr};
    }
}

// The characters of a single-byte code page, decoded once per process.
const std::array<char16_t, 256>& SingleByteTable(const char* codePage)
{
    static std::mutex mutex;
    static std::map<std::string, std::array<char16_t, 256>> tables;
    const std::lock_guard lock(mutex);
    const auto [it, added] = tables.try_emplace(codePage);
    if (added) {
        std::array<char, 256> bytes;
        std::vector<std::string_view> pieces;
        for (int b = 0; b < 256; ++b) {
            bytes[std::size_t(b)] = char(b);
            pieces.emplace_back(&bytes[std::size_t(b)], 1);
        }
        const std::vector<String> units = DecodeCodePagePieces(pieces, codePage);
        for (std::size_t b = 0; b < 256; ++b)
            it->second[b] = units[b].size() == 1 ? units[b][0] : u'\uFFFD';
    }
    return it->second;
}

bool IsSymbolFace(std::u16string_view face)
{
    std::u16string lower(face);
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return lower == u"symbol";
}

} // namespace

unsigned SymbolByteOf(char32_t cp)
{
    if (cp == 0)
        return 0;
    for (std::size_t i = 0; i < std::size(kSymbol); ++i)
        if (kSymbol[i] == cp)
            return unsigned(0x20 + i);
    return 0;
}

void DecodeCharsetText(std::span<const std::byte> bytes, BYTE charset, std::u16string_view face,
                       const std::vector<int>& dx, String& text, std::vector<int>& advances)
{
    const bool perByte = dx.size() == bytes.size();
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    // The characters: their first byte and their length.
    std::vector<std::string_view> pieces;
    std::vector<std::size_t> starts;
    // The default set names no encoding: a symbol face's bytes are its symbols, as they are
    // when the font is asked for by its face name alone.
    if (charset == DEFAULT_CHARSET && IsSymbolFace(face))
        charset = SYMBOL_CHARSET;
    const CodePage page = CodePageOf(charset);
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = 1;
        if (charset != SYMBOL_CHARSET && page.lead && page.lead(static_cast<unsigned char>(chars[i])) &&
            i + 1 < bytes.size())
            length = 2;
        pieces.emplace_back(chars + i, length);
        starts.push_back(i);
        i += length;
    }
    std::vector<String> units;
    if (charset == SYMBOL_CHARSET) {
        const bool symbol = IsSymbolFace(face);
        for (const std::string_view piece : pieces) {
            const auto b = static_cast<unsigned char>(piece[0]);
            char16_t c = char16_t(0xF000 + b);
            if (b < 0x20)
                c = b;
            else if (symbol && kSymbol[b - 0x20] != 0)
                c = kSymbol[b - 0x20];
            units.emplace_back(1, c);
        }
    } else if (!page.lead) {
        const std::array<char16_t, 256>& table = SingleByteTable(page.name);
        for (const std::string_view piece : pieces)
            units.emplace_back(1, table[static_cast<unsigned char>(piece[0])]);
    } else {
        units = DecodeCodePagePieces(pieces, page.name);
    }
    for (std::size_t k = 0; k < units.size(); ++k) {
        // A file's advances may be anything: their sum saturates.
        Int64 advance = 0;
        if (perByte)
            for (std::size_t b = 0; b < pieces[k].size(); ++b)
                advance += dx[starts[k] + b];
        for (std::size_t u = 0; u < units[k].size(); ++u) {
            text += units[k][u];
            if (perByte)
                advances.push_back(u == 0 ? SaturatedInteger(advance) : 0);
        }
    }
}

void DecodeCharsetTextPairs(std::span<const std::byte> bytes, BYTE charset, std::u16string_view face,
                            const std::vector<int>& pairs, String& text, std::vector<int>& unitPairs)
{
    std::vector<int> xs, ys;
    if (pairs.size() == 2 * bytes.size()) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            xs.push_back(pairs[2 * i]);
            ys.push_back(pairs[2 * i + 1]);
        }
    }
    std::vector<int> advances, rises;
    DecodeCharsetText(bytes, charset, face, xs, text, advances);
    String same;
    DecodeCharsetText(bytes, charset, face, ys, same, rises);
    unitPairs.clear();
    if (advances.size() != text.size() || rises.size() != text.size())
        return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unitPairs.push_back(advances[i]);
        unitPairs.push_back(rises[i]);
    }
}

} // namespace platform::text
