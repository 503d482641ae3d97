// SPDX-License-Identifier: MIT
// Text in enhanced-metafile files: font objects and text records written and read back,
// drawing the same pixels; damaged text records are rejected.
#include "platform/gdi/MetafileFormat_p.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "platform/text/GdiText.h"

#include "support/MetafileBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int Find(const QByteArray& data, DWORD type)
{
    int at = 0;
    while (at + 8 <= data.size()) {
        DWORD t, size;
        std::memcpy(&t, data.constData() + at, 4);
        std::memcpy(&size, data.constData() + at + 4, 4);
        if (t == type)
            return at;
        if (size < 8)
            return -1;
        at += int(size);
    }
    return -1;
}

void PutU32(QByteArray& data, int at, DWORD value)
{
    std::memcpy(data.data() + at, &value, 4);
}

// A page with text of several fonts: plain, spaced by an advance array, in a box with a
// prefix, vertical, and again in the first font (its object is shared).
void DrawTextPage(TMetafile& page)
{
    page.SetMMWidth(10160); // 4 x 2 inches: 384 x 192 pixels at 96 dpi
    page.SetMMHeight(5080);
    TMetafileCanvas canvas(page, nullptr);
    HDC dc = canvas.Handle();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1016, 508, nullptr);
    SetViewportExtEx(dc, 384, 192, nullptr);
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().SetName(u"ＭＳ Ｐゴシック");
    canvas.Font().SetHeight(-60);
    canvas.TextOut(20, 20, u"見積書 No.123");
    const std::u16string spaced = u"均等割付";
    const int dx[] = {150, 150, 150, 0};
    ExtTextOutW(canvas.Handle(), 20, 120, 0, nullptr, spaced.data(), 4, dx);
    RECT box{20, 220, 600, 320};
    DrawTextW(canvas.Handle(), u"&Print 印刷", -1, &box, DT_SINGLELINE | DT_RIGHT | DT_VCENTER);
    canvas.Font().SetName(u"@ＭＳ 明朝");
    canvas.Font().SetOrientation(2700);
    canvas.TextOut(900, 20, u"縦書き「」");
    canvas.Font().SetName(u"ＭＳ Ｐゴシック");
    canvas.Font().SetOrientation(0);
    canvas.TextOut(20, 400, u"最後の行");
}

TEST(TextFile, RoundTripDrawsTheSameText)
{
    TMetafile page;
    DrawTextPage(page);
    const QByteArray file = qvtest::SaveMetafile(page);
    ASSERT_GE(Find(file, platform::emr::EXTCREATEFONTINDIRECTW), 0);
    ASSERT_GE(Find(file, platform::emr::EXTTEXTOUTW), 0);

    TMetafile loaded;
    qvtest::LoadMetafile(loaded, file);
    const auto records = platform::DescribeRecords(loaded);
    int fonts = 0;
    std::vector<String> texts;
    for (const auto& r : records) {
        fonts += r.name == "SelectFont";
        if (r.name == "ExtTextOutW")
            texts.push_back(r.text);
    }
    EXPECT_GE(fonts, 3);
    EXPECT_EQ(texts, (std::vector<String>{u"見積書 No.123", u"均等割付", u"Print 印刷", u"縦書き「」",
                                          u"最後の行"}));
    const auto spaced =
        std::find_if(records.begin(), records.end(), [](const auto& r) { return r.text == u"均等割付"; });
    EXPECT_EQ(spaced->args, (std::vector<std::int64_t>{20, 120, 0, 150, 150, 150, 0}));

    for (QSize size : {QSize(384, 192), QSize(768, 384)}) {
        const QImage before = platform::RenderMetafile(page, size);
        const QImage after = platform::RenderMetafile(loaded, size);
        int different = 0, ink = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                different += before.pixel(x, y) != after.pixel(x, y);
                ink += qGray(before.pixel(x, y)) < 128;
            }
        EXPECT_EQ(different, 0) << size.width();
        EXPECT_GT(ink, 200) << size.width();
    }
    // The font used twice is one object of the file.
    int creations = 0;
    for (int at = 0; at + 8 <= file.size();) {
        DWORD t, recordSize;
        std::memcpy(&t, file.constData() + at, 4);
        std::memcpy(&recordSize, file.constData() + at + 4, 4);
        creations += t == platform::emr::EXTCREATEFONTINDIRECTW;
        at += int(recordSize);
    }
    EXPECT_EQ(creations, 3); // the page's first font, ＭＳ Ｐゴシック -60, @ＭＳ 明朝
}

TEST(TextFile, StockFontsAreFontObjectsAndReadBackAsTheirDescription)
{
    for (const int index : {SYSTEM_FONT, DEFAULT_GUI_FONT, ANSI_FIXED_FONT}) {
        HGDIOBJ font = GetStockObject(index);
        ASSERT_NE(font, nullptr) << index;
        EXPECT_EQ(GetObjectType(font), OBJ_FONT);
        LOGFONTW lf{};
        ASSERT_EQ(GetObjectW(font, sizeof lf, &lf), int(sizeof lf));
        EXPECT_EQ(lf.lfHeight, -12);
        EXPECT_EQ(FaceNameOf(lf), index == ANSI_FIXED_FONT ? u"ＭＳ ゴシック" : u"ＭＳ Ｐゴシック");
    }

    // A page played into another starts from the stock font in the file, which reads back as
    // that font's description.
    TMetafile inner;
    inner.SetMMWidth(2540);
    inner.SetMMHeight(2540);
    {
        TMetafileCanvas canvas(inner, nullptr);
        canvas.Rectangle(10, 10, 50, 50);
    }
    TMetafile page;
    page.SetMMWidth(2540);
    page.SetMMHeight(2540);
    {
        TMetafileCanvas canvas(page, nullptr);
        canvas.StretchDraw(TRect{0, 0, 96, 96}, &inner);
    }
    TMetafile loaded;
    qvtest::LoadMetafile(loaded, qvtest::SaveMetafile(page));
    const auto records = platform::DescribeRecords(loaded);
    const auto stock =
        std::find_if(records.begin(), records.end(), [](const auto& r) { return r.name == "SelectFont"; });
    ASSERT_NE(stock, records.end());
    EXPECT_EQ(stock->text, u"ＭＳ Ｐゴシック");
    EXPECT_EQ(stock->args.front(), -12);
}

TEST(TextFile, DamagedTextRecordsAreRejected)
{
    TMetafile page;
    DrawTextPage(page);
    const QByteArray good = qvtest::SaveMetafile(page);
    const int text = Find(good, platform::emr::EXTTEXTOUTW);
    const int font = Find(good, platform::emr::EXTCREATEFONTINDIRECTW);
    ASSERT_GE(text, 0);
    ASSERT_GE(font, 0);
    struct Case {
        const char* name;
        int at;
        DWORD value;
    };
    const Case cases[] = {
        {"string beyond the record", text + 8 + 28 + 12, 0x7FFFFFF0},
        {"string before the record", text + 8 + 28 + 12, 2},
        {"count beyond the record", text + 8 + 28 + 8, 100000},
        {"advances beyond the record", text + 8 + 28 + 36, 0x10000},
        {"font record too short", font + 4, 8 + 4 + 40},
    };
    for (const Case& c : cases) {
        QByteArray bad = good;
        PutU32(bad, c.at, c.value);
        TMetafile loaded;
        EXPECT_THROW(qvtest::LoadMetafile(loaded, bad), EInvalidGraphic) << c.name;
    }
}

} // namespace
