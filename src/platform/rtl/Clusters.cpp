// SPDX-License-Identifier: MIT
#include "platform/rtl/Clusters.h"

#include <QChar>

// Selectors are settled by range, without a category lookup; every other code point extends a
// cluster only as a mark.
bool ExtendsClusterSlow(char32_t cp)
{
    if ((cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF))
        return true;
    switch (QChar::category(cp)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}
