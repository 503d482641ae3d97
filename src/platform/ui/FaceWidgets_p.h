// SPDX-License-Identifier: MIT
// Pieces the dialog faces share: a printer's papers and bins as the driver names them, and
// the driver's settings dialog for a record.
#pragma once

#include "platform/rtl/System.h"

#include <vector>

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QString;
class QWidget;

namespace platform {

// Fills the combo box with the printer's papers (or bins) and selects `current`; each item
// carries its number.
void FillPapers(QComboBox& box, const String& printer, SmallInt current);
void FillBins(QComboBox& box, const String& printer, SmallInt current);
// The number of the selected item.
SmallInt SelectedNumber(const QComboBox& box);
// Runs the driver's settings dialog on `record` (DocumentPropertiesW with DM_IN_PROMPT);
// true when the user accepted it and the record changed.
bool EditWithDriver(QWidget* owner, const String& printer, std::vector<BYTE>& record);
// A label for `buddy` (same parent) whose "&X" is the mnemonic that focuses it.
QLabel* LabelFor(const QString& text, QWidget* buddy);
// OK and Cancel buttons ("ok", "cancel") at the bottom of a dialog's layout.
void AddOkCancel(QDialog& dialog);

// The printer group at the top of a print or setup dialog: the printers by name ("printers")
// with `current` selected, behind an optional label, and a button for the driver's
// properties ("properties").
struct PrinterChooser {
    QComboBox* names;
    QPushButton* properties;
};
PrinterChooser AddPrinterChooser(QDialog& dialog, const std::vector<String>& printers, Integer current,
                                 const QString& label, const QString& propertiesCaption);

} // namespace platform
