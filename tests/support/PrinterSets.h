// SPDX-License-Identifier: MIT
// The virtual-printer files the tests install (docs/virtual-printers.md), one set each.
#pragma once

#include "platform/rtl/System.h"

#include <string>

namespace qvtest {

// One printer, "Office Laser" (the default): 600 dpi; papers 9 "A4" 4960 x 7016 pixels with
// its printable area at (120, 90), 4700 x 6800; 11 "A5" 3496 x 4960 at (100, 100), 3296 x 4760;
// bins 7 "Auto" and 4 "Manual"; a 358-byte private part; colour, duplex, 99 copies, collation,
// a forms database; jobs into @OUT@.
extern const char* const kOfficeLaserJson;

// Three printers in this order: "Draft Printer" (visible, not the default), "Hidden Fax"
// (hidden, the default), "Label Writer" (supports only orientation and paper, no forms, no
// bins; its paper name fills 70 characters, its private part is 0 bytes).
extern const char* const kThreePrintersJson;

// The office used by most tests, in the spooler's order:
//   0 "Laser 600" (default): 600 x 1200 dpi, A4 (9), A5 (11), a paper with a 64-character
//     name (260) and Banner (40000, which reads back negative); driver version 65535; bins
//     Auto (7), Manual (4) and one with a 24-character name (260); colour, duplex,
//     collation, 99 copies; a 64-byte private part.
//   1 "Fax Hidden": hidden.
//   2 "PDF", 3 "PDF Writer": names contained in one another; records of the same size, 9
//     copies.
//   4 "mono basic": spelt in lower case; supports orientation, paper and copies only.
//   5 "Archive Plotter": supports copies only (no paper member).
// `laserPrivateSize` changes the size of Laser 600's private part (a reinstalled driver).
std::string OfficePrinters(int laserPrivateSize = 64);

// Constants of the office printers.
inline const String kLongPaperName = u"Fanfold 15 x 11 in, tractor feed, perforated on both edges, 1ply";
inline const String kLongBinName = u"Tractor feeder, rear, 24";

// "Proof 600" (default): 600 dpi both ways.
//   paper 9 "A4": 4960 x 7016 pixels, printable from (120, 90), 4700 x 6800;
//   paper 1 "Strip": 4960 x 7016, printable from (1, 1), 4958 x 7014 (one-pixel strips);
//   bins 7 "Auto" and 8 "ﾄﾗｸﾀ ﾌｨｰﾀﾞ" (tractor feeder, in half-width katakana);
//   jobs into the output folder.
// "Wide 720": 720 dpi, paper 9 "A4" 5952 x 8418 pixels without unprintable strips.
std::string ProofPrinters();

// The printer the host's form was designed on and of the stored-stream example:
// "EPSON PM-3300C" at 720 dpi; papers 9 "A4 210 x 297 mm" of 5952 x 8418 pixels printable
// from (85, 85), 5783 x 7938 (the default), 11 "A5 148 x 210 mm" and 12 "B4 257 x 364 mm";
// bins 7 "ｵｰﾄｼｰﾄﾌｨｰﾀﾞ" (the default) and 4 "Manual"; a 578-byte record (220 public, 358
// private); colour.
std::string EpsonPrinter();

// No printers at all.
std::string NoPrinters();

} // namespace qvtest
