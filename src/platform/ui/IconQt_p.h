// SPDX-License-Identifier: MIT
// The icon as Qt sees it.
#pragma once

#include "platform/ui/Icon.h"

#include <QImage>

namespace platform {

struct [[gnu::visibility("hidden")]] IconData
{
    static QImage Image(const TIcon& icon);
    static void SetImage(TIcon & icon, const QImage& image);
};

} // namespace platform
