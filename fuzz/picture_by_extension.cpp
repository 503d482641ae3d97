// SPDX-License-Identifier: MIT
// Picture files from outside, loaded by their extension: the first byte picks the extension,
// the rest is the file. What loads is drawn stretched onto a small bitmap.
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Picture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdlib>
#include <iterator>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The image readers warn about every damaged input; millions of lines would bury a finding.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    static QTemporaryDir dir;
    static const char* const extensions[] = {".bmp",  ".ico", ".emf", ".wmf", ".jpg", ".JPG",
                                             ".jpeg", ".png", ".gif", ".Wmf", ".txt"};
    if (size == 0)
        return 0;
    const QString path = dir.filePath(QStringLiteral("picture") +
                                      QString::fromLatin1(extensions[data[0] % std::size(extensions)]));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    try {
        TPicture picture;
        picture.LoadFromFile(path.toStdU16String());
        TBitmap bitmap(32, 32);
        bitmap.Canvas().StretchDraw(Rect(0, 0, 32, 32), picture.Graphic());
    } catch (const EInvalidGraphic&) {
    } catch (const EFOpenError&) {
    }
    QFile::remove(path);
    return 0;
}
