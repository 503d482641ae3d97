// SPDX-License-Identifier: MIT
// The graphics objects as Qt sees them: bitmaps as QImages, and page images rendered onto a
// QPainter, into a QImage or into a PDF. For the window layer (image controls, clipboard), the
// spooler and tests.
#pragma once

#include "platform/gdi/Records_p.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Metafile.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace platform {

// The bitmap's pixels (shared, copied when either side changes).
QImage BitmapToImage(const TBitmap& bitmap);
// Replaces the bitmap's pixels (kept in 32 bits).
void ImageToBitmap(const QImage& image, TBitmap& bitmap);

// Plays the metafile into target (the painter's coordinates; a reversed rectangle mirrors).
// Device pixels are the painter's; its state is unchanged afterwards.
void PlayMetafile(QPainter& painter, const TMetafile& metafile, const QRectF& target);
// The metafile rendered at size on background (the metafile's Width x Height when size is
// empty).
QImage RenderMetafile(const TMetafile& metafile, QSize size = {}, QColor background = Qt::white);
// A one-page PDF of the metafile's physical size (MMWidth x MMHeight), drawn at dpi.
QByteArray RenderMetafileToPdf(const TMetafile& metafile, int dpi = 600);

// The records of the metafile, for tests ("this page holds a line from (10, 20) to
// (100, 20)"): each call's name and arguments, in order.
std::vector<RecordInfo> DescribeRecords(const TMetafile& metafile);

} // namespace platform
