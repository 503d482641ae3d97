// SPDX-License-Identifier: MIT
// The picture calls: where each picture lands on the recorded page (records and pixels), the
// picture kinds by extension, bad files, and printing.
#include "EnginePrinters.h"

#include "../../examples/FormPictures.h"

#include "platform/gdi/GdiRecords_p.h"
#include "platform/gdi/PageImage_p.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "platform/spool/Printers.h"
#include "preview/qvPrev.h"

#include "support/PdfTools.h"
#include "support/WmfBytes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

using enginetest::PrinterFile;
using platform::RecordInfo;

namespace {

struct Pictures : ::testing::Test {
    QTemporaryDir dir;

    String Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)).toStdU16String(); }

    String Image(const char* name, const char* format, QSize size, QColor color = Qt::red)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(QString::fromStdU16String(Path(name)), format)) << name;
        return Path(name);
    }

    String Bytes(const char* name, const QByteArray& bytes)
    {
        QFile file(QString::fromStdU16String(Path(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    }

    // An enhanced metafile of mmWidth x mmHeight (0.01 mm), filled black.
    String Emf(const char* name, Integer mmWidth, Integer mmHeight)
    {
        TMetafile metafile;
        metafile.SetMMWidth(mmWidth);
        metafile.SetMMHeight(mmHeight);
        {
            TMetafileCanvas canvas(metafile, nullptr);
            canvas.Brush().SetColor(clBlack);
            canvas.FillRect(Rect(0, 0, 100000, 100000));
        }
        metafile.SaveToFile(Path(name));
        return Path(name);
    }

    // An enhanced metafile whose frame has no size.
    String EmptyFrameEmf(const char* name)
    {
        QFile file(QString::fromStdU16String(Emf(name, 100, 100)));
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const std::int32_t frame[4] = {0, 0, -1, -1};
        bytes.replace(24, 16, QByteArray(reinterpret_cast<const char*>(frame), 16));
        file.seek(0);
        file.write(bytes);
        return Path(name);
    }
};

// The page of a static document drawn by `draw`, and its records.
std::vector<RecordInfo> StaticPage(TqvPrev& prev, std::function<void()> draw)
{
    prev.SetProcName(std::move(draw));
    TMetafile* page = prev.GetMetaImage(1);
    return page ? platform::DescribeRecords(*page) : std::vector<RecordInfo>{};
}

std::vector<RecordInfo> Named(const std::vector<RecordInfo>& records, const std::string& name)
{
    std::vector<RecordInfo> out;
    for (const RecordInfo& r : records)
        if (r.name == name)
            out.push_back(r);
    return out;
}

// x, y, width, height of the only bitmap drawn.
std::vector<std::int64_t> BitmapTarget(const std::vector<RecordInfo>& records)
{
    const auto bitmaps = Named(records, "StretchDIBits");
    if (bitmaps.size() != 1)
        return {std::int64_t(bitmaps.size())};
    return {bitmaps[0].args.begin(), bitmaps[0].args.begin() + 4};
}

// The page at one pixel per paper unit.
QImage Rendered(TqvPrev& prev)
{
    return platform::RenderMetafile(*prev.GetMetaImage(1), QSize(prev.ViewWidth(), prev.ViewHeight()));
}

// The bounding box (left, top, right, bottom exclusive) of the pixels of one colour.
QRect BoxOf(const QImage& image, QRgb color)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(Pictures, TheBoxFilledOrThePictureCentredInIt)
{
    const struct {
        int w, h;
        bool fit;
        Integer x1, x2, y1, y2;
        std::vector<std::int64_t> target; // x, y, width, height
    } cases[] = {
        {200, 100, false, 0, 1000, 0, 1000, {0, 250, 1000, 500}},
        {100, 200, false, 0, 1000, 0, 1000, {250, 0, 500, 1000}},
        {200, 100, true, 0, 1000, 0, 1000, {0, 0, 1000, 1000}},
        {100, 200, true, 0, 1000, 0, 1000, {0, 0, 1000, 1000}},
        {50, 50, false, 0, 1000, 0, 1000, {0, 0, 1000, 1000}},
        {50, 50, true, 0, 1000, 0, 1000, {0, 0, 1000, 1000}},
        // 600 x 400 box, a picture three times as wide as tall: h = 200, T = 250 - 100.
        {300, 100, false, 100, 700, 50, 450, {100, 150, 600, 200}},
        // h = Roundoff(1001 * 2 / 3) = 667; T = ceiling(500 - 333.5) = 167.
        {3, 2, false, 0, 1001, 0, 1000, {0, 167, 1001, 667}},
        // w = Roundoff(999 / 1.5) = 666; L = ceiling(500.5 - 333) = 168.
        {2, 3, false, 0, 1001, 0, 999, {168, 0, 666, 999}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.fit ? " fit" : " proportional"));
        const String file = Image("p.bmp", "BMP", QSize(c.w, c.h));
        TqvPrev prev(nullptr);
        EXPECT_EQ(BitmapTarget(
                      StaticPage(prev, [&] { prev.StretchDrawPict(c.x1, c.x2, c.y1, c.y2, c.fit, file); })),
                  c.target);
    }
}

TEST_F(Pictures, ThePixelsOfTheCentredPicture)
{
    const String wide = Image("wide.bmp", "BMP", QSize(200, 100));
    const String tall = Image("tall.png", "PNG", QSize(100, 200), Qt::blue);
    TqvPrev prev(nullptr);
    prev.SetProcName([&] {
        prev.StretchDrawPict(0, 1000, 0, 1000, false, wide);
        prev.StretchDrawPict(1000, 2000, 0, 1000, false, tall);
    });
    const QImage page = Rendered(prev);
    EXPECT_EQ(BoxOf(page, qRgb(255, 0, 0)), QRect(QPoint(0, 250), QPoint(999, 749)));
    EXPECT_EQ(BoxOf(page, qRgb(0, 0, 255)), QRect(QPoint(1250, 0), QPoint(1749, 999)));
}

TEST_F(Pictures, MetafilesTakeTheSameCentredRectangle)
{
    // 2 : 1 pictures of every kind into a square box.
    qvtest::WmfBuilder wmf;
    wmf.Placeable(0, 0, 2000, 1000, 1000);
    const String files[] = {Image("a.bmp", "BMP", QSize(200, 100)),
                            Image("b.jpg", "JPG", QSize(200, 100)),
                            Image("e.png", "PNG", QSize(200, 100)),
                            Image("f.ico", "ICO", QSize(200, 100)),
                            Emf("c.emf", 5080, 2540),
                            Bytes("d.wmf", wmf.Bytes())};
    std::vector<std::vector<std::int64_t>> targets;
    for (const String& file : files) {
        TqvPrev prev(nullptr);
        const auto records = StaticPage(prev, [&] { prev.StretchDrawPict(0, 1000, 0, 1000, false, file); });
        const auto images = Named(records, "StretchDIBits");
        const auto metafiles = Named(records, "PlayEnhMetaFile");
        ASSERT_EQ(images.size() + metafiles.size(), 1u);
        if (!images.empty()) {
            const auto& a = images[0].args;
            targets.push_back({a[0], a[1], a[0] + a[2], a[1] + a[3]});
        } else {
            targets.push_back({metafiles[0].args.begin(), metafiles[0].args.begin() + 4});
        }
    }
    for (const auto& t : targets)
        EXPECT_EQ(t, (std::vector<std::int64_t>{0, 250, 1000, 750}));
}

TEST_F(Pictures, JpegByAnyNameDrawsTheSame)
{
    const String names[] = {Image("x.jpg", "JPG", QSize(40, 30), QColor(20, 90, 200)), Path("x.JPG"),
                            Path("x.jpeg"), Path("x.JpG")};
    for (std::size_t i = 1; i < std::size(names); ++i)
        ASSERT_TRUE(QFile::copy(QString::fromStdU16String(names[0]), QString::fromStdU16String(names[i])));
    std::vector<QImage> pages;
    for (const String& name : names) {
        TqvPrev prev(nullptr);
        const auto records = StaticPage(prev, [&] {
            prev.DrawPict(100, 100, name);
            prev.StretchDrawPict(500, 900, 100, 400, true, name);
        });
        EXPECT_EQ(Named(records, "StretchDIBits").size(), 2u);
        pages.push_back(Rendered(prev));
    }
    for (std::size_t i = 1; i < pages.size(); ++i)
        EXPECT_EQ(pages[i], pages[0]) << i;
}

TEST_F(Pictures, DrawPictTakesOnePaperUnitPerPixel)
{
    const String file = Image("b.bmp", "BMP", QSize(300, 200));
    TqvPrev prev(nullptr);
    const auto records = StaticPage(prev, [&] { prev.DrawPict(150, 250, file); });
    EXPECT_EQ(BitmapTarget(records), (std::vector<std::int64_t>{150, 250, 300, 200}));
    // 30 mm x 20 mm on the page.
    EXPECT_EQ(BoxOf(Rendered(prev), qRgb(255, 0, 0)), QRect(150, 250, 300, 200));
}

TEST_F(Pictures, WithoutAShapeToKeepNothingIsDrawn)
{
    const String file = Image("p.bmp", "BMP", QSize(20, 10));
    const String empty = EmptyFrameEmf("e.emf");
    TqvPrev prev(nullptr);
    const auto records = StaticPage(prev, [&] {
        prev.StretchDrawPict(300, 300, 0, 1000, false, file); // no width: nothing
        prev.StretchDrawPict(0, 1000, 0, 1000, false, empty); // a picture of no size: nothing
        prev.StretchDrawBitmap(Rect(0, 0, 10, 10), nullptr);
        prev.StretchDrawMetaFile(Rect(0, 0, 10, 10), nullptr);
        prev.StretchDrawPict(0, 1000, 500, 500, false, file); // no height: a picture of no height
    });
    EXPECT_TRUE(Named(records, "PlayEnhMetaFile").empty());
    const auto bitmaps = Named(records, "StretchDIBits");
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].args[3], 0);
}

TEST_F(Pictures, BadFilesRaiseThePlatformsErrorAndThePageGoesOn)
{
    const String png = Image("good.png", "PNG", QSize(10, 10));
    QByteArray truncated;
    {
        QFile file(QString::fromStdU16String(png));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        truncated = file.readAll().left(40);
    }
    // A whole PNG header claiming 100000 x 100000 pixels (with its checksum), and the
    // start of its pixel data.
    QByteArray huge = truncated.left(16);
    huge.append(QByteArray(
        "\x00\x01\x86\xA0\x00\x01\x86\xA0\x08\x02\x00\x00\x00\x27\x30\x9C\x9F\x00\x00\x10\x00IDAT", 25));
    const struct {
        String file;
        bool fileError;
    } cases[] = {
        {Image("x.tiff", "PNG", QSize(2, 2)), false},
        {Image("noextension", "PNG", QSize(2, 2)), false},
        {Path("missing.png"), true},
        {Path("missing.jpg"), true},
        {Bytes("cut.png", truncated), false},
        {Bytes("huge.png", huge), false},
        {Bytes("text.jpg", "not a picture"), false},
        {Bytes("text.bmp", "not a picture"), false},
        {Bytes("text.emf", "not a picture"), false},
        {Bytes("cut.wmf", qvtest::WmfBuilder().Placeable(0, 0, 10, 10, 96).Bytes(false)), false},
        {Bytes("text.gif", "GIF89a"), false},
        {Bytes("text.ico", "not an icon"), false},
    };
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.file));
        for (bool fit : {false, true}) {
            if (c.fileError) {
                EXPECT_THROW(prev.StretchDrawPict(0, 100, 0, 100, fit, c.file), EFOpenError);
                EXPECT_THROW(prev.DrawPict(0, 0, c.file), EFOpenError);
            } else {
                EXPECT_THROW(prev.StretchDrawPict(0, 100, 0, 100, fit, c.file), EInvalidGraphic);
                EXPECT_THROW(prev.DrawPict(0, 0, c.file), EInvalidGraphic);
            }
        }
    }
    // The page still records, and holds only what was drawn after the failures.
    prev.DrawPict(10, 20, png);
    prev.EndDoc();
    const QImage page =
        platform::RenderMetafile(*prev.GetMetaImage(1), QSize(prev.ViewWidth(), prev.ViewHeight()));
    EXPECT_EQ(BoxOf(page, qRgb(255, 0, 0)), QRect(10, 20, 10, 10));
}

// The images a page draws, through the page images it plays, in order.
void DrawnImages(const platform::RecordBuffer& buffer, std::vector<const QImage*>& out)
{
    platform::ForEachRecord(buffer, [&](const platform::RecordView& record) {
        namespace rec = platform::rec;
        if (record.type == platform::RecordTypeOf<rec::DrawImage>::value)
            out.push_back(
                static_cast<const QImage*>(buffer.resources.at(record.As<rec::DrawImage>().image).get()));
        if (record.type == platform::RecordTypeOf<rec::PlayImage>::value)
            if (const auto* content = static_cast<const platform::PageContent*>(
                    buffer.resources.at(record.As<rec::PlayImage>().image).get());
                content->records)
                DrawnImages(*content->records, out);
    });
}

std::vector<const QImage*> DrawnImages(TqvPrev& prev, Integer page)
{
    std::vector<const QImage*> out;
    if (TMetafile* image = prev.GetMetaImage(page); image && image->Handle()->content.records)
        DrawnImages(*image->Handle()->content.records, out);
    return out;
}

TEST_F(Pictures, APictureDrawnOnManyPagesIsHeldOnceUntilItsFileChanges)
{
    const String logo = Image("logo.png", "PNG", QSize(64, 48), Qt::red);
    const String sameBytes = Path("copy.png");
    ASSERT_TRUE(QFile::copy(QString::fromStdU16String(logo), QString::fromStdU16String(sameBytes)));
    const String other = Image("seal.bmp", "BMP", QSize(64, 48), Qt::blue);
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    const auto draw = [&](const String& name) { prev.StretchDrawPict(100, 500, 100, 400, true, name); };
    draw(logo); // page 1: the logo twice and the seal
    draw(logo);
    draw(other);
    prev.NewPage(); // page 2: the logo under another name, the seal again
    draw(sameBytes);
    draw(other);
    prev.NewPage(); // page 3: the logo file with new pixels, at once and a moment later
    Image("logo.png", "PNG", QSize(64, 48), Qt::green);
    draw(logo);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Image("logo.png", "PNG", QSize(64, 48), Qt::yellow);
    draw(logo);
    prev.EndDoc();

    const auto page1 = DrawnImages(prev, 1), page2 = DrawnImages(prev, 2), page3 = DrawnImages(prev, 3);
    ASSERT_EQ(page1.size(), 3u);
    ASSERT_EQ(page2.size(), 2u);
    ASSERT_EQ(page3.size(), 2u);
    EXPECT_EQ(page1[0], page1[1]);
    EXPECT_NE(page1[0], page1[2]);
    EXPECT_EQ(page2[0], page1[0]) << "the same bytes under another name";
    EXPECT_EQ(page2[1], page1[2]);
    EXPECT_EQ(page3[0]->pixel(0, 0), QColor(Qt::green).rgb());
    EXPECT_EQ(page3[1]->pixel(0, 0), QColor(Qt::yellow).rgb());
    EXPECT_EQ(page1[0]->pixel(0, 0), QColor(Qt::red).rgb()) << "a finished page keeps its picture";
}

TEST_F(Pictures, WithoutAPageNothingIsDrawnButTheFileIsRead)
{
    TqvPrev prev(nullptr);
    EXPECT_NO_THROW(prev.DrawPict(0, 0, Image("a.png", "PNG", QSize(2, 2))));
    EXPECT_NO_THROW(prev.StretchDrawPict(0, 10, 0, 10, false, Path("a.png")));
    EXPECT_THROW(prev.DrawPict(0, 0, Path("none.png")), EFOpenError);
}

TEST_F(Pictures, TheBusinessFormsLogoAndSeal)
{
    const String logo = Path("logo.png");
    const String seal = Path("seal.emf");
    businessform::MakeLogo(logo);
    businessform::MakeSeal(seal);
    TqvPrev prev(nullptr);
    const auto records = StaticPage(prev, [&] { businessform::DrawPictures(prev, logo, seal); });
    // The 360 x 200 logo in proportion in (1080, 1230, 320, 420): h = Roundoff(150 * 5 / 9) = 83,
    // T = ceiling(370 - 41.5) = 329. The round seal fills its square box.
    EXPECT_EQ(BitmapTarget(records), (std::vector<std::int64_t>{1080, 329, 150, 83}));
    const auto seals = Named(records, "PlayEnhMetaFile");
    ASSERT_EQ(seals.size(), 1u);
    EXPECT_EQ(std::vector<std::int64_t>(seals[0].args.begin(), seals[0].args.begin() + 4),
              (std::vector<std::int64_t>{businessform::kSealBox[0], businessform::kSealBox[2],
                                         businessform::kSealBox[1], businessform::kSealBox[3]}));
    // The seal is red ink inside its box; in a PDF it is vector: the logo is the one image.
    const QImage page = Rendered(prev);
    const QRect red = BoxOf(page, qRgb(255, 0, 0));
    EXPECT_FALSE(red.isEmpty());
    EXPECT_TRUE(QRect(QPoint(businessform::kSealBox[0], businessform::kSealBox[2]),
                      QPoint(businessform::kSealBox[1] - 1, businessform::kSealBox[3] - 1))
                    .contains(red));
    EXPECT_GT(red.width(), 130);
    EXPECT_EQ(platform::RenderMetafileToPdf(*prev.GetMetaImage(1)).count("/Subtype/Image"), 1);
}

std::string OnlyPdfIn(const std::string& folder)
{
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".pdf")
            found = entry.path().string();
    return found;
}

TEST_F(Pictures, WhilePrintingABitmapGoesToThePrinterAndAPngToThePage)
{
    PrinterFile printers(enginetest::ProofPrinters());
    const String png = Image("grey.png", "PNG", QSize(20, 20), QColor(128, 128, 128));
    const String bmp = Image("black.bmp", "BMP", QSize(20, 20), Qt::black);
    TqvPrev prev(nullptr);
    bool printing = false;
    // The PNG first, the bitmap over its lower-right quarter.
    prev.SetProcName([&] {
        printing = prev.Printing();
        prev.StretchDrawPict(200, 400, 200, 400, true, png);
        prev.StretchDrawPict(300, 500, 300, 500, true, bmp);
    });
    prev.SetPageCount(1);

    // On the page the bitmap lies over the PNG.
    const QImage preview = Rendered(prev);
    EXPECT_EQ(qGray(preview.pixel(350, 350)), 0);
    EXPECT_EQ(qGray(preview.pixel(250, 250)), 128);

    prev.Print();
    EXPECT_TRUE(printing);
    const std::string pdf = OnlyPdfIn(printers.OutputFolder());
    ASSERT_FALSE(pdf.empty());
    const QImage paper = qvtest::RenderPdfPage(pdf, 1, 254); // one pixel per paper unit
    ASSERT_FALSE(paper.isNull());
    // Both where they were drawn; the bitmap went onto the printer's page before the page
    // image was played over it, so there the PNG lies over the bitmap.
    EXPECT_NEAR(qGray(paper.pixel(250, 250)), 128, 8); // PNG only
    EXPECT_NEAR(qGray(paper.pixel(350, 350)), 128, 8); // both: the page's PNG on top
    EXPECT_LT(qGray(paper.pixel(450, 450)), 16);       // bitmap only
    EXPECT_LT(qGray(paper.pixel(302, 450)), 16);
    EXPECT_LT(qGray(paper.pixel(497, 497)), 16);
    EXPECT_GT(qGray(paper.pixel(503, 450)), 240); // beyond both
    EXPECT_GT(qGray(paper.pixel(196, 250)), 240);
}

TEST_F(Pictures, PrintedTurnedABitmapTurnsWithThePage)
{
    PrinterFile printers(enginetest::ProofPrinters());
    // A bitmap black on its left half and white on its right, and a grey PNG beside it.
    QImage half(40, 20, QImage::Format_RGB32);
    half.fill(Qt::white);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            half.setPixel(x, y, qRgb(0, 0, 0));
    const String bmp = Path("half.bmp");
    ASSERT_TRUE(half.save(QString::fromStdU16String(bmp), "BMP"));
    const String png = Image("grey.png", "PNG", QSize(10, 10), QColor(128, 128, 128));
    TqvPrev prev(nullptr);
    prev.SetInversePrint(true);
    prev.SetProcName([&] {
        prev.StretchDrawPict(100, 500, 100, 300, true, bmp);
        prev.StretchDrawPict(600, 800, 100, 300, true, png);
    });
    prev.SetPageCount(1);
    prev.Print();
    const std::string pdf = OnlyPdfIn(printers.OutputFolder());
    ASSERT_FALSE(pdf.empty());
    const QImage paper = qvtest::RenderPdfPage(pdf, 1, 254);
    ASSERT_FALSE(paper.isNull());
    const int w = paper.width(), h = paper.height();
    // Seen from the paper's bottom-right corner, both lie where they were drawn, and the
    // bitmap's black half is on its turned side.
    EXPECT_LT(qGray(paper.pixel(w - 200, h - 200)), 16);
    EXPECT_GT(qGray(paper.pixel(w - 400, h - 200)), 240);
    EXPECT_NEAR(qGray(paper.pixel(w - 700, h - 200)), 128, 8);
    EXPECT_GT(qGray(paper.pixel(200, 200)), 240); // nothing at the unturned place
}

} // namespace
