// SPDX-License-Identifier: MIT
#include "platform/spool/PaperTable_p.h"

#include "platform/spool/DevMode.h"

#include <cstdlib>

namespace platform::spool {

namespace {

constexpr StandardPaper kPapers[] = {
    {DMPAPER_A4, "iso_a4_210x297mm", u"A4", 21000, 29700},
    {DMPAPER_A3, "iso_a3_297x420mm", u"A3", 29700, 42000},
    {DMPAPER_A5, "iso_a5_148x210mm", u"A5", 14800, 21000},
    {DMPAPER_A6, "iso_a6_105x148mm", u"A6", 10500, 14800},
    {DMPAPER_B4, "jis_b4_257x364mm", u"B4 (JIS)", 25700, 36400},
    {DMPAPER_B5, "jis_b5_182x257mm", u"B5 (JIS)", 18200, 25700},
    {DMPAPER_B6_JIS, "jis_b6_128x182mm", u"B6 (JIS)", 12800, 18200},
    {DMPAPER_ISO_B4, "iso_b4_250x353mm", u"B4 (ISO)", 25000, 35300},
    {DMPAPER_JAPANESE_POSTCARD, "jpn_hagaki_100x148mm", u"Japanese Postcard", 10000, 14800},
    {DMPAPER_LETTER, "na_letter_8.5x11in", u"Letter", 21590, 27940},
    {DMPAPER_LEGAL, "na_legal_8.5x14in", u"Legal", 21590, 35560},
    {DMPAPER_TABLOID, "na_ledger_11x17in", u"Tabloid", 27940, 43180},
    {DMPAPER_STATEMENT, "na_invoice_5.5x8.5in", u"Statement", 13970, 21590},
    {DMPAPER_EXECUTIVE, "na_executive_7.25x10.5in", u"Executive", 18415, 26670},
    {DMPAPER_FOLIO, "na_foolscap_8.5x13in", u"Folio", 21590, 33020},
    {DMPAPER_ENV_10, "na_number-10_4.125x9.5in", u"Envelope #10", 10478, 24130},
    {DMPAPER_ENV_MONARCH, "na_monarch_3.875x7.5in", u"Envelope Monarch", 9843, 19050},
    {DMPAPER_ENV_DL, "iso_dl_110x220mm", u"Envelope DL", 11000, 22000},
    {DMPAPER_ENV_C5, "iso_c5_162x229mm", u"Envelope C5", 16200, 22900},
    {DMPAPER_ENV_C6, "iso_c6_114x162mm", u"Envelope C6", 11400, 16200},
    {DMPAPER_JENV_KAKU2, "jpn_kaku2_240x332mm", u"Envelope Kaku 2", 24000, 33200},
    {DMPAPER_JENV_KAKU3, "jpn_kaku3_216x277mm", u"Envelope Kaku 3", 21600, 27700},
    {DMPAPER_JENV_CHOU3, "jpn_chou3_120x235mm", u"Envelope Chou 3", 12000, 23500},
    {DMPAPER_JENV_CHOU4, "jpn_chou4_90x205mm", u"Envelope Chou 4", 9000, 20500},
    {DMPAPER_JENV_YOU4, "jpn_you4_105x235mm", u"Envelope You 4", 10500, 23500},
};

constexpr StandardBin kBins[] = {
    {DMBIN_AUTO, "auto", u"Automatically Select"},
    {DMBIN_MANUAL, "manual", u"Manual Feed"},
    {DMBIN_UPPER, "top", u"Upper Tray"},
    {DMBIN_MIDDLE, "middle", u"Middle Tray"},
    {DMBIN_LOWER, "bottom", u"Lower Tray"},
    {DMBIN_ENVELOPE, "envelope", u"Envelope Feeder"},
    {DMBIN_TRACTOR, "tractor", u"Tractor Feed"},
    {DMBIN_LARGECAPACITY, "large-capacity", u"Large Capacity Tray"},
    {DMBIN_CASSETTE, "main", u"Main Tray"},
};

bool StartsWithKeyword(std::string_view keyword, std::string_view standard)
{
    return keyword.substr(0, standard.size()) == standard &&
           (keyword.size() == standard.size() || keyword[standard.size()] == '_');
}

} // namespace

const StandardPaper* StandardPaperFor(std::string_view keyword, LONG width, LONG height)
{
    for (const StandardPaper& paper : kPapers)
        if (StartsWithKeyword(keyword, paper.keyword))
            return &paper;
    for (const StandardPaper& paper : kPapers)
        if (std::abs(paper.width - width) <= 100 && std::abs(paper.height - height) <= 100)
            return &paper;
    return nullptr;
}

const StandardPaper* StandardPaperByNumber(WORD number)
{
    for (const StandardPaper& paper : kPapers)
        if (paper.number == number)
            return &paper;
    return nullptr;
}

const StandardBin* StandardBinFor(std::string_view source)
{
    for (const StandardBin& bin : kBins)
        if (source == bin.source)
            return &bin;
    return nullptr;
}

} // namespace platform::spool
