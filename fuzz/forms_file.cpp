// SPDX-License-Identifier: MIT
// Reads arbitrary bytes as the user's forms file. A bad file must give an error and no forms,
// never a crash; a good one must read back the same after it is written.
#include "platform/spool/FormsFile_p.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::spool;
    std::string error;
    const StoredForms forms =
        ReadFormsText(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!error.empty()) {
        if (!forms.empty())
            std::abort();
        return 0;
    }
    std::string again;
    if (ReadFormsText(FormsText(forms), again) != forms || !again.empty())
        std::abort();
    return 0;
}
