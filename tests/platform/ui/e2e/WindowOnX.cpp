// SPDX-License-Identifier: MIT
// The program of the end-to-end test in a real X server.
//
//   ui_window_on_x show LAYOUT   shows a main form with a coloured panel holding a speed
//                                button, and a second form docked into the right-hand panel;
//                                once the window is on the screen it writes where things are
//                                (screen coordinates) to LAYOUT and runs until it is stopped.
//   ui_window_on_x check LAYOUT SCREENSHOT
//                                finds the panel's colour, the button's caption and the docked
//                                form's colour in the screenshot where LAYOUT says; exit 0 when
//                                all are there.
#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSaveFile>
#include <QWindow>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr TColor PanelColour = 13428454;  // red 230, green 230, blue 204
constexpr TColor DockedColour = 16777170; // red 210, green 255, blue 255

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

Box ScreenBox(const TControl& c, const TRect& r)
{
    const TPoint p = c.ClientToScreen(TPoint{r.Left, r.Top});
    return Box{p.X, p.Y, r.Width(), r.Height()};
}

int Show(const char* layoutPath)
{
    Application->Initialize();
    Application->SetTitle(u"Farrowin");
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetBounds(40, 30, 600, 360);
    main->SetCaption(u"e2e");
    main->Font()->SetName(u"ＭＳ Ｐゴシック");
    main->Font()->SetHeight(-16);

    auto* panel0 = new TPanel(main);
    panel0->SetParent(main);
    panel0->SetBounds(0, 0, 153, 360);
    panel0->SetAlign(alLeft);
    panel0->SetBevelInner(bvRaised);
    panel0->SetBevelOuter(bvLowered);
    panel0->SetColor(PanelColour);
    auto* button = new TSpeedButton(main);
    button->SetParent(panel0);
    button->SetBounds(25, 17, 100, 30);
    button->SetCaption(u"表　示");
    auto* panel1 = new TPanel(main);
    panel1->SetParent(main);
    panel1->SetAlign(alClient);
    panel1->SetBevelOuter(bvNone);

    // A form docked into the right-hand panel, as the host docks its preview.
    TForm* docked = nullptr;
    Application->CreateForm(docked);
    docked->SetBorderStyle(bsNone);
    docked->SetColor(DockedColour);
    docked->SetParent(panel1);
    docked->SetAlign(alClient);
    docked->Show();

    main->Show();
    QWidget* window = platform::ControlAccess::Widget(*main);
    QElapsedTimer timer;
    timer.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && timer.elapsed() < 10000)
        Application->ProcessMessages();
    window->repaint();
    for (int i = 0; i < 20; ++i)
        Application->ProcessMessages();

    const TSpeedButton::TLayoutResult layout = button->CalcLayout();
    const Box panel = ScreenBox(*panel0, Rect(0, 0, panel0->Width(), panel0->Height()));
    const Box text = ScreenBox(*button, layout.Text);
    const Box face = ScreenBox(*button, Rect(0, 0, button->Width(), button->Height()));
    const Box dock = ScreenBox(*docked, docked->ClientRect());
    std::ostringstream out;
    const COLORREF p = ColorToRGB(PanelColour), d = ColorToRGB(DockedColour), f = ColorToRGB(clBtnFace);
    out << "panel " << panel.x << ' ' << panel.y << ' ' << panel.w << ' ' << panel.h << ' '
        << int(GetRValue(p)) << ' ' << int(GetGValue(p)) << ' ' << int(GetBValue(p)) << '\n';
    out << "caption " << text.x << ' ' << text.y << ' ' << text.w << ' ' << text.h << '\n';
    out << "button " << face.x << ' ' << face.y << ' ' << face.w << ' ' << face.h << ' ' << int(GetRValue(f))
        << ' ' << int(GetGValue(f)) << ' ' << int(GetBValue(f)) << '\n';
    out << "docked " << dock.x << ' ' << dock.y << ' ' << dock.w << ' ' << dock.h << ' ' << int(GetRValue(d))
        << ' ' << int(GetGValue(d)) << ' ' << int(GetBValue(d)) << '\n';
    QSaveFile file(QString::fromLocal8Bit(layoutPath));
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::fromStdString(out.str()));
    file.commit();
    Application->Run();
    return 0;
}

struct Entry {
    Box box;
    QRgb colour = 0;
};

bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
}

bool Ink(QRgb c)
{
    return qRed(c) + qGreen(c) + qBlue(c) < 3 * 110;
}

int InkIn(const QImage& shot, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += Ink(shot.pixel(x, y));
    return n;
}

int Check(const char* layoutPath, const char* screenshot)
{
    std::map<std::string, Entry> layout;
    std::ifstream in(layoutPath);
    std::string name;
    while (in >> name) {
        Entry e;
        int r = 0, g = 0, b = 0;
        in >> e.box.x >> e.box.y >> e.box.w >> e.box.h;
        if (name != "caption")
            in >> r >> g >> b;
        e.colour = qRgb(r, g, b);
        layout[name] = e;
    }
    const QImage shot = QImage(QString::fromLocal8Bit(screenshot)).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull() || layout.size() != 4) {
        std::fprintf(stderr, "no screenshot or no layout\n");
        return 1;
    }
    int failures = 0;
    auto expect = [&](bool ok, const std::string& what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
        failures += !ok;
    };

    // The panel's colour inside its bevels, below the button.
    const Entry& panel = layout["panel"];
    const QRgb inside = shot.pixel(panel.box.x + panel.box.w / 2, panel.box.y + panel.box.h * 3 / 4);
    expect(Near(inside, panel.colour), "panel colour inside the panel");
    expect(!Near(shot.pixel(panel.box.x, panel.box.y), panel.colour), "a bevel at the panel's corner");

    // The caption's ink inside the caption's rectangle: two characters with the ideographic
    // space between them, and none elsewhere on the button face.
    const Entry& caption = layout["caption"];
    const Box& t = caption.box;
    const int left = InkIn(shot, t.x, t.y, t.x + t.w / 3, t.y + t.h);
    const int middle = InkIn(shot, t.x + t.w * 2 / 5, t.y, t.x + t.w * 3 / 5, t.y + t.h);
    const int right = InkIn(shot, t.x + t.w * 2 / 3, t.y, t.x + t.w, t.y + t.h);
    expect(left > 10, "ink of the first character");
    expect(right > 10, "ink of the second character");
    expect(middle == 0, "nothing in the ideographic space");
    const Entry& button = layout["button"];
    const Box& b = button.box;
    expect(InkIn(shot, b.x + 3, b.y + 3, t.x - 1, b.y + b.h - 3) == 0, "no ink left of the caption");
    expect(Near(shot.pixel(b.x + 4, b.y + b.h / 2), panel.colour), "a transparent button shows the panel");

    // The docked form fills the right-hand panel with its colour.
    const Entry& docked = layout["docked"];
    const Box& d = docked.box;
    expect(d.x == panel.box.x + panel.box.w && d.w == 600 - 153 && d.h == 360, "docked form fills the panel");
    expect(Near(shot.pixel(d.x + d.w / 2, d.y + d.h / 2), docked.colour), "docked form's colour");
    expect(Near(shot.pixel(d.x + 1, d.y + 1), docked.colour), "docked form from its corner");
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "show" && argc == 3)
        return Show(argv[2]);
    if (mode == "check" && argc == 4)
        return Check(argv[2], argv[3]);
    std::fprintf(stderr, "usage: %s show LAYOUT | check LAYOUT SCREENSHOT\n", argv[0]);
    return 2;
}
