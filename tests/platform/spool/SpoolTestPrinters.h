// Printer files for the spooler's tests.
#pragma once

namespace spooltest {

// Three printers in this order: "Draft Printer" (visible, not the default), "Hidden Fax"
// (hidden, the default), "Label Writer" (supports only orientation and paper, no forms, no
// bins; its paper name fills 70 characters, its private part is 0 bytes).
inline const char* const kThreePrintersJson = R"({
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

} // namespace spooltest
