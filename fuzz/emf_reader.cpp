// SPDX-License-Identifier: MIT
// Enhanced-metafile data from outside: read it, and play what was read onto a small raster.
#include "FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    static const bool qt = (qputenv("QT_QPA_PLATFORM", "offscreen"), true);
    (void)qt;
    try {
        const platform::PageContent content =
            platform::ReadEnhancedMetafile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        fuzzing::PlayAndWrite(content);
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
