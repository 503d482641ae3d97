// SPDX-License-Identifier: MIT
#include "support/PrinterSets.h"

namespace qvtest {

const char* const kOfficeLaserJson = R"({
  "printers": [
    {
      "name": "Office Laser",
      "default": true,
      "driver": "Office Laser Driver",
      "port": "LPT1:",
      "driverVersion": 1,
      "xResolution": 600,
      "yResolution": 600,
      "papers": [
        {"number": 9, "name": "A4", "width": 4960, "height": 7016,
         "printable": {"left": 120, "top": 90, "width": 4700, "height": 6800}},
        {"number": 11, "name": "A5", "width": 3496, "height": 4960,
         "printable": {"left": 100, "top": 100, "width": 3296, "height": 4760}}
      ],
      "defaultPaper": 9,
      "bins": [{"number": 7, "name": "Auto"}, {"number": 4, "name": "Manual"}],
      "defaultBin": 7,
      "privateSize": 358,
      "color": true,
      "duplex": true,
      "copies": 99,
      "collate": true,
      "forms": true,
      "output": "@OUT@"
    }
  ]
})";

const char* const kThreePrintersJson = R"({
  "printers": [
    {
      "name": "Draft Printer",
      "driver": "Draft Driver",
      "port": "USB001",
      "xResolution": 600,
      "yResolution": 1200,
      "papers": [
        {"number": 9, "name": "A4", "width": 4960, "height": 14032,
         "printable": {"left": 120, "top": 180, "width": 4700, "height": 13600}},
        {"number": 300, "name": "Continuous 10 x 11 inch paper for the tractor feed, sixty-four!!", "width": 6000, "height": 13200}
      ],
      "bins": [{"number": 8, "name": "Tractor feed, rear side"}, {"number": 2, "name": "Lower paper cassette bin"}]
    },
    {
      "name": "Hidden Fax",
      "hidden": true,
      "default": true,
      "server": "faxserver",
      "xResolution": 200,
      "papers": [{"number": 1, "name": "Letter", "width": 1700, "height": 2200}]
    },
    {
      "name": "Label Writer",
      "xResolution": 300,
      "fields": ["orientation", "paperSize"],
      "papers": [
        {"number": 256, "name": "Label 62 mm continuous roll for shipping and addressing of the parcels", "width": 732, "height": 1181}
      ]
    }
  ]
})";

std::string OfficePrinters(int laserPrivateSize)
{
    return R"({"printers": [
  {"name": "Laser 600", "default": true, "driver": "Laser Driver", "port": "LPT1:", "driverVersion": 65535,
   "xResolution": 600, "yResolution": 1200,
   "papers": [
     {"number": 9, "name": "A4", "width": 4960, "height": 14032,
      "printable": {"left": 120, "top": 180, "width": 4700, "height": 13600}},
     {"number": 11, "name": "A5", "width": 3496, "height": 9921,
      "printable": {"left": 100, "top": 200, "width": 3296, "height": 9521}},
     {"number": 260, "name": "Fanfold 15 x 11 in, tractor feed, perforated on both edges, 1ply",
      "width": 9000, "height": 13200},
     {"number": 40000, "name": "Banner", "width": 4960, "height": 60000}],
   "defaultPaper": 9,
   "bins": [{"number": 7, "name": "Auto"}, {"number": 4, "name": "Manual"},
            {"number": 260, "name": "Tractor feeder, rear, 24"}],
   "defaultBin": 7,
   "privateSize": )" +
           std::to_string(laserPrivateSize) + R"(,
   "color": true, "duplex": true, "collate": true, "copies": 99},
  {"name": "Fax Hidden", "hidden": true, "xResolution": 200,
   "papers": [{"number": 9, "name": "A4", "width": 1654, "height": 2339}]},
  {"name": "PDF", "xResolution": 300, "copies": 9,
   "papers": [{"number": 9, "name": "A4", "width": 2480, "height": 3508}]},
  {"name": "PDF Writer", "xResolution": 300, "copies": 9,
   "papers": [{"number": 1, "name": "Letter", "width": 2550, "height": 3300}]},
  {"name": "mono basic", "xResolution": 360, "fields": ["orientation", "paperSize", "copies"],
   "papers": [{"number": 9, "name": "A4", "width": 2976, "height": 4209},
              {"number": 11, "name": "A5", "width": 2098, "height": 2976}],
   "bins": [{"number": 7, "name": "Auto"}], "copies": 5},
  {"name": "Archive Plotter", "xResolution": 300, "fields": ["copies"],
   "papers": [{"number": 8, "name": "A3", "width": 3508, "height": 4961}]}
]})";
}

std::string ProofPrinters()
{
    return R"({"printers": [
  {"name": "Proof 600", "default": true, "xResolution": 600, "yResolution": 600,
   "papers": [
     {"number": 9, "name": "A4", "width": 4960, "height": 7016,
      "printable": {"left": 120, "top": 90, "width": 4700, "height": 6800}},
     {"number": 1, "name": "Strip", "width": 4960, "height": 7016,
      "printable": {"left": 1, "top": 1, "width": 4958, "height": 7014}}],
   "defaultPaper": 9,
   "bins": [{"number": 7, "name": "Auto"}, {"number": 8, "name": "ﾄﾗｸﾀ ﾌｨｰﾀﾞ"}],
   "defaultBin": 7, "output": "@OUT@"},
  {"name": "Wide 720", "xResolution": 720,
   "papers": [{"number": 9, "name": "A4", "width": 5952, "height": 8418}]}
]})";
}

std::string EpsonPrinter()
{
    return R"({"printers": [
  {"name": "EPSON PM-3300C", "default": true, "xResolution": 720,
   "papers": [
     {"number": 9, "name": "A4 210 x 297 mm", "width": 5952, "height": 8418,
      "printable": {"left": 85, "top": 85, "width": 5783, "height": 7938}},
     {"number": 11, "name": "A5 148 x 210 mm", "width": 4195, "height": 5953},
     {"number": 12, "name": "B4 257 x 364 mm", "width": 7285, "height": 10318}],
   "defaultPaper": 9,
   "bins": [{"number": 7, "name": "ｵｰﾄｼｰﾄﾌｨｰﾀﾞ"}, {"number": 4, "name": "Manual"}],
   "defaultBin": 7,
   "privateSize": 358, "color": true}
]})";
}

std::string NoPrinters()
{
    return R"({"printers": []})";
}

} // namespace qvtest
