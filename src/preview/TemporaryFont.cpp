// SPDX-License-Identifier: MIT
#include "preview/TemporaryFont_p.h"

#include "platform/text/GdiText.h"
#include "preview/PaperGeometry_p.h"

String VerticalFaceName(const String& Face)
{
    if (!Face.empty() && Face.front() == u'@')
        return Face;
    if (Face.size() + 1 >= std::size_t(LF_FACESIZE))
        return Face;
    return u"@" + Face;
}

TTemporaryFont::TTemporaryFont(TCanvas& Canvas, Integer Percentage, Integer Escapement, bool Vertical)
{
    FDC = Canvas.Handle();
    TEXTMETRICW metrics{};
    GetTextMetricsW(FDC, &metrics);
    LOGFONTW font{};
    GetObjectW(Canvas.Font().Handle(), sizeof font, &font);
    font.lfHeight = Canvas.Font().Height();
    font.lfWidth = qvprev::Roundoff(double(Int64(metrics.tmAveCharWidth) * Percentage) / 100);
    font.lfQuality = ANTIALIASED_QUALITY;
    font.lfEscapement = Escapement;
    if (Vertical)
        SetFaceName(font, VerticalFaceName(FaceNameOf(font)));
    FFont = CreateFontIndirectW(&font);
    FKept = SelectObject(FDC, FFont);
}

TTemporaryFont::~TTemporaryFont()
{
    SelectObject(FDC, FKept);
    DeleteObject(FFont);
}
