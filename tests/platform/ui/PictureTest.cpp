// SPDX-License-Identifier: MIT
#include "platform/ui/Picture.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/RasterImage.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/Icon.h"

#include "support/Scratch.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "support/MetafileBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct PictureFiles : ::testing::Test {
    QTemporaryDir dir;
    String Write(const char* name, const char* format, QSize size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor(10, 200, 30));
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, format));
        return path.toStdU16String();
    }
};

TEST_F(PictureFiles, LoadByExtension)
{
    const struct {
        const char* name;
        const char* format;
        const char* kind;
    } cases[] = {
        {"a.bmp", "BMP", "TBitmap"},
        {"b.PNG", "PNG", "TPngImage"},
        {"d.jpg", "JPG", "TJPEGImage"},
        {"e.ico", "ICO", "TIcon"},
    };
    for (const auto& c : cases) {
        TPicture picture;
        picture.LoadFromFile(Write(c.name, c.format, QSize(32, 24)));
        ASSERT_NE(picture.Graphic(), nullptr) << c.name;
        EXPECT_EQ(ToUtf8(picture.Graphic()->ClassName()), c.kind) << c.name;
        EXPECT_EQ(picture.Width(), 32) << c.name;
        EXPECT_EQ(picture.Height(), 24) << c.name;
    }
    // Qt writes no GIF: a one-pixel GIF by hand.
    static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                        0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                        0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    QFile file(dir.filePath(QStringLiteral("c.gif")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(gif), sizeof gif);
    file.close();
    TPicture picture;
    picture.LoadFromFile(file.fileName().toStdU16String());
    EXPECT_EQ(ToUtf8(picture.Graphic()->ClassName()), "TGIFImage");
    EXPECT_EQ(picture.Width(), 1);
}

TEST_F(PictureFiles, BadFilesAreErrorsAndLeaveThePicture)
{
    TPicture picture;
    picture.LoadFromFile(Write("good.png", "PNG", QSize(5, 5)));
    QFile bad(dir.filePath(QStringLiteral("bad.ico")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not an icon at all");
    bad.close();
    EXPECT_THROW(picture.LoadFromFile(bad.fileName().toStdU16String()), EInvalidGraphic);
    EXPECT_THROW(picture.LoadFromFile(Write("x.tiff", "PNG", QSize(2, 2))), EInvalidGraphic);
    EXPECT_THROW(picture.LoadFromFile(dir.filePath(QStringLiteral("missing.png")).toStdU16String()),
                 EFOpenError);
    for (const char* fifo : {"fifo.png", "fifo.bmp", "fifo.emf"})
        EXPECT_THROW(picture.LoadFromFile(FromUtf8(qvtest::ScratchFifo(fifo).string())), EFOpenError) << fifo;
    EXPECT_EQ(picture.Width(), 5);

    // Asking for a kind replaces another kind by an empty one.
    EXPECT_TRUE(picture.Metafile()->Empty());
    EXPECT_EQ(picture.Width(), 0);
    picture.Assign(nullptr);
    EXPECT_EQ(picture.Graphic(), nullptr);
}

TEST_F(PictureFiles, RasterPicturesKeepTransparencyAndAreBounded)
{
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixel(0, 0, qRgba(0, 0, 255, 255));
    const QString path = dir.filePath(QStringLiteral("alpha.png"));
    ASSERT_TRUE(image.save(path, "PNG"));
    TPicture picture;
    picture.LoadFromFile(path.toStdU16String());
    auto* png = dynamic_cast<TPngImage*>(picture.Graphic());
    ASSERT_NE(png, nullptr);
    // Drawn over red, the transparent pixels leave the red; as a bitmap they are white.
    TBitmap canvas(4, 2);
    canvas.Canvas().Brush().SetColor(clRed);
    canvas.Canvas().FillRect(Rect(0, 0, 4, 2));
    canvas.Canvas().Draw(0, 0, png);
    EXPECT_EQ(canvas.Canvas().Pixel(0, 0), clBlue);
    EXPECT_EQ(canvas.Canvas().Pixel(3, 1), clRed);
    TBitmap bitmap;
    bitmap.Assign(png);
    EXPECT_EQ(bitmap.Canvas().Pixel(3, 1), clWhite);
    EXPECT_EQ(bitmap.Canvas().Pixel(0, 0), clBlue);

    // In an enhanced-metafile file (no transparency there) the picture lies on white, not black.
    TMetafile page;
    page.SetMMWidth(106); // 4 x 2 pixels at 96 dpi
    page.SetMMHeight(53);
    {
        TMetafileCanvas recording(page, nullptr);
        recording.Draw(0, 0, png);
    }
    TMetafile saved;
    qvtest::LoadMetafile(saved, qvtest::SaveMetafile(page));
    const QImage played = platform::RenderMetafile(saved, QSize(4, 2), Qt::red);
    EXPECT_EQ(played.pixel(3, 1), qRgb(255, 255, 255));
    EXPECT_EQ(played.pixel(0, 0), qRgb(0, 0, 255));

    // A header claiming 100000 x 100000 pixels is refused before anything is decoded.
    QByteArray huge("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16);
    huge.append(QByteArray(
        "\x00\x01\x86\xA0\x00\x01\x86\xA0\x08\x02\x00\x00\x00\x27\x30\x9C\x9F\x00\x00\x10\x00IDAT", 25));
    QFile file(dir.filePath(QStringLiteral("huge.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(huge);
    file.close();
    try {
        picture.LoadFromFile(file.fileName().toStdU16String());
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), u"PNG image is too large");
    }
    EXPECT_EQ(picture.Width(), 4);
}

TEST_F(PictureFiles, AnIconIsTheWindowsIcon)
{
    TIcon icon;
    icon.LoadFromFile(Write("w.ico", "ICO", QSize(16, 16)));
    EXPECT_THROW(icon.SetWidth(32), EInvalidGraphic);
    std::unique_ptr<TForm> form(TCustomForm::Create<TForm>(nullptr));
    EXPECT_TRUE(form->Icon()->Empty());
    form->SetIcon(&icon);
    EXPECT_EQ(form->Icon()->Width(), 16);
    EXPECT_FALSE(platform::ControlAccess::Widget(*form)->windowIcon().isNull());
}

} // namespace
