// SPDX-License-Identifier: MIT
#include "platform/gdi/EmfPlus_p.h"

#include "platform/rtl/System.h"

#include <cstring>

namespace platform {
namespace {

constexpr DWORD kEmfPlusId = 0x2B464D45; // "EMF+"
constexpr WORD kEmfPlusHeader = 0x4001;
constexpr WORD kDualFlag = 0x0001;

} // namespace

void EmfPlusSurvey::Comment(std::span<const std::byte> body)
{
    // Data size, the identifier, then EMF+ records: type, flags, size, data size, data.
    if (body.size() < 12)
        return;
    DWORD id;
    std::memcpy(&id, body.data() + 4, 4);
    if (id != kEmfPlusId)
        return;
    WORD type, flags;
    std::memcpy(&type, body.data() + 8, 2);
    std::memcpy(&flags, body.data() + 10, 2);
    if (!present_ && type == kEmfPlusHeader)
        dual_ = (flags & kDualFlag) != 0;
    present_ = true;
}

void EmfPlusSurvey::CheckDrawable(bool emfDrew) const
{
    if (present_ && (!dual_ || !emfDrew))
        throw EInvalidGraphic(u"Unsupported enhanced metafile: the picture is in EMF+ records only, and EMF+ "
                              u"drawing is not supported");
}

bool IsEmfDrawing(std::uint32_t type)
{
    switch (type) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:  // poly-Béziers, polygons, polylines
    case 15: // SETPIXELV
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47: // arcs, ellipses, rectangles
    case 53:
    case 54:
    case 55:
    case 56: // flood fill, lines, arcs, poly-draw
    case 62:
    case 63:
    case 64: // filled and stroked paths
    case 71:
    case 72:
    case 73:
    case 74: // regions
    case 76:
    case 77:
    case 78:
    case 79:
    case 80:
    case 81: // blits
    case 83:
    case 84: // text
    case 85:
    case 86:
    case 87:
    case 88:
    case 89:
    case 90:
    case 91:
    case 92: // 16-bit shapes
    case 96:
    case 97:
    case 108: // text
    case 114:
    case 116:
    case 118: // alpha, transparent, gradients
        return true;
    default:
        return false;
    }
}

} // namespace platform
