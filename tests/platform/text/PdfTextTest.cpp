// Text in a PDF: the substituted Japanese face is embedded and the characters can be
// extracted again, also when placed by an advance array or set in a vertical column.
#include "platform/QtRuntime_p.h"
#include "platform/text/TextPainter_p.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace platform::text;

std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

std::string WithoutSpaces(std::string s)
{
    std::erase_if(s, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
    return s;
}

LOGFONTW Font(std::u16string_view face, LONG height, LONG escapement = 0)
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    SetFaceName(lf, face);
    return lf;
}

TEST(PdfText, EmbedsTheSubstitutedFaceAndKeepsTextExtractable)
{
    platform::EnsureQtApplication();
    QTemporaryDir dir;
    const QString file = dir.filePath("text.pdf");
    {
        QPdfWriter writer(file);
        QPainter painter(&writer);
        const TextStyle black{Qt::black, {}, {}};
        FontInstance gothic(Font(u"ＭＳ Ｐゴシック", -200));
        PaintText(painter, gothic, LayoutText(gothic, u"請求書の合計金額"), QPointF(200, 200), black);
        const std::vector<int> dx(6, 260);
        PaintText(painter, gothic, LayoutText(gothic, u"均等割付テキ", dx), QPointF(200, 800), black);
        FontInstance column(Font(u"@ＭＳ 明朝", -200, 2700));
        PaintText(painter, column, LayoutText(column, u"「縦書き」、ー。"), QPointF(7000, 1400), black);
    }
    const std::string path = file.toStdString();
    const std::string fonts = RunCommand("pdffonts '" + path + "'");
    EXPECT_NE(fonts.find("IPAPGothic"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("IPAMincho"), std::string::npos) << fonts;
    const std::string text = WithoutSpaces(RunCommand("pdftotext -layout '" + path + "' -"));
    EXPECT_NE(text.find("請求書の合計金額"), std::string::npos) << text;
    EXPECT_NE(text.find("均等割付テキ"), std::string::npos) << text;
    for (const char* c : {"「", "縦", "書", "き", "」", "、", "ー", "。"})
        EXPECT_NE(text.find(c), std::string::npos) << c << " in " << text;
}

} // namespace
