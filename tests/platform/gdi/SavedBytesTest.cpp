// SPDX-License-Identifier: MIT
// The bytes of saved metafiles stay as they were: a page with every kind of record is saved
// and compared with the file it gave when it was made, and that file read back and saved
// again likewise (which pins what reading makes of each record).
#include "platform/gdi/MetafileFormat_p.h"
#include "platform/graphics/Graphics.h"
#include "platform/text/GdiText.h"

#include "support/MetafileBytes.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>

namespace {

// Every record kind of the page images, with each stock and created pen and brush kind the
// writer tells apart, a page image played into the page (with a mapping of its own), and text
// at explicit advances (so that no font's metrics enter the file).
void DrawEveryRecord(TMetafile& page)
{
    page.SetMMWidth(5080);
    page.SetMMHeight(2540);
    TMetafile inner;
    inner.SetMMWidth(2540);
    inner.SetMMHeight(2540);
    {
        TMetafileCanvas canvas(inner, nullptr);
        HDC dc = canvas.Handle();
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 100, 100, nullptr);
        SetViewportExtEx(dc, 96, 96, nullptr);
        SetWindowOrgEx(dc, -5, -5, nullptr);
        SaveDC(dc);
        SelectObject(dc, GetStockObject(NULL_PEN));
        Rectangle(dc, 10, 10, 90, 90);
        RestoreDC(dc, 1);
        Ellipse(dc, 20, 20, 60, 60);
    }
    TBitmap bitmap(3, 2);
    bitmap.Canvas().SetPixel(0, 0, clBlue);
    bitmap.Canvas().SetPixel(2, 1, clRed);

    TMetafileCanvas canvas(page, nullptr);
    HDC dc = canvas.Handle();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 508, 254, nullptr);
    SetViewportExtEx(dc, 192, 96, nullptr);
    SetWindowOrgEx(dc, 2, 3, nullptr);
    SetViewportOrgEx(dc, 1, 1, nullptr);
    SetTextColor(dc, RGB(10, 20, 30));
    SetBkColor(dc, RGB(200, 210, 220));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_CENTER);

    const HPEN dashed = CreatePen(PS_DASH, 0, RGB(0, 128, 0));
    const HPEN wide = CreatePen(PS_SOLID, 4, RGB(128, 0, 0));
    for (HGDIOBJ pen : {GetStockObject(BLACK_PEN), GetStockObject(WHITE_PEN), GetStockObject(NULL_PEN),
                        HGDIOBJ(dashed), HGDIOBJ(wide), HGDIOBJ(dashed)}) {
        SelectObject(dc, pen);
        MoveToEx(dc, 5, 5, nullptr);
        LineTo(dc, 50, 5);
    }
    const HBRUSH solid = CreateSolidBrush(RGB(1, 2, 3));
    const HBRUSH hatched = CreateHatchBrush(HS_DIAGCROSS, RGB(4, 5, 6));
    for (HGDIOBJ brush : {GetStockObject(WHITE_BRUSH), GetStockObject(BLACK_BRUSH),
                          GetStockObject(NULL_BRUSH), HGDIOBJ(solid), HGDIOBJ(hatched)}) {
        SelectObject(dc, brush);
        Rectangle(dc, 60, 10, 100, 40);
        Ellipse(dc, 110, 10, 150, 40);
    }
    const POINT points[] = {{10, 240}, {100, 210}, {200, 240}, {-30, 7}};
    Polyline(dc, points, 4);
    const RECT box{300, 10, 480, 120};
    FillRect(dc, &box, solid);
    FrameRect(dc, &box, hatched);
    FillRect(dc, &box, HBRUSH(GetStockObject(GRAY_BRUSH)));
    SaveDC(dc);
    IntersectClipRect(dc, 400, 130, 500, 250);
    SetPixel(dc, 410, 140, RGB(255, 0, 255));
    SaveDC(dc);
    RestoreDC(dc, -1);
    RestoreDC(dc, -1);
    canvas.StretchDraw(TRect{380, 130, 500, 250}, &bitmap);
    canvas.StretchDraw(TRect{500, 250, 380, 130}, &bitmap);
    canvas.StretchDraw(TRect{254, 0, 508, 254}, &inner);
    canvas.StretchDraw(TRect{508, 254, 254, 0}, &inner);

    LOGFONTW lf{};
    lf.lfHeight = -40;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    SetFaceName(lf, u"ＭＳ 明朝");
    const HFONT font = CreateFontIndirectW(&lf);
    SelectObject(dc, font);
    const std::u16string text = u"見積 No.1";
    const int dx[] = {40, 40, 20, 20, 20, 20, 20};
    ExtTextOutW(dc, 20, 120, 0, nullptr, text.data(), UINT(text.size()), dx);
    const RECT clip{15, 100, 200, 150};
    ExtTextOutW(dc, 20, 140, ETO_OPAQUE | ETO_CLIPPED, &clip, text.data(), 2, dx);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    ExtTextOutW(dc, 20, 200, ETO_CLIPPED, &clip, text.data(), 1, dx);

    for (HGDIOBJ object : {HGDIOBJ(dashed), HGDIOBJ(wide), HGDIOBJ(solid), HGDIOBJ(hatched), HGDIOBJ(font)})
        DeleteObject(object);
}

// A file of the records that other programs write and this platform reads but never writes:
// extended pens, 16-bit polylines, pattern and bitmap blits, a deleted object, an unknown
// record.
class FileBuilder {
public:
    FileBuilder() { bytes_.fill('\0', 108); }
    FileBuilder& Record(DWORD type, std::initializer_list<std::int32_t> fields, const QByteArray& tail = {})
    {
        QByteArray body;
        for (std::int32_t f : fields)
            body.append(reinterpret_cast<const char*>(&f), 4);
        body.append(tail);
        Put(type);
        Put(DWORD(8 + body.size()));
        bytes_.append(body);
        return *this;
    }
    QByteArray Finish()
    {
        Record(platform::emr::EOF_, {0, 16, 20});
        auto at = [&](int offset, std::int32_t value) { std::memcpy(bytes_.data() + offset, &value, 4); };
        at(0, 1);
        at(4, 108);
        at(24, 0), at(28, 0), at(32, 2539), at(36, 2539); // one inch square
        at(40, 0x464D4520);
        at(44, 0x10000);
        at(48, std::int32_t(bytes_.size()));
        at(72, 96), at(76, 96), at(80, 25), at(84, 25);
        at(100, 25400), at(104, 25400);
        return bytes_;
    }

private:
    void Put(DWORD v) { bytes_.append(reinterpret_cast<const char*>(&v), 4); }
    QByteArray bytes_;
};

QByteArray ForeignRecords()
{
    using namespace platform;
    constexpr std::int32_t kPatCopy = 0x00F00021, kSrcCopy = 0x00CC0020;
    // A 2 x 2 bitmap, 24 bits, bottom-up: blue, green / red, white.
    QByteArray dib;
    const std::int32_t header[] = {40, 2, 2};
    dib.append(reinterpret_cast<const char*>(header), sizeof header);
    const std::int16_t planesAndBits[] = {1, 24};
    dib.append(reinterpret_cast<const char*>(planesAndBits), sizeof planesAndBits);
    dib.append(QByteArray(24, '\0'));
    dib.append(QByteArray::fromHex("0000ffffffff0000")); // bottom row: red, white
    dib.append(QByteArray::fromHex("ff000000ff000000")); // top row: blue, green
    FileBuilder b;
    b.Record(emr::EXTCREATEPEN, {1, 0, 0, 0, 0, 0x00010001, 3, 0, 0x0000FF, 0, 0});
    b.Record(emr::SELECTOBJECT, {1});
    b.Record(emr::POLYLINE16, {0, 0, 50, 50, 3}, QByteArray::fromHex("0a000a001400280032000500"));
    b.Record(emr::CREATEBRUSHINDIRECT, {2, BS_HATCHED, 0x00FF00, 3});
    b.Record(emr::SELECTOBJECT, {2});
    b.Record(emr::BITBLT, {0, 0, 0, 0, 5, 6, 20, 10, kPatCopy, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    b.Record(emr::STRETCHBLT,
             {0, 0, 0, 0, 30, 30, 20, -20, kSrcCopy, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 108, 40, 148, 16, 2, 2},
             dib);
    b.Record(emr::SAVEDC, {});
    b.Record(emr::SELECTOBJECT, {std::int32_t(emr::STOCK_OBJECT | BLACK_BRUSH)});
    b.Record(emr::BITBLT, {0, 0, 0, 0, 60, 6, 20, 10, kPatCopy, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    b.Record(emr::RESTOREDC, {-1});
    b.Record(emr::BITBLT, {0, 0, 0, 0, 60, 40, 20, 10, kPatCopy, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    b.Record(emr::DELETEOBJECT, {2});
    b.Record(emr::SELECTOBJECT, {2});
    b.Record(emr::SELECTOBJECT, {std::int32_t(emr::STOCK_OBJECT | DKGRAY_BRUSH)});
    b.Record(0x62, {1}); // a record this player does not draw
    b.Record(emr::RECTANGLE, {70, 70, 90, 90});
    return b.Finish();
}

QByteArray Golden(const char* name)
{
    QFile file(QStringLiteral(QVPREV_SOURCE_DIR "/tests/platform/gdi/data/") + QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// On a difference the bytes made are left in the build folder, to compare or to take over.
void ExpectSameBytes(const QByteArray& made, const char* name)
{
    const QByteArray golden = Golden(name);
    if (made == golden)
        return;
    QFile out(QStringLiteral(QVPREV_BINARY_DIR "/") + QString::fromUtf8(name));
    if (out.open(QIODevice::WriteOnly))
        out.write(made);
    int at = 0;
    while (at < made.size() && at < golden.size() && made[at] == golden[at])
        ++at;
    ADD_FAILURE() << name << ": " << made.size() << " bytes made, " << golden.size()
                  << " in the stored file; first difference at byte " << at << " (the bytes made are in "
                  << QVPREV_BINARY_DIR << ")";
}

TEST(SavedBytes, AFileOfEveryRecordKindIsWrittenAndReadAsBefore)
{
    TMetafile page;
    DrawEveryRecord(page);
    const QByteArray saved = qvtest::SaveMetafile(page);
    ExpectSameBytes(saved, "every-record.emf");

    TMetafile loaded;
    qvtest::LoadMetafile(loaded, saved);
    ExpectSameBytes(qvtest::SaveMetafile(loaded), "every-record-reread.emf");
}

TEST(SavedBytes, RecordsOfOtherProgramsAreReadAsBefore)
{
    TMetafile loaded;
    qvtest::LoadMetafile(loaded, ForeignRecords());
    ExpectSameBytes(qvtest::SaveMetafile(loaded), "foreign-records-reread.emf");
}

} // namespace
