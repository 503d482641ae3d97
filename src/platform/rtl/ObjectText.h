// SPDX-License-Identifier: MIT
// The text form of component streams, and conversion both ways.
//
//   object Default: TqvSetPrinter
//     PrinterName = 'EPSON PM-3300C'
//     DevDataSize = 578
//     ADevData = {
//       DC00...}
//     DesignValue = (
//       'EPSON PM-3300C'
//       0
//       ''
//       9)
//   end
//
// One property per line; strings in quotes with '' for a quote and #n (decimal UTF-16 code
// unit) for everything that is not printable 7-bit; binary as hexadecimal, 32 bytes a line;
// lists in parentheses, sets in brackets ([boPrintBtn, boCloseBtn]), collections in angle
// brackets (<item ... end>); identifiers, True, False and nil bare. Floating-point values
// carry a suffix for their binary tag: none for extended, s single, f double, c currency,
// d date. Components inside a component are nested object blocks.
//
// Binary to text to binary gives the same bytes for every stream TWriter writes (the
// writer's tag rules are applied again on the way back).
#pragma once

#include "platform/rtl/Streams.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

// The component stream at Input's position as text (7-bit, so also valid UTF-8) into
// Output. Bad binary data raises EReadError.
void ObjectBinaryToText(TStream& Input, TStream& Output);
// Text (UTF-8, optionally with a byte-order mark) at Input's position as a binary component
// stream into Output. Bad text raises EParserError naming the line.
void ObjectTextToBinary(TStream& Input, TStream& Output);

// Shorthands over memory streams: a component as text, and text read into a component
// (TStream::ReadComponent's rules).
String ComponentToText(TComponent* Instance);
void TextToComponent(const String& Text, TComponent* Instance);

#pragma GCC visibility pop
