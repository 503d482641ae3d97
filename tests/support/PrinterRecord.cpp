// SPDX-License-Identifier: MIT
#include "support/PrinterRecord.h"

#include "platform/spool/GlobalMemory.h"
#include "platform/spool/Printers.h"

namespace qvtest {

std::vector<Byte> PlatformRecordBytes()
{
    String device, driver, port;
    HGLOBAL handle = 0;
    Printer()->GetPrinter(device, driver, port, handle);
    const Byte* p = static_cast<const Byte*>(GlobalLock(handle));
    std::vector<Byte> bytes(p, p + GlobalSize(handle));
    GlobalUnlock(handle);
    return bytes;
}

} // namespace qvtest
