// SPDX-License-Identifier: MIT
#include "printer/PrinterNameMatch_p.h"

#include <gtest/gtest.h>

using qvprinter::MatchPrinterName;
using qvprinter::PrinterEntry;

namespace {

struct MatchCase {
    const char* what;
    std::vector<PrinterEntry> entries;
    String wanted;
    Integer expected;
};

TEST(PrinterNameMatch, FindsTheInstalledPrinterAWantedNameMeans)
{
    const std::vector<PrinterEntry> office = {{u"Laser A4", false}, {u"Secret", true}, {u"Photo", false}};
    const MatchCase cases[] = {
        {"same spelling", office, u"Photo", 2},
        {"other ASCII case", office, u"laser a4", 0},
        {"name with a suffix", office, u"Photo (copy 2)", 2},
        {"hidden entry is skipped but counted", office, u"Secret", -1},
        {"not installed", office, u"Plotter", -1},
        {"empty wanted name", office, u"", -1},
        {"exact name beats an earlier contained one",
         {{u"PDF", false}, {u"PDF Writer", false}},
         u"pdf writer",
         1},
        {"first contained name wins otherwise", {{u"PDF", false}, {u"Writer", false}}, u"PDF Writer 2", 0},
        {"nameless entry matches nothing", {{u"", false}, {u"Photo", false}}, u"Photo X", 1},
        // Upper-casing is ASCII only: full-width letters and accents keep their case.
        {"full-width letters keep their case", {{u"ＡＢＣ", false}}, u"ａｂｃ", -1},
        {"accented letters keep their case", {{u"Café", false}}, u"CAFÉ", -1},
        {"accented name in ASCII case", {{u"Café", false}}, u"CAFé", 0},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(MatchPrinterName(c.entries, c.wanted), c.expected) << c.what;
}

} // namespace
