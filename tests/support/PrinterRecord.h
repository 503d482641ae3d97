// SPDX-License-Identifier: MIT
// The device-mode record of the platform printer's current printer, as the tests compare it.
#pragma once

#include "platform/rtl/System.h"

#include <vector>

namespace qvtest {

// The record Printer()->GetPrinter hands out now, its public and private part, as bytes.
std::vector<Byte> PlatformRecordBytes();

} // namespace qvtest
