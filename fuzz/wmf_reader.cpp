// SPDX-License-Identifier: MIT
// Windows-metafile data from outside: read it, play what was read onto a small raster, and
// write it as an enhanced metafile.
#include "FuzzSetup.h"

#include "platform/gdi/WindowsMetafile_p.h"

#include <QtGlobal>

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
        fuzzing::PlayAndWrite(content);
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
