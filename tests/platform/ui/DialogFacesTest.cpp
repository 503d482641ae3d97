// SPDX-License-Identifier: MIT
// The desktop's dialog faces as widgets (on Qt's offscreen platform): what they show.
#include "platform/spool/DevMode.h"
#include "platform/ui/DesktopDialogs_p.h"
#include "platform/ui/UiRuntime_p.h"

#include "support/VirtualPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QStandardItemModel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs `look` on the face once it is open, then cancels it.
void LookAtFace(const std::function<void(QWidget&)>& look, const std::function<bool()>& open)
{
    platform::EnsureUi();
    bool looked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            look(*dialog);
            looked = true;
            dialog->reject();
        }
    });
    poll.start(10);
    EXPECT_FALSE(open()) << "cancelled";
    EXPECT_TRUE(looked);
}

// Every label with a mnemonic has a buddy to focus, so that its "&X" shows as an underlined
// letter; a label without one would show the ampersand itself.
void ExpectMnemonicsUnderlined(QWidget& dialog, const std::vector<std::string>& expected)
{
    std::vector<std::string> seen;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().contains(u'&'))
            continue;
        seen.push_back(label->text().toStdString());
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString() << " shows its ampersand";
    }
    for (const std::string& text : expected)
        EXPECT_NE(std::find(seen.begin(), seen.end(), text), seen.end()) << text;
}

TEST(DialogFaces, MnemonicsShowAsUnderlinedLetters)
{
    qvtest::ScopedVirtualPrinters printers(qvtest::kOfficeLaserJson);
    LookAtFace(
        [](QWidget& d) {
            ExpectMnemonicsUnderlined(d, {"プリンタ名(&N):", "部数(&C):"});
        },
        [] {
            TPrintDialogRequest r;
            r.PrinterIndex = 0;
            return platform::ShowPrintDialogFace(r);
        });
    LookAtFace(
        [](QWidget& d) {
            ExpectMnemonicsUnderlined(d, {"プリンタ名(&N):", "サイズ(&Z):", "給紙方法(&S):"});
        },
        [] {
            TPrinterSetupRequest r;
            r.PrinterIndex = 0;
            return platform::ShowPrinterSetupFace(r);
        });
    LookAtFace(
        [](QWidget& d) {
            ExpectMnemonicsUnderlined(d, {"用紙サイズ(&Z):", "部数(&C):"});
        },
        [] {
            TDriverSettingsRequest r{u"Office Laser", std::vector<BYTE>(sizeof(DEVMODEW), 0)};
            return platform::ShowDriverSettingsFace(r);
        });
}

// A printer without bins has no bin to choose: the list is disabled, and enabled again for a
// printer that has some.
TEST(DialogFaces, TheSetupDialogDisablesAnEmptyBinList)
{
    qvtest::ScopedVirtualPrinters printers(R"({"printers": [
  {"name": "No Bins", "default": true, "xResolution": 600,
   "papers": [{"number": 9, "name": "A4", "width": 4960, "height": 7016}]},
  {"name": "Two Bins", "xResolution": 600,
   "papers": [{"number": 9, "name": "A4", "width": 4960, "height": 7016}],
   "bins": [{"number": 7, "name": "Auto"}, {"number": 4, "name": "Manual"}]}]})");
    LookAtFace(
        [](QWidget& d) {
            auto* combo = d.findChild<QComboBox*>(QStringLiteral("printers"));
            auto* bins = d.findChild<QComboBox*>(QStringLiteral("bins"));
            auto* papers = d.findChild<QComboBox*>(QStringLiteral("papers"));
            ASSERT_TRUE(combo && bins && papers);
            EXPECT_EQ(bins->count(), 0);
            EXPECT_FALSE(bins->isEnabled());
            EXPECT_TRUE(papers->isEnabled());
            combo->setCurrentIndex(1);
            EXPECT_EQ(bins->count(), 2);
            EXPECT_TRUE(bins->isEnabled());
        },
        [] {
            TPrinterSetupRequest r;
            r.PrinterIndex = 0;
            return platform::ShowPrinterSetupFace(r);
        });
}

// A hidden printer cannot become a printer-settings component's printer (name matching skips
// it), so the setup dialog does not offer it; the print dialog, whose printer serves one job,
// still does.
TEST(DialogFaces, TheSetupDialogOffersNoHiddenPrinter)
{
    qvtest::ScopedVirtualPrinters printers(R"({"printers": [
  {"name": "Office", "default": true, "xResolution": 600,
   "papers": [{"number": 9, "name": "A4", "width": 4960, "height": 7016}]},
  {"name": "Hidden", "hidden": true, "xResolution": 600,
   "papers": [{"number": 9, "name": "A4", "width": 4960, "height": 7016}]},
  {"name": "Back Office", "xResolution": 600,
   "papers": [{"number": 9, "name": "A4", "width": 4960, "height": 7016}]}]})");
    auto offered = [](QWidget& d, bool hidesHidden) {
        std::vector<std::string> names;
        auto* combo = d.findChild<QComboBox*>(QStringLiteral("printers"));
        EXPECT_NE(combo, nullptr);
        if (!combo)
            return names;
        auto* view = qobject_cast<QListView*>(combo->view());
        auto* model = qobject_cast<QStandardItemModel*>(combo->model());
        for (int i = 0; i < combo->count(); ++i) {
            const bool shown = !(view && view->isRowHidden(i));
            const bool enabled = !model || model->item(i)->isEnabled();
            EXPECT_EQ(shown, enabled) << i;
            if (shown && enabled)
                names.push_back(combo->itemText(i).toStdString());
        }
        // Stepping through the list with the keyboard passes over a hidden printer.
        combo->setCurrentIndex(0);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(combo, &down);
        EXPECT_EQ(combo->currentText().toStdString(), hidesHidden ? "Back Office" : "Hidden");
        return names;
    };
    std::vector<std::string> setup, print;
    LookAtFace([&](QWidget& d) { setup = offered(d, true); },
               [] {
                   TPrinterSetupRequest r;
                   r.PrinterIndex = 0;
                   return platform::ShowPrinterSetupFace(r);
               });
    EXPECT_EQ(setup, (std::vector<std::string>{"Office", "Back Office"}));
    LookAtFace([&](QWidget& d) { print = offered(d, false); },
               [] {
                   TPrintDialogRequest r;
                   r.PrinterIndex = 0;
                   return platform::ShowPrintDialogFace(r);
               });
    EXPECT_EQ(print.size(), 3u);
}

} // namespace
