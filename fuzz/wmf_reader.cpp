// Windows-metafile data from outside: read it, play what was read onto a small raster, and
// write it as an enhanced metafile.
#include "platform/gdi/DeviceContext_p.h"
#include "platform/gdi/MetafileFormat_p.h"
#include "platform/gdi/WindowsMetafile_p.h"

#include <QImage>
#include <QtGlobal>
#include <QPainter>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The image readers warn about every damaged input; millions of lines would bury a finding.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    try {
        const platform::PageContent content =
            platform::ReadWindowsMetafile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        QImage image(64, 64, QImage::Format_RGB32);
        QPainter painter(&image);
        platform::DeviceCaps caps;
        caps.width = caps.height = 64;
        HDC dc = platform::CreatePainterDC(painter, caps);
        platform::PlayPage(*dc, content, RECT{0, 0, 64, 64});
        DeleteDC(dc);
        platform::WriteEnhancedMetafile(content);
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
