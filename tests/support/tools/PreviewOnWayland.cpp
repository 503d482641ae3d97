// SPDX-License-Identifier: MIT
// The preview window under a Wayland compositor (weston, headless), run by
// run-preview-on-weston.sh. A compositor takes no input from a test, so the program presses
// its own buttons and keys: mouse and key events sent to the window's widgets, which the
// toolkit handles as the ones the compositor delivers. Each step prints "ok: ..." or
// "FAILED: ..."; the exit status is 0 when all passed.
//
//   preview_on_wayland WORK PASTE_TOOL [no-seat]
//     WORK        the folder for screenshots (weston-screenshooter writes there)
//     PASTE_TOOL  a program that pastes the clipboard's image/png into a file, as another
//                 program on the desktop would
//     no-seat     the compositor has no seat (weston's headless backend): there is no
//                 clipboard to copy to, so the copies are not checked
#include "ThreePages.h"

#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SpeedButton.h"
#include "window/QVPREVFRM.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <string>

namespace {

int failures = 0;

void Expect(bool ok, const std::string& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    std::fflush(stdout);
    failures += !ok;
}

void Settle(int milliseconds = 200)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds)
        Application->ProcessMessages();
}

bool Eventually(const std::function<bool()>& done, int milliseconds = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < milliseconds)
        Application->ProcessMessages();
    return done();
}

// A click of the left button in the middle of a control, as the window system delivers one.
void Click(TControl& control)
{
    QWidget* w = platform::ControlAccess::Widget(control);
    const QPoint centre = w->rect().center();
    QWidget* target = w->childAt(centre) ? w->childAt(centre) : w;
    const QPointF local = target->mapFrom(w, centre);
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    Settle();
}

// A key pressed in a control (the one with the focus when the compositor gave the window the
// keyboard).
void Key(TControl& control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target =
        QApplication::focusWidget() ? QApplication::focusWidget() : platform::ControlAccess::Widget(control);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
    Settle();
}

// The compositor's own picture of the screen (weston-screenshooter, allowed by --debug).
QImage ScreenShot(const QString& work, const QString& name)
{
    QDir dir(work);
    for (const QString& old : dir.entryList({QStringLiteral("wayland-screenshot*.png")}))
        dir.remove(old);
    QProcess shooter;
    shooter.setWorkingDirectory(work);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    shooter.waitForFinished(10000);
    const QStringList shots = dir.entryList({QStringLiteral("wayland-screenshot*.png")});
    if (shots.isEmpty())
        return {};
    dir.rename(shots.front(), name + QStringLiteral(".png"));
    return QImage(dir.filePath(name + QStringLiteral(".png"))).convertToFormat(QImage::Format_RGB32);
}

// The paper's pixels (the compositor may round white to 254).
int WhitePixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) >= 250 && qGreen(p) >= 250 && qBlue(p) >= 250;
        }
    return n;
}

// Answers the next modal dialog: accept (OK) or reject (Cancel), and says whether one came.
void AnswerNextDialog(bool accept, bool& came)
{
    came = false;
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, accept, &came] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            came = true;
            poll->deleteLater();
            poll->stop();
            accept ? dialog->accept() : dialog->reject();
        }
    });
    poll->start(50);
}

// The copies to the clipboard: the page, the display and the screen.
void CheckCopies(TqvPrevForm& form, QWidget& window, const QString& work, const QString& paste)
{
    // The page copy: the clipboard offers the page as a picture, a metafile and a PDF, and
    // another program pastes the picture.
    QGuiApplication::clipboard()->clear();
    form.N1->Click();
    Settle(300);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    Expect(data && data->hasImage() && data->hasFormat(QStringLiteral("application/pdf")) &&
               data->hasFormat(QStringLiteral("image/emf")),
           "the page copy offers a picture, a metafile and a PDF");
    const QString pasted = work + QStringLiteral("/pasted.png");
    QProcess pasteTool;
    // The paste tool stands for another program: the Wayland client library it loads keeps
    // blocks until exit that are not the toolkit's, so a sanitizer build checks no leaks there.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
        environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                               QStringLiteral(":detect_leaks=0"));
    pasteTool.setProcessEnvironment(environment);
    pasteTool.start(paste, {pasted});
    const bool pastedOk = Eventually([&] { return pasteTool.state() == QProcess::NotRunning; }, 10000) &&
                          pasteTool.exitCode() == 0;
    Expect(pastedOk, "another program pastes the page (offered: " +
                         pasteTool.readAllStandardOutput().simplified().toStdString() + ")");
    const QImage page = QImage(pasted);
    Expect(!page.isNull() && std::abs(double(page.height()) / page.width() - 297.0 / 210.0) < 0.01,
           "the pasted picture has A4's proportions");

    // The display copy (Alt+Print Screen) and Print Screen: the compositor lets no program
    // read its screen, so both copy the toolkit's active window.
    QGuiApplication::clipboard()->clear();
    form.N2->Click();
    Settle(300);
    const QImage display = QGuiApplication::clipboard()->image();
    Expect(display.size() == window.size() * window.devicePixelRatio(), "the display copy is the window");
    QGuiApplication::clipboard()->clear();
    keybd_event(VK_SNAPSHOT, 0x79, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(VK_SNAPSHOT, 0x79, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
    Settle(300);
    const QImage screen = QGuiApplication::clipboard()->image();
    Expect(screen.size() == window.size() * window.devicePixelRatio(),
           "Print Screen copies the active window");
    Expect(WhitePixels(screen) > 200 * 300, "the copy shows the page");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        return 2;
    const QString work = QString::fromLocal8Bit(argv[1]);
    const QString paste = QString::fromLocal8Bit(argv[2]);
    const bool seat = argc == 3;
    Application->Initialize();
    TqvPrev prev(nullptr);
    prev.SetTitle(u"三頁の請求書");
    DrawThreePages(prev);
    prev.Show();
    auto* form = dynamic_cast<TqvPrevForm*>(prev.Form());
    if (!form) {
        Expect(false, "the engine shows its preview window");
        return 1;
    }
    QWidget* window = platform::ControlAccess::Widget(*form);
    Expect(QGuiApplication::platformName() == QStringLiteral("wayland"), "Qt's wayland platform");
    Expect(Eventually([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }),
           "the window is shown");
    Expect(window->windowTitle() == QStringLiteral("三頁の請求書"), "the window's title");
    Settle(500);

    // The compositor shows the page: white paper on the window's grey.
    QImage first;
    Expect(Eventually(
               [&] {
                   first = ScreenShot(work, QStringLiteral("page1"));
                   return WhitePixels(first) > 200 * 300;
               },
               10000),
           "the compositor shows the page");

    // The page buttons and keys.
    Click(*form->NextPageBtn);
    Expect(prev.PageNumber() == 2, "the next-page button");
    Click(*form->LastPageBtn);
    Expect(prev.PageNumber() == 3, "the last-page button");
    Click(*form->PriorPageBtn);
    Expect(prev.PageNumber() == 2, "the prior-page button");
    Click(*form->FirstPageBtn);
    Expect(prev.PageNumber() == 1, "the first-page button");
    Key(*form->ScrollBox1, Qt::Key_PageDown);
    Expect(prev.PageNumber() == 2, "Page Down");
    Key(*form->ScrollBox1, Qt::Key_PageUp);
    Expect(prev.PageNumber() == 1, "Page Up");

    // The zoom buttons.
    const Integer whole = form->Image1->Width();
    Click(*form->ZoomUpBtn);
    Expect(form->Image1->Width() > whole, "the zoom-in button");
    Click(*form->ZoomDownBtn);
    Expect(form->Image1->Width() < whole * 10 / 9 + 2, "the zoom-out button");
    Click(*form->PageWidthBtn);
    Expect(form->Image1->Width() > whole * 3 / 2, "the page-width button");
    Expect(
        Eventually(
            [&] { return WhitePixels(ScreenShot(work, QStringLiteral("page-width"))) > WhitePixels(first); },
            10000),
        "the compositor shows the wider page");
    Click(*form->PageWholeBtn);
    Expect(form->Image1->Width() == whole, "the whole-page button");

    if (seat)
        CheckCopies(*form, *window, work, paste);

    // Printing through the print dialog, and the printer-setup dialog.
    bool came = false;
    AnswerNextDialog(true, came);
    Click(*form->PrintBtn);
    Expect(came, "the print button opens the print dialog");
    const QString pdfDir = qEnvironmentVariable("QVPREV_PDF_DIR");
    Expect(Eventually([&] { return !QDir(pdfDir).entryList({QStringLiteral("*.pdf")}).isEmpty(); }),
           "printing writes the PDF");
    AnswerNextDialog(false, came);
    Click(*form->PrinterSetBtn);
    Expect(came || !form->PrinterSetBtn->Visible(), "the printer-setup button opens its dialog");

    // The close button closes the window, which the engine made and which frees itself.
    const QPointer<QWidget> shown(window);
    Click(*form->CloseBtn);
    Expect(Eventually([&] { return !shown || !shown->isVisible(); }), "the close button closes the window");
    return failures == 0 ? 0 : 1;
}
