// SPDX-License-Identifier: MIT
// Reads arbitrary bytes as the form data of a preview engine (published properties, the
// design-time paper record, the printer data) on a machine without printers, then records
// and composes a one-page document on the geometry that was read. Reading may fail with a
// platform exception; nothing may crash, leak or read out of bounds.
#include "FuzzSetup.h"

#include "platform/rtl/Filer.h"
#include "preview/qvPrev.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::UseNoPrinters("engine");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TqvPrev prev(nullptr);
    TMemoryStream stream;
    stream.WriteBuffer(data, Int64(size));
    stream.SetPosition(0);
    try {
        TReader reader(stream);
        reader.ReadRootComponent(&prev);
    } catch (const Exception&) {
        return 0;
    }
    // Keep the work per input small: the paper record is outside data.
    if (prev.PaperWidth() > 20000 || prev.PaperHeight() > 20000)
        return 0;
    prev.BeginDoc();
    prev.Canvas()->Rectangle(10, 10, 100, 100);
    prev.EndDoc();
    prev.GetMetaImage(1);
    return 0;
}
