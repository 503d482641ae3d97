// SPDX-License-Identifier: MIT
// What several fuzz targets share: a machine without printers, and a page read from outside
// played onto a small raster and written back as an enhanced metafile.
#pragma once

#include "platform/gdi/DeviceContext_p.h"
#include "platform/gdi/MetafileFormat_p.h"
#include "platform/spool/WinSpool.h"

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzzing {

// Lists no printers from now on: an empty printer file of this run's own, read at once and
// removed again. `name` tells the target's file from others'.
inline void UseNoPrinters(const char* name)
{
    const std::string file =
        "/tmp/qvprev-fuzz-" + std::string(name) + "-no-printers-" + std::to_string(::getpid()) + ".json";
    std::ofstream(file) << R"({"printers": []})";
    ::setenv("QVPREV_PRINTERS", file.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    RefreshPrinters(); // read now: the file is not needed afterwards
    std::remove(file.c_str());
}

// Plays the page onto a 64 x 64 raster and writes it as an enhanced metafile.
inline void PlayAndWrite(const platform::PageContent& content)
{
    QImage image(64, 64, QImage::Format_RGB32);
    QPainter painter(&image);
    platform::DeviceCaps caps;
    caps.width = caps.height = 64;
    HDC dc = platform::CreatePainterDC(painter, caps);
    platform::PlayPage(*dc, content, RECT{0, 0, 64, 64});
    DeleteDC(dc);
    platform::WriteEnhancedMetafile(content);
}

} // namespace fuzzing
