// SPDX-License-Identifier: MIT
// Fonts and text on device contexts: creating fonts, measuring text (metrics, character
// widths, extents, kerning pairs) and writing it (ExtTextOutW, TextOutW, DrawTextW).
//
// Fonts are realized at their logical size: a height of -37 is a 37-unit em in the logical
// units of whatever DC the font is selected into, and every measurement comes back in those
// units. Drawing maps the text's reference point through the DC's mapping and scales the
// glyphs by the mapping's absolute factors, so text is never mirrored by a mapping mode
// (y-up modes included); the transform of a playback (a page image drawn into a reversed
// rectangle) applies to text as to everything else.
//
// Measuring and drawing agree: the same font file, size and glyph positions serve both, so
// the ink of a drawn text lies within the extent measured for it. Characters are placed by
// the integer advances GetCharWidthW reports (or by the caller's advance array); there is no
// automatic kerning, as on the platform. Faces are found through fontconfig; the faces that
// documents name and Linux lacks are substituted (see FaceNames_p.h: "ＭＳ Ｐゴシック" ->
// IPAPGothic, Arial -> Liberation Sans, ...), and a character the face lacks is taken from a
// fallback face, measured and drawn in that face.
//
// A DC that records (CreateEnhMetaFileW) records font selections, ExtTextOutW and DrawTextW;
// playing the page image back writes the same text.
//
// Faces, realized fonts and their advances are kept in process-wide caches (a realized font
// per recently used LOGFONTW), so creating the same font again, as the line fitter does on
// every call, costs a lookup. Like the rest of the drawing platform, these calls are made
// from one thread, the GUI thread.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/text/FontRecords.h"

#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

// ---- DrawTextW formats ---------------------------------------------------------------------
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;    // with DT_SINGLELINE: centred on the cell height
constexpr UINT DT_BOTTOM = 0x0008;     // with DT_SINGLELINE
constexpr UINT DT_SINGLELINE = 0x0020; // carriage returns and line feeds do not break
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400; // measure only: sets the rectangle's right and bottom
constexpr UINT DT_NOPREFIX = 0x0800;

// ---- ExtTextOutW options -------------------------------------------------------------------
constexpr UINT ETO_OPAQUE = 0x0002;  // fill the rectangle with the background colour
constexpr UINT ETO_CLIPPED = 0x0004; // clip the text to the rectangle
constexpr UINT ETO_PDY = 0x2000;     // `dx` holds pairs: the advance, then the rise

// A new font from a logical-font description (see LOGFONTW for the meaning of its fields);
// null for a null description. Delete it with DeleteObject; GetObjectW gives the LOGFONTW
// back. Selecting it into a DC (SelectObject) makes it the DC's font.
HFONT CreateFontIndirectW(const LOGFONTW* font);

// The metrics of the DC's font, in its logical units.
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);

// The advances of the characters first..last (UTF-16 code units; values above 0xFFFF are
// the code points of surrogate pairs) in the DC's font, integer logical units, into
// widths[0 .. last - first]. FALSE when last < first.
BOOL GetCharWidthW(HDC dc, UINT first, UINT last, int* widths);

// The extent of count UTF-16 units: the sum of their advances by the cell height.
BOOL GetTextExtentPoint32W(HDC dc, const WCHAR* text, int count, SIZE* size);

// The DC's font's kerning pairs (from its GPOS 'kern' feature or 'kern' table, for the
// Latin-1 characters), amounts in logical units. With a null `pairs` returns how many there
// are; otherwise copies up to `count` of them and returns how many were copied.
DWORD GetKerningPairsW(HDC dc, DWORD count, KERNINGPAIR* pairs);
std::vector<KERNINGPAIR> GetKerningPairsW(HDC dc);

// Writes count UTF-16 units with the DC's font and text colour at (x, y), which the DC's
// text alignment (TA_LEFT/TA_CENTER/TA_RIGHT, TA_TOP/TA_BASELINE/TA_BOTTOM) relates to the
// text; with TA_UPDATECP the current position is the reference point and moves to the text's
// end. In OPAQUE background mode the characters' cells are filled with the background colour.
// With `dx` (count entries, logical units) each character starts at the sum of the entries
// before it; without it, at the sum of the advances before it. With ETO_PDY `dx` holds
// 2 x count entries, each character's advance and then how far the next one is raised above
// the baseline. ETO_CLIPPED clips to `rect`, ETO_OPAQUE fills `rect` with the background
// colour first.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT count,
                 const int* dx);
BOOL TextOutW(HDC dc, int x, int y, const WCHAR* text, int count);

// Writes text (count UTF-16 units, or up to the first null when count is -1) in a rectangle:
// DT_LEFT/DT_CENTER/DT_RIGHT, and with DT_SINGLELINE DT_TOP/DT_VCENTER/DT_BOTTOM (centred on
// the font's cell height); without DT_SINGLELINE each line (ended by CR, LF or CR LF) goes one
// cell height below the last. Clipped to the rectangle unless DT_NOCLIP. An ampersand is a
// prefix unless DT_NOPREFIX: "&&" draws one ampersand, "&x" draws x underlined. Returns the
// height of the text, or with DT_VCENTER/DT_BOTTOM the offset from the rectangle's top to the
// bottom of the text; 0 on failure. The DC's text alignment is not used.
int DrawTextW(HDC dc, const WCHAR* text, int count, RECT* rect, UINT format);

#pragma GCC visibility pop
