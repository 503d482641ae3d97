// The desktop's dialog faces as widgets (on Qt's offscreen platform): what they show.
#include "platform/spool/DevMode.h"
#include "platform/ui/DesktopDialogs_p.h"
#include "platform/ui/UiRuntime_p.h"

#include "support/VirtualPrinters.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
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
    LookAtFace([](QWidget& d) { ExpectMnemonicsUnderlined(d, {"プリンタ名(&N):", "部数(&C):"}); },
               [] {
                   TPrintDialogRequest r;
                   r.PrinterIndex = 0;
                   return platform::ShowPrintDialogFace(r);
               });
    LookAtFace([](QWidget& d) { ExpectMnemonicsUnderlined(d, {"サイズ(&Z):", "給紙方法(&S):"}); },
               [] {
                   TPrinterSetupRequest r;
                   r.PrinterIndex = 0;
                   return platform::ShowPrinterSetupFace(r);
               });
    LookAtFace([](QWidget& d) { ExpectMnemonicsUnderlined(d, {"用紙サイズ(&Z):", "部数(&C):"}); },
               [] {
                   TDriverSettingsRequest r{u"Office Laser", std::vector<BYTE>(sizeof(DEVMODEW), 0)};
                   return platform::ShowDriverSettingsFace(r);
               });
}

} // namespace
