// SPDX-License-Identifier: MIT
// Reading a picture's bytes from a stream, bounded.
#pragma once

#include "platform/rtl/Streams.h"

#include <QByteArray>

namespace platform {

// The rest of the stream (at most 256 MiB; EInvalidGraphic beyond).
QByteArray ReadRest(TStream& stream);
void WriteAll(TStream& stream, const QByteArray& bytes);

} // namespace platform
