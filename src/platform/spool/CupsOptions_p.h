// SPDX-License-Identifier: MIT
// The private part of a CUPS queue's device-mode record: the queue's job options that the
// public part cannot say (print-quality, media-type, output-bin...), as "name=value" lines
// after a small header:
//   bytes 0-3  "QVCU"
//   bytes 4-5  version, 1
//   bytes 6-7  length n of the option text
//   n bytes    UTF-8 lines "name=value\n"
//   the rest   zero
#pragma once

#include "platform/rtl/System.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace platform::spool {

using CupsOptionList = std::vector<std::pair<std::string, std::string>>;

constexpr WORD kCupsPrivateSize = 512;

// The options, encoded into `size` bytes; options that do not fit are left out.
std::vector<BYTE> EncodeCupsOptions(const CupsOptionList& options, std::size_t size = kCupsPrivateSize);
// The options of a private part; empty when it is not one (wrong header, a length beyond the
// bytes, a malformed line).
CupsOptionList DecodeCupsOptions(std::span<const BYTE> bytes);

// Options the public part of the record decides; the private part never carries them.
bool IsRecordOption(const std::string& name);

} // namespace platform::spool
