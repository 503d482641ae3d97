#include "platform/gdi/MetafileFormat_p.h"

namespace platform {

QByteArray WriteEnhancedMetafile(const PageContent&)
{
    throw EInvalidGraphic(u"Writing enhanced metafiles is not available yet");
}

PageContent ReadEnhancedMetafile(const QByteArray&)
{
    throw EInvalidGraphic(u"Reading enhanced metafiles is not available yet");
}

} // namespace platform
