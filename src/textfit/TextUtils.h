// SPDX-License-Identifier: MIT
// Line fitting: the characters of a text that fit one line of a given width, with their
// advances for text output with an advance array (ExtTextOutW), the line's offset and the
// text left over. Lines end after spaces and after any character at or above U+0100, which
// covers Japanese text; a line can be kerned, justified, spread, right-aligned or centred.
#pragma once

#include "platform/gdi/Gdi.h"
#include "textfit/FormatOptions.h"

#include <string_view>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

// Fits the start of Text into one line.
//
// Text       the text still to be set, one element per UTF-16 unit.
// FontHandle the font to set it in: its face, weight, italic, character set and the like
//            count, its height and width do not.
// Resolution device units per inch of the results.
// CharHeight the font's character height in twips (1/1440 inch) at Resolution; its sign is
//            ignored; 0 takes the default height the platform gives a font of height 0.
// LineWidth  the width of the line in twips.
// Options    see TFormatOption.
//
// Results, in device units at Resolution:
// Offset     horizontal offset of the line's start from the left bound (foRight, foCenter).
// Count      the number of UTF-16 units of Text that make up the line; at least one
//            character when Text is not empty, so that every call consumes some text. A
//            cluster is one character (a surrogate pair, measured by its code point; a
//            character with its combining marks and variation selectors, shaped whole;
//            see rtl/Clusters.h): never split between lines, its advance on its first
//            unit and 0 on the others.
// DXArray    exactly Count advances; each is the rounded step to the exact cumulative
//            position, so that rounding errors do not add up along the line.
// Rest       Text without the characters this line consumed, which can be more than Count:
//            the spaces at a break are dropped.
//
// Widths are measured on the screen's device context in the font at a character height of
// 4096, and are kept between calls per font (a few fonts at a time).
void FormatTextLine(const String& Text, HFONT FontHandle, Integer Resolution, double CharHeight,
                    double LineWidth, TFormatOptions Options, Integer& Offset, Integer& Count,
                    TDXArray& DXArray, String& Rest);

// The same for long texts: instead of the text left over it gives Consumed, the number of
// units of Text this line took (the rest is Text.substr(Consumed)), so that setting a long
// paragraph row by row copies nothing. Rules chooses where a line may end: lbJLReq is the
// JLReq rule set's (see TLineBreakRules).
void FormatTextLine(std::u16string_view Text, HFONT FontHandle, Integer Resolution, double CharHeight,
                    double LineWidth, TFormatOptions Options, Integer& Offset, Integer& Count,
                    TDXArray& DXArray, Integer& Consumed, TLineBreakRules Rules = lbStandard);

#pragma GCC visibility pop
