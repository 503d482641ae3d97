// SPDX-License-Identifier: MIT
// Device-mode records of the spooler's printers, as the dialogs read and adopt them.
#pragma once

#include "platform/rtl/System.h"

#include <vector>

namespace platform {

// The printer object's current record (whole: public and private part); empty without one.
std::vector<BYTE> CurrentRecord();
// The record of a printer's defaults, from its driver; empty when the printer is unknown.
std::vector<BYTE> DefaultRecord(const String& printer);
// The record as the printer's driver accepts it (DocumentPropertiesW merge); empty when the
// printer is unknown.
std::vector<BYTE> ValidatedRecord(const String& printer, const std::vector<BYTE>& record);
// Makes a printer the printer object's current one with the record (empty: its defaults).
void AdoptPrinter(Integer index, const std::vector<BYTE>& record);

} // namespace platform
