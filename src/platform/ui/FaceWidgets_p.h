// Pieces the dialog faces share: a printer's papers and bins as the driver names them, and
// the driver's settings dialog for a record.
#pragma once

#include "platform/rtl/System.h"

#include <vector>

class QComboBox;
class QDialog;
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
// OK and Cancel buttons at the bottom of a dialog's layout.
void AddOkCancel(QDialog& dialog);

} // namespace platform
