// SPDX-License-Identifier: MIT
#include "platform/gdi/MetafileFormat_p.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "platform/rtl/Streams.h"

#include "support/MetafileBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// A page that uses every kind of record the files carry, with a second page played into it.
void DrawSample(TMetafile& page)
{
    page.SetMMWidth(5080); // 2 x 1 inches at 96 dpi: 192 x 96 pixels
    page.SetMMHeight(2540);
    TMetafile inner;
    inner.SetMMWidth(2540);
    inner.SetMMHeight(2540);
    {
        TMetafileCanvas canvas(inner, nullptr);
        SetMapMode(canvas.Handle(), MM_ANISOTROPIC);
        SetWindowExtEx(canvas.Handle(), 100, 100, nullptr);
        SetViewportExtEx(canvas.Handle(), 96, 96, nullptr);
        canvas.Brush().SetColor(clRed);
        canvas.Rectangle(10, 10, 90, 90);
        canvas.Pen().SetStyle(psDot);
        canvas.Pen().SetWidth(0);
        canvas.MoveTo(0, 50);
        canvas.LineTo(100, 50);
    }
    TBitmap bitmap(2, 2);
    bitmap.Canvas().SetPixel(0, 0, clBlue);
    {
        TMetafileCanvas canvas(page, nullptr);
        HDC dc = canvas.Handle();
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 508, 254, nullptr);
        SetViewportExtEx(dc, 192, 96, nullptr);
        canvas.Pen().SetWidth(3);
        canvas.Pen().SetColor(clGreen);
        canvas.Brush().SetStyle(bsDiagCross);
        canvas.Ellipse(20, 20, 200, 200);
        canvas.Brush().SetColor(clBlack);
        canvas.FrameRect(TRect{300, 10, 480, 120});
        canvas.Brush().SetColor(clGray);
        canvas.FillRect(TRect{310, 130, 400, 240});
        const TPoint points[] = {{10, 240}, {100, 210}, {200, 240}};
        canvas.Polyline(points);
        SaveDC(dc);
        IntersectClipRect(dc, 400, 130, 500, 250);
        canvas.StretchDraw(TRect{380, 130, 500, 250}, &bitmap);
        RestoreDC(dc, -1);
        canvas.StretchDraw(TRect{254, 0, 508, 254}, &inner);
        canvas.SetPixel(5, 5, clFuchsia);
    }
}

TEST(MetafileFile, RoundTripDrawsTheSamePixels)
{
    TMetafile page;
    DrawSample(page);
    const QByteArray file = qvtest::SaveMetafile(page);
    ASSERT_GT(file.size(), 108);
    EXPECT_EQ(std::memcmp(file.constData() + 40, " EMF", 4), 0);

    TMetafile loaded;
    qvtest::LoadMetafile(loaded, file);
    EXPECT_EQ(loaded.MMWidth(), page.MMWidth());
    EXPECT_EQ(loaded.MMHeight(), page.MMHeight());
    EXPECT_EQ(loaded.Width(), page.Width());
    for (QSize size : {QSize(192, 96), QSize(384, 192)}) {
        const QImage before = platform::RenderMetafile(page, size);
        const QImage after = platform::RenderMetafile(loaded, size);
        int different = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                different += before.pixel(x, y) != after.pixel(x, y);
        EXPECT_EQ(different, 0) << size.width();
    }
    // A second round trip gives the same file.
    EXPECT_EQ(qvtest::SaveMetafile(loaded), qvtest::SaveMetafile(loaded));
}

TEST(MetafileFile, KeepsTheReferenceResolution)
{
    TMetafile page;
    platform::PageContent content;
    content.mmWidth = 21000;
    content.mmHeight = 29700;
    content.dpiX = 600;
    content.dpiY = 300;
    TMetafile loaded;
    HENHMETAFILE handle = new HENHMETAFILE__{content};
    page.SetHandle(handle);
    qvtest::LoadMetafile(loaded, qvtest::SaveMetafile(page));
    EXPECT_EQ(loaded.Width(), 4961);
    EXPECT_EQ(loaded.Height(), 3508);
    EXPECT_EQ(loaded.MMWidth(), 21000);
}

// A valid file of one rectangle, to damage in the cases below.
QByteArray RectangleFile()
{
    TMetafile page;
    page.SetMMWidth(2540);
    page.SetMMHeight(2540);
    {
        TMetafileCanvas canvas(page, nullptr);
        canvas.Rectangle(0, 0, 10, 10);
        const TPoint points[] = {{0, 0}, {5, 5}};
        canvas.Polyline(points);
    }
    return qvtest::SaveMetafile(page);
}

void PutU32(QByteArray& data, int at, DWORD value)
{
    std::memcpy(data.data() + at, &value, 4);
}

// Offset of the first record of the given type.
int Find(const QByteArray& data, DWORD type)
{
    int at = 0;
    while (at + 8 <= data.size()) {
        DWORD t, size;
        std::memcpy(&t, data.constData() + at, 4);
        std::memcpy(&size, data.constData() + at + 4, 4);
        if (t == type)
            return at;
        at += int(size);
    }
    return -1;
}

TEST(MetafileFile, DamagedDataIsRejectedAndTheImageKept)
{
    const QByteArray good = RectangleFile();
    struct Case {
        const char* name;
        QByteArray data;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", QByteArray()});
    cases.push_back({"not a metafile", QByteArray("BM this is a bitmap, not a metafile at all, believe me. "
                                                  "........................................")});
    QByteArray signature = good;
    signature[41] = 'X';
    cases.push_back({"signature", signature});
    QByteArray truncated = good.left(good.size() - 12);
    cases.push_back({"cut before its end", truncated});
    QByteArray longRecord = good;
    PutU32(longRecord, Find(good, platform::emr::RECTANGLE) + 4, 0x7FFFFFF0);
    cases.push_back({"record longer than the data", longRecord});
    QByteArray shortRecord = good;
    PutU32(shortRecord, Find(good, platform::emr::RECTANGLE) + 4, 4);
    cases.push_back({"record shorter than its header", shortRecord});
    QByteArray points = good;
    PutU32(points, Find(good, platform::emr::POLYLINE) + 24, 1000000);
    cases.push_back({"point count beyond the record", points});
    QByteArray header = good;
    PutU32(header, 4, 4000000);
    cases.push_back({"header size beyond the data", header});

    for (const Case& c : cases) {
        TMetafile page;
        qvtest::LoadMetafile(page, good);
        const auto before = platform::DescribeRecords(page);
        EXPECT_THROW(qvtest::LoadMetafile(page, c.data), EInvalidGraphic) << c.name;
        EXPECT_EQ(platform::DescribeRecords(page), before) << c.name;
    }
}

// A frame and a resolution each at the largest the reader takes: the page is wider in pixels
// than 32 bits hold. The size saturates; saving writes a header whose bounds do not wrap.
TEST(MetafileFile, HugeFramesAtHighResolutionSaveAgain)
{
    QByteArray data = RectangleFile();
    PutU32(data, 24, 0); // frame left, top, right, bottom (0.01 mm)
    PutU32(data, 28, 0);
    PutU32(data, 32, 99999999);
    PutU32(data, 36, 99999999);
    PutU32(data, 72, 100000); // reference device, pixels
    PutU32(data, 76, 100000);
    PutU32(data, 100, 25400); // reference device, micrometres: 100000 dpi
    PutU32(data, 104, 25400);
    TMetafile page;
    qvtest::LoadMetafile(page, data);
    EXPECT_EQ(page.Width(), 2147483647);
    EXPECT_EQ(page.Height(), 2147483647);
    const QByteArray saved = qvtest::SaveMetafile(page);
    RECT bounds;
    std::memcpy(&bounds, saved.constData() + 8, sizeof bounds);
    EXPECT_EQ(bounds.Left, 0);
    EXPECT_EQ(bounds.Right, 2147483646);
    EXPECT_EQ(bounds.Bottom, 2147483646);
    TMetafile again;
    qvtest::LoadMetafile(again, saved);
    EXPECT_EQ(again.MMWidth(), 100000000);
}

TEST(MetafileFile, BitmapsOutsideTheirRecordAreRejected)
{
    TMetafile page;
    page.SetMMWidth(2540);
    page.SetMMHeight(2540);
    TBitmap bitmap(4, 4);
    {
        TMetafileCanvas canvas(page, nullptr);
        canvas.StretchDraw(TRect{0, 0, 8, 8}, &bitmap);
    }
    const QByteArray good = qvtest::SaveMetafile(page);
    const int at = platform::emr::STRETCHDIBITS;
    const int record = Find(good, DWORD(at));
    ASSERT_GT(record, 0);
    for (int field : {40, 44, 48, 52}) { // offBmi, cbBmi, offBits, cbBits
        QByteArray bad = good;
        PutU32(bad, record + 8 + field, 0x7FFFFFFF);
        TMetafile loaded;
        EXPECT_THROW(qvtest::LoadMetafile(loaded, bad), EInvalidGraphic) << field;
    }
    QByteArray bigImage = good;
    PutU32(bigImage, record + 80 + 4, 100000); // biWidth beyond the bits that are there
    TMetafile loaded;
    EXPECT_THROW(qvtest::LoadMetafile(loaded, bigImage), EInvalidGraphic);
}

TEST(MetafileFile, FilesReadThroughTheGraphic)
{
    const QString path = QString::fromUtf8(QVPREV_BINARY_DIR) + "/gdi-test-page.emf";
    TMetafile page;
    DrawSample(page);
    page.SaveToFile(FromUtf8(path.toStdString()));
    TMetafile loaded;
    loaded.LoadFromFile(FromUtf8(path.toStdString()));
    EXPECT_EQ(loaded.Width(), 192);
    EXPECT_FALSE(loaded.Empty());
    EXPECT_THROW(loaded.LoadFromFile(u"/nonexistent/page.emf"), EFOpenError);
}

// A letterhead loaded for every page is held once; other bytes are another image.
TEST(MetafileFile, TheSameBytesLoadedAgainShareTheirRecords)
{
    TMetafile page;
    DrawSample(page);
    TMemoryStream file;
    page.SaveToStream(file);
    const auto load = [&file] {
        file.SetPosition(0);
        auto metafile = std::make_unique<TMetafile>();
        metafile->LoadFromStream(file);
        return metafile;
    };
    const auto first = load(), second = load();
    ASSERT_NE(first->Handle()->content.records, nullptr);
    EXPECT_EQ(first->Handle()->content.records.get(), second->Handle()->content.records.get());
    EXPECT_EQ(second->Width(), first->Width());

    TMetafile other;
    other.SetMMWidth(2540);
    other.SetMMHeight(2540);
    {
        TMetafileCanvas canvas(other, nullptr);
        canvas.Rectangle(0, 0, 10, 10);
    }
    TMemoryStream otherFile;
    other.SaveToStream(otherFile);
    otherFile.SetPosition(0);
    TMetafile third;
    third.LoadFromStream(otherFile);
    EXPECT_NE(third.Handle()->content.records.get(), first->Handle()->content.records.get());
}

} // namespace
