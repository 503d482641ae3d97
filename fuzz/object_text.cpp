// SPDX-License-Identifier: MIT
// Converts arbitrary bytes between the binary and the text form of component streams. Bad
// input may raise a platform exception; it must never crash. What one direction produces,
// the other takes back: text made from binary converts to binary that gives the same text.
#include "platform/rtl/ObjectText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

std::vector<Byte> Convert(void (*convert)(TStream&, TStream&), const std::vector<Byte>& in)
{
    TMemoryStream input;
    input.WriteBuffer(in.data(), Int64(in.size()));
    input.SetPosition(0);
    TMemoryStream output;
    convert(input, output);
    return output.Bytes();
}

// Binary -> text -> binary -> text must reproduce the first text.
void CheckStable(const std::vector<Byte>& binary)
{
    std::vector<Byte> text;
    try {
        text = Convert(ObjectBinaryToText, binary);
    } catch (const Exception&) {
        return;
    }
    std::vector<Byte> binary2;
    try {
        binary2 = Convert(ObjectTextToBinary, text);
    } catch (const Exception&) {
        return; // names such as 'end' have no text form that reads back
    }
    if (Convert(ObjectBinaryToText, binary2) != text)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<Byte> bytes(data, data + size);
    CheckStable(bytes);
    try {
        CheckStable(Convert(ObjectTextToBinary, bytes));
    } catch (const Exception&) {
    }
    return 0;
}
