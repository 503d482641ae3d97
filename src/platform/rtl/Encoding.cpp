// SPDX-License-Identifier: MIT
#include "platform/rtl/Encoding_p.h"

#include <cerrno>
#include <iconv.h>

namespace platform {

bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        char32_t cp;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (n - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || IsSurrogate(cp))
            return false;
        i += extra + 1;
    }
    return true;
}

String DecodeCp932(std::string_view text)
{
    return DecodeCodePage(text, "CP932");
}

namespace {

// Appends text decoded by cd (reset first) to out.
void Convert(iconv_t cd, std::string_view text, String& out)
{
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char16_t buffer[1024];
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer);
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = rc == std::size_t(-1) ? errno : 0;
        out.append(buffer, (sizeof buffer - outLeft) / sizeof(char16_t));
        if (error == EILSEQ || error == EINVAL) {
            // An undefined or truncated sequence: one replacement character per bad byte.
            out += u'\uFFFD';
            ++in;
            --inLeft;
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else if (error && error != E2BIG) {
            break;
        }
    }
}

// No converter: 7-bit text kept, the rest marked.
String Marked(std::string_view text)
{
    String out;
    for (const char c : text)
        out += static_cast<unsigned char>(c) < 0x80 ? char16_t(c) : u'\uFFFD';
    return out;
}

} // namespace

String DecodeCodePage(std::string_view text, const char* codePage)
{
    return DecodeCodePagePieces({text}, codePage).front();
}

std::vector<String> DecodeCodePagePieces(const std::vector<std::string_view>& pieces, const char* codePage)
{
    std::vector<String> out(pieces.size());
    iconv_t cd = ::iconv_open("UTF-16LE", codePage);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (cd == iconv_t(-1))
            out[i] = Marked(pieces[i]);
        else
            Convert(cd, pieces[i], out[i]);
    }
    if (cd != iconv_t(-1))
        ::iconv_close(cd);
    return out;
}

} // namespace platform
