// SPDX-License-Identifier: MIT
#include "printer/PrinterNameMatch_p.h"

namespace qvprinter {

String AsciiUpperCase(std::u16string_view text)
{
    String upper(text);
    for (char16_t& c : upper) {
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    }
    return upper;
}

Integer MatchPrinterName(const std::vector<PrinterEntry>& entries, std::u16string_view wanted)
{
    if (wanted.empty())
        return -1;
    const String upperWanted = AsciiUpperCase(wanted);
    Integer contained = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].Hidden || entries[i].Name.empty())
            continue;
        const String upperName = AsciiUpperCase(entries[i].Name);
        if (upperName == upperWanted)
            return Integer(i);
        if (contained < 0 && upperWanted.find(upperName) != String::npos)
            contained = Integer(i);
    }
    return contained;
}

} // namespace qvprinter
