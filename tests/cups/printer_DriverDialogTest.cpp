// SPDX-License-Identifier: MIT
// The driver's settings dialog of a CUPS queue, its face on Qt's offscreen platform: it offers
// the queue's own settings, and what the user chooses there reaches the job.
#include "CupsJobs.h"

#include "platform/gdi/Gdi.h"
#include "platform/spool/Printers.h"
#include "platform/ui/DesktopDialogs_p.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/UiRuntime_p.h"
#include "printer/qvSetPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Shows the desktop's driver face (which a desktop shows only with a visible screen) and lets
// `use` work it like a user before pressing OK.
class FaceAnswers : public TDialogHandler {
public:
    explicit FaceAnswers(std::function<void(QDialog&)> use)
        : use_(std::move(use)), previous_(SetDialogHandler(this))
    {
    }
    ~FaceAnswers() override { SetDialogHandler(previous_); }

    Integer MessageBox(const TMessageBoxRequest& r) override { return r.DefaultResult(); }
    Integer PopupMenu(const TPopupMenuRequest&) override { return -1; }
    bool PrintDialog(TPrintDialogRequest&) override { return false; }
    bool PrinterSetupDialog(TPrinterSetupRequest&) override { return false; }
    bool DriverSettings(TDriverSettingsRequest& request) override
    {
        platform::EnsureUi();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                poll.stop();
                use_(*dialog);
                dialog->accept();
            }
        });
        poll.start(10);
        return platform::ShowDriverSettingsFace(request);
    }

private:
    std::function<void(QDialog&)> use_;
    TDialogHandler* previous_;
};

void Choose(QDialog& dialog, const char* control, const QString& value)
{
    auto* box = dialog.findChild<QComboBox*>(QString::fromLatin1(control));
    ASSERT_NE(box, nullptr) << control;
    const int index = box->findData(value);
    ASSERT_GE(index, 0) << control << " offers no " << value.toStdString();
    box->setCurrentIndex(index);
}

TEST(CupsDriverDialog, OffersTheQueuesSettingsAndTheJobCarriesThem)
{
    TComponent owner(nullptr);
    auto* sp = new TqvSetPrinter(&owner);
    sp->SetPrinterName(u"qvprev-laser");
    QStringList offered;
    FaceAnswers face([&](QDialog& dialog) {
        for (QComboBox* box : dialog.findChildren<QComboBox*>())
            offered << box->objectName();
        auto* resolution = dialog.findChild<QComboBox*>(QStringLiteral("resolution"));
        ASSERT_NE(resolution, nullptr);
        ASSERT_EQ(resolution->count(), 2);
        resolution->setCurrentIndex(resolution->findText(QStringLiteral("300 dpi")));
        Choose(dialog, "print-scaling", QStringLiteral("fit"));
        Choose(dialog, "page-delivery", QStringLiteral("reverse-order"));
    });
    Integer closed = 0;
    sp->OnDialogClose = [&](TObject*, Integer id) { closed = id; };
    ASSERT_TRUE(sp->ShowDialog());
    EXPECT_EQ(closed, 1);
    for (const char* name :
         {"papers", "bins", "orientation", "color", "duplex", "resolution", "print-scaling", "page-delivery"})
        EXPECT_TRUE(offered.contains(QString::fromLatin1(name)))
            << name << " in " << offered.join(u' ').toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("job-sheets"))) << "a job's setting, not the document's";
    EXPECT_EQ(sp->XResolution(), 300);

    const std::string title = cupstest::UniqueTitle("driver dialog job");
    sp->CallSetting();
    Printer()->SetTitle(FromUtf8(title));
    Printer()->BeginDoc();
    Rectangle(Printer()->Handle(), 100, 100, 1000, 600);
    Printer()->EndDoc();
    std::string why;
    const auto job = cupstest::WaitForJob(cupstest::kLaserQueue, title, &why);
    ASSERT_TRUE(job) << why;
    EXPECT_EQ(job->attributes.at("print-scaling"), "fit");
    EXPECT_EQ(job->attributes.at("page-delivery"), "reverse-order");
    EXPECT_EQ(job->attributes.at("printer-resolution"), "300dpi");
}

} // namespace
