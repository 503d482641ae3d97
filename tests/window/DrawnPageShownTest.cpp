// SPDX-License-Identifier: MIT
// A page drawn with the engine's drawing calls shows in the preview window as it renders
// anywhere else: the window plays the same page image through the same renderer.
#include "WindowFixture.h"

#include "platform/graphics/GraphicsQt_p.h"
#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace windowtest;

namespace {

TEST(DrawnPageShown, TheWindowShowsWhatThePageRendersToUnderlinesAndDashesIncluded)
{
    Integer fWidth = 0;
    auto w = MakeHostedWindow([&](CountingPrev& p) {
        p.SetZoomType(ztPageWidth);
        p.BeginDoc();
        p.FontName(u"IPAGothic");
        p.FontHeight(-120);
        fWidth = p.Canvas()->TextWidth(u"F");
        p.TextRectLT(100, 2000, 100, 300, u"&File");
        p.PenWidth(5);
        p.RectLine(100, 2000, 400, 700);
        p.PenStyle(psDash);
        p.PenWidth(1); // a hairline that keeps its dashes
        p.Line(100, 2000, 800, 800);
        p.Circle(1000, 1200, 300);
        p.EndDoc();
    });
    w->Show();
    auto* page = dynamic_cast<TMetafile*>(w->Image1->Picture()->Graphic());
    ASSERT_NE(page, nullptr);
    const QImage shown =
        platform::ControlAccess::Widget(*w->Image1)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage rendered = platform::RenderMetafile(*page, shown.size());
    ASSERT_EQ(shown.size(), QSize(831, 1175));
    int differing = 0, ink = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            ink += qGray(rendered.pixel(x, y)) < 128;
            differing += std::abs(qGray(shown.pixel(x, y)) - qGray(rendered.pixel(x, y))) > 32;
        }
    }
    EXPECT_GT(ink, 1000);
    EXPECT_EQ(differing, 0);
    // The underline is the lowest ink under the text (none of its letters reaches below the
    // baseline), and it is as long as the F is wide.
    const double scale = shown.width() / 2100.0;
    const int underlineRow = [&] {
        for (int y = int(390 * scale); y > 0; --y)
            for (int x = 0; x < shown.width(); ++x)
                if (qGray(shown.pixel(x, y)) < 128)
                    return y;
        return -1;
    }();
    ASSERT_GT(underlineRow, int(100 * scale));
    int run = 0;
    for (int x = 0; x < shown.width(); ++x)
        run += qGray(shown.pixel(x, underlineRow)) < 128;
    EXPECT_NEAR(run, fWidth * scale, 3);
}

} // namespace
