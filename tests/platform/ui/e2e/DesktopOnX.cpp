// SPDX-License-Identifier: MIT
// The program of the end-to-end test under a window manager: forms as a desktop shows them.
//
//   ui_desktop_on_x WINDOWS   shows, under the application title "Forms probe", a form the
//                             platform places itself (poDefault) and one whose OnCanResize
//                             refuses every size; once both are on the screen it writes their
//                             window ids and captions to WINDOWS and runs until it is stopped.
#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget_p.h"

#include <QElapsedTimer>
#include <QSaveFile>
#include <QWidget>
#include <QWindow>

#include <string>

namespace {

bool Exposed(const TCustomForm& form)
{
    const QWidget* w = platform::ControlAccess::Widget(form);
    return w->windowHandle() && w->windowHandle()->isExposed();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    Application->Initialize();
    Application->SetTitle(u"Forms probe");

    TForm* placed = nullptr;
    Application->CreateForm(placed);
    placed->SetPosition(poDefault);
    placed->SetBounds(0, 0, 420, 260);
    placed->SetCaption(u"既定の位置");
    placed->Show();

    TForm* fixed = nullptr;
    Application->CreateForm(fixed);
    fixed->SetBounds(500, 120, 360, 240);
    fixed->OnCanResize = [](TObject*, Integer&, Integer&, bool& resize) { resize = false; };
    fixed->SetCaption(u"大きさ固定");
    fixed->Show();

    QElapsedTimer timer;
    timer.start();
    while (!(Exposed(*placed) && Exposed(*fixed)) && timer.elapsed() < 10000)
        Application->ProcessMessages();
    for (int i = 0; i < 20; ++i)
        Application->ProcessMessages();

    std::string out;
    for (const TForm* form : {placed, fixed}) {
        out += std::to_string(platform::ControlAccess::Widget(*form)->winId()) + ' ';
        out += QString::fromStdU16String(form->Caption()).toStdString() + '\n';
    }
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::fromStdString(out));
    file.commit();
    Application->Run();
    return 0;
}
