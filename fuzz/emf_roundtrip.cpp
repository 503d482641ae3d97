// SPDX-License-Identifier: MIT
// Enhanced-metafile data read, written and read again. The frame's size and the reference
// resolution survive the first trip exactly; the frame's origin is kept in 0.01 mm, so an origin
// the reader had to clamp may move by a pixel once. From then on a trip changes nothing: the
// same origin, the same records, the same bytes.
#include "platform/gdi/MetafileFormat_p.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::vector<platform::RecordInfo> Describe(const platform::PageContent& content)
{
    return content.records ? platform::DescribeRecords(*content.records)
                           : std::vector<platform::RecordInfo>{};
}

void Check(bool same, const char* what)
{
    if (!same) {
        std::fprintf(stderr, "a round trip changed the %s\n", what);
        std::abort();
    }
}

platform::PageContent ReadBack(const QByteArray& written)
{
    try {
        return platform::ReadEnhancedMetafile(written);
    } catch (const EInvalidGraphic&) {
        Check(false, "file into one its own reader refuses");
        throw;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    platform::PageContent first;
    try {
        first =
            platform::ReadEnhancedMetafile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    const QByteArray once = platform::WriteEnhancedMetafile(first);
    const platform::PageContent second = ReadBack(once);
    Check(second.mmWidth == first.mmWidth && second.mmHeight == first.mmHeight, "frame size");
    Check(second.dpiX == first.dpiX && second.dpiY == first.dpiY, "reference resolution");
    const QByteArray twice = platform::WriteEnhancedMetafile(second);
    const platform::PageContent third = ReadBack(twice);
    Check(third.originX == second.originX && third.originY == second.originY, "frame origin");
    Check(Describe(third) == Describe(second), "records");
    Check(platform::WriteEnhancedMetafile(third) == twice, "bytes written");
    return 0;
}
