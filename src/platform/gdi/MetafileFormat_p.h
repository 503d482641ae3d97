// Page images as enhanced-metafile files.
#pragma once

#include "platform/gdi/PageImage_p.h"

#include <QByteArray>

namespace platform {

// The image in the enhanced-metafile format.
QByteArray WriteEnhancedMetafile(const PageContent& content);
// An image read from enhanced-metafile data; EInvalidGraphic for data that is not one, or
// that is damaged (a record running past the end, a count beyond its record, ...).
PageContent ReadEnhancedMetafile(const QByteArray& data);

} // namespace platform
