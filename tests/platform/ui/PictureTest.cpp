#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/graphics/Metafile.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Picture.h"

#include "support/Scratch.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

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
        {"b.PNG", "PNG", "TBitmap"},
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
    static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                        0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00,
                                        0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
                                        0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    QFile file(dir.filePath(QStringLiteral("c.gif")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(gif), sizeof gif);
    file.close();
    TPicture picture;
    picture.LoadFromFile(file.fileName().toStdU16String());
    EXPECT_EQ(ToUtf8(picture.Graphic()->ClassName()), "TBitmap");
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
    EXPECT_THROW(picture.LoadFromFile(dir.filePath(QStringLiteral("missing.png")).toStdU16String()), EFOpenError);
    for (const char* fifo : {"fifo.png", "fifo.bmp", "fifo.emf"})
        EXPECT_THROW(picture.LoadFromFile(FromUtf8(qvtest::ScratchFifo(fifo).string())), EFOpenError) << fifo;
    EXPECT_EQ(picture.Width(), 5);

    // Asking for a kind replaces another kind by an empty one.
    EXPECT_TRUE(picture.Metafile()->Empty());
    EXPECT_EQ(picture.Width(), 0);
    picture.Assign(nullptr);
    EXPECT_EQ(picture.Graphic(), nullptr);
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
