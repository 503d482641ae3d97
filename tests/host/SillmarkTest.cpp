// SPDX-License-Identifier: MIT
// Sillmark in a real X server: it starts with its main window, its display button docks a
// blank page into the right-hand panel, the wheel scrolls the page, the preview's close
// button hides it and the exit button ends the program. Seen through screenshots.
#include "XSession.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using xtest::Eventually;
using xtest::Shell;

constexpr QRgb Rgb(int r, int g, int b)
{
    return QRgb((r << 16) | (g << 8) | b);
}

class SillmarkOnX : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(x_.Display().empty()) << "Xvfb did not start"; }

    void StartSillmark()
    {
        sillmark_ = x_.Start({std::string(QVPREV_BINARY_DIR) + "/src/host/Sillmark"}, {"QVPREV_PRINTERS="},
                             "sillmark");
        // A sanitized build on a loaded machine may take long to start.
        ASSERT_TRUE(x_.FindWindow("^Form1$", left_, top_))
            << "no main window; Sillmark's output:\n"
            << Shell("cat " + (x_.Shots() / "sillmark.log").string());
    }

    std::string X(const std::string& command) { return x_.X(command); }
    QImage Screen(const std::string& name) { return x_.Screen(name); }
    // The colour at a point of the main window's client area.
    QRgb At(const QImage& screen, int x, int y) { return screen.pixel(left_ + x, top_ + y) & 0xFFFFFF; }
    bool IsAt(const std::string& name, int x, int y, QRgb colour)
    {
        return At(Screen(name), x, y) == (colour & 0xFFFFFF);
    }
    void ClickAt(int x, int y, int button = 1) { x_.Click(left_ + x, top_ + y, button); }

    xtest::XSession x_{1280, 1024, fs::path(QVPREV_BINARY_DIR) / "tests" / "host-screens"};
    std::unique_ptr<xtest::Child> sillmark_;
    int left_ = 0, top_ = 0;
};

// Where things are in the main window's client area (730 x 467): the button panel is 153
// wide; the docked preview fills the rest, its tool bar 54 high (buttons from x = 5 in it).
constexpr int kPreviewLeft = 153;
constexpr int kToolBar = 54;
constexpr QRgb kButtonPanel = Rgb(230, 230, 204);
constexpr QRgb kPaper = Rgb(210, 255, 255);
// The tool bar's visible buttons from the stored options: print, first, prior, next, last,
// zoom out, zoom in, whole page, page width, close.
constexpr int kButtonLefts[10] = {5, 86, 139, 192, 245, 298, 351, 404, 457, 510};
constexpr int kButtonWidths[10] = {80, 52, 52, 52, 52, 52, 52, 52, 52, 52};

int ButtonCentre(int i)
{
    return kPreviewLeft + kButtonLefts[i] + kButtonWidths[i] / 2;
}

// Whether a tool-bar glyph is drawn around (x, y): some pixel coloured or darker than the
// button's face (a disabled glyph is drawn in middle greys).
bool GlyphAround(const QImage& screen, int x, int y)
{
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx) {
            const QColor c(screen.pixel(x + dx, y + dy));
            if (c.saturation() > 80 || c.value() < 190)
                return true;
        }
    return false;
}

} // namespace

TEST_F(SillmarkOnX, DocksTheBlankPageScrollsItHidesItAndEnds)
{
    StartSillmark();
    // The window manager's title: the caption alone.
    const std::string main = X("xdotool search --name '^Form1$'");
    const std::string title = "xdotool getwindowname " + main.substr(0, main.find('\n'));
    EXPECT_TRUE(Eventually([&] { return X(title) == "Form1\n"; })) << X(title);
    ASSERT_TRUE(Eventually([&] { return IsAt("started", 10, 200, kButtonPanel); }));
    const QImage started = Screen("started");
    EXPECT_NE(At(started, 400, 250), kPaper) << "nothing is docked before the display button";

    // The display button (表　示 at 25, 17, 90 x 25).
    ClickAt(25 + 45, 17 + 12);
    ASSERT_TRUE(Eventually([&] { return IsAt("docked", 440, 250, kPaper); })) << "no page in the panel";
    const QImage docked = Screen("docked");
    // The whole page fits the display area 577 x 413 (no status bar below it): A4 is 383
    // pixels high from 15 pixels below the tool bar.
    EXPECT_EQ(At(docked, 440, kToolBar + 15 + 3), kPaper);
    EXPECT_EQ(At(docked, 440, kToolBar + 15 + 383 - 3), kPaper);
    EXPECT_NE(At(docked, 440, kToolBar + 15 + 383 + 4), kPaper);
    // Ten buttons, and none after the tenth.
    const int glyphY = top_ + kToolBar / 2 - 10;
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(GlyphAround(docked, left_ + ButtonCentre(i), glyphY)) << "button " << i;
    // An eleventh button would begin at 563 in the bar; the window ends at 577.
    bool eleventh = false;
    for (int x = kPreviewLeft + 565; x < 730; ++x)
        for (int dy = -8; dy <= 8; ++dy)
            eleventh = eleventh || QColor(docked.pixel(left_ + x, glyphY + dy)).value() < 190;
    EXPECT_FALSE(eleventh);

    // Page width (the ninth button): the page is taller than the area and scrolls.
    ClickAt(ButtonCentre(8), kToolBar / 2);
    ASSERT_TRUE(Eventually([&] { return IsAt("page-width", kPreviewLeft + 20, kToolBar + 20, kPaper); }));
    EXPECT_NE(At(Screen("page-width"), kPreviewLeft + 20, kToolBar + 5), kPaper);
    // A wheel turn toward the user over the page moves it up by 24 pixels.
    ClickAt(440, 250, 5);
    ASSERT_TRUE(Eventually([&] { return IsAt("scrolled", kPreviewLeft + 20, kToolBar + 5, kPaper); }))
        << "the wheel did not scroll the page";

    // The preview's close button (the tenth) hides it: the panel is empty again.
    ClickAt(ButtonCentre(9), kToolBar / 2);
    ASSERT_TRUE(Eventually([&] { return !IsAt("closed", 440, 250, kPaper); }));

    // The exit button (終　了 at 25, 44, 90 x 25) ends the program.
    ClickAt(25 + 45, 44 + 12);
    ASSERT_TRUE(sillmark_->WaitExit(10000));
    EXPECT_TRUE(WIFEXITED(sillmark_->Status()) && WEXITSTATUS(sillmark_->Status()) == 0)
        << "wait status " << sillmark_->Status();
}

TEST_F(SillmarkOnX, EveryButtonOfTheDockedPreviewAndItsPopupMenu)
{
    const fs::path pdfs = x_.Shots() / "sillmark-pdf";
    fs::remove_all(pdfs);
    sillmark_ = x_.Start({std::string(QVPREV_BINARY_DIR) + "/src/host/Sillmark"},
                         {"QVPREV_PRINTERS=", "QVPREV_PDF_DIR=" + pdfs.string()}, "sillmark-buttons");
    ASSERT_TRUE(x_.FindWindow("^Form1$", left_, top_))
        << Shell("cat " + (x_.Shots() / "sillmark-buttons.log").string());
    ClickAt(25 + 45, 17 + 12);
    // The display area of the docked preview (577 x 413), in screen coordinates.
    const QRect area(left_ + kPreviewLeft, top_ + kToolBar, 577, 413);
    QRect whole;
    ASSERT_TRUE(Eventually(
        [&] { return (whole = xtest::ColourBox(Screen("b-docked"), area, kPaper)).height() > 300; }));
    auto page = [&](const std::string& name) { return xtest::ColourBox(Screen(name), area, kPaper); };

    // One page: the four page buttons change nothing.
    for (int i = 1; i <= 4; ++i)
        ClickAt(ButtonCentre(i), kToolBar / 2);
    EXPECT_EQ(page("b-navigation"), whole);

    // Zoom out and in: the page shrinks and grows from its corner.
    ClickAt(ButtonCentre(5), kToolBar / 2);
    ASSERT_TRUE(Eventually([&] { return page("b-zoom-out").width() < whole.width(); }));
    EXPECT_EQ(page("b-zoom-out").topLeft(), whole.topLeft());
    const int smaller = page("b-zoom-out").width();
    ClickAt(ButtonCentre(6), kToolBar / 2);
    ASSERT_TRUE(Eventually([&] { return page("b-zoom-in").width() > smaller; }));
    ClickAt(ButtonCentre(6), kToolBar / 2);
    ASSERT_TRUE(Eventually([&] { return page("b-zoom-in-2").width() > whole.width(); }));

    // Whole page, then page width, then whole again.
    ClickAt(ButtonCentre(7), kToolBar / 2);
    ASSERT_TRUE(Eventually([&] { return page("b-whole") == whole; }));
    ClickAt(ButtonCentre(8), kToolBar / 2);
    ASSERT_TRUE(Eventually([&] { return page("b-width").width() > whole.width() * 3 / 2; }));
    ClickAt(ButtonCentre(7), kToolBar / 2);
    ASSERT_TRUE(Eventually([&] { return page("b-whole-again") == whole; }));

    // A drag moves the page with the pointer.
    const QPoint p = whole.center();
    X("xdotool mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()) + " mousedown 1 mousemove " +
      std::to_string(p.x() - 10) + " " + std::to_string(p.y() + 5) + " sleep 0.2 mousemove " +
      std::to_string(p.x() - 20) + " " + std::to_string(p.y() + 10) + " sleep 0.2 mouseup 1");
    ASSERT_TRUE(Eventually([&] { return page("b-dragged").topLeft() == whole.topLeft() + QPoint(-20, 10); }));
    ClickAt(ButtonCentre(7), kToolBar / 2);
    ASSERT_TRUE(Eventually([&] { return page("b-whole-3") == whole; }));

    // Docked too, a click on the page gives it the keyboard: + zooms in, - out again.
    x_.Click(p.x(), p.y());
    X("xdotool key plus");
    ASSERT_TRUE(Eventually([&] { return page("b-key-plus").width() > whole.width(); }))
        << "no key reached the page";
    X("xdotool key minus");
    ASSERT_TRUE(Eventually([&] { return page("b-key-minus").width() < whole.width() + 2; }));
    ClickAt(ButtonCentre(7), kToolBar / 2);
    ASSERT_TRUE(Eventually([&] { return page("b-whole-4") == whole; }));

    // The pop-up menu at the pointer; its first item copies the blank page whole.
    const QRect menuArea(p.x(), p.y(), 160, 90);
    x_.Click(p.x(), p.y(), 3);
    ASSERT_TRUE(Eventually([&] { return xtest::AnyDark(Screen("b-menu"), menuArea); }))
        << "no menu at the pointer";
    x_.Click(p.x() + 50, p.y() + 10);
    std::string formats;
    ASSERT_TRUE(xtest::PasteImage(x_, x_.Shots() / "b-page.png", formats)) << formats;
    const QImage copy = QImage(QString::fromStdString((x_.Shots() / "b-page.png").string()));
    EXPECT_NEAR(double(copy.height()) / copy.width(), 297.0 / 210.0, 0.01);
    for (const QPoint q : {QPoint(1, 1), QPoint(copy.width() - 2, copy.height() - 2), copy.rect().center()})
        EXPECT_EQ(copy.pixel(q) & 0xFFFFFF, kPaper) << q.x() << ", " << q.y();

    // The second item copies the active window, the host's: the whole main window.
    x_.Click(p.x(), p.y(), 3);
    ASSERT_TRUE(Eventually([&] { return xtest::AnyDark(Screen("b-menu-2"), menuArea); }));
    x_.Click(p.x() + 50, p.y() + 31);
    ASSERT_TRUE(Eventually([&] {
        std::string f;
        return xtest::PasteImage(x_, x_.Shots() / "b-screen.png", f) &&
               QImage(QString::fromStdString((x_.Shots() / "b-screen.png").string())).size() ==
                   QSize(730, 467);
    }));
    const QImage screen = QImage(QString::fromStdString((x_.Shots() / "b-screen.png").string()));
    EXPECT_EQ(screen.pixel(10, 200) & 0xFFFFFF, kButtonPanel);

    // Print: Return takes the dialog's defaults and prints on the PDF printer.
    ClickAt(ButtonCentre(0), kToolBar / 2);
    int dl = 0, dt = 0;
    ASSERT_TRUE(x_.FindWindow("^印刷$", dl, dt, 20000)) << "no print dialog";
    X("xdotool key Return");
    EXPECT_TRUE(Eventually([&] { return fs::exists(pdfs) && !fs::is_empty(pdfs); }, 20000))
        << "nothing printed";

    // The third item prints a picture of the main window across the page: its sand-coloured
    // button panel is on the second PDF.
    auto jobs = [&] {
        std::vector<fs::path> found;
        if (fs::exists(pdfs))
            for (const auto& e : fs::directory_iterator(pdfs))
                found.push_back(e.path());
        return found;
    };
    ASSERT_TRUE(Eventually([&] { return jobs().size() == 1; }));
    const fs::path printed = jobs()[0];
    x_.Click(p.x(), p.y(), 3);
    ASSERT_TRUE(Eventually([&] { return xtest::AnyDark(Screen("b-menu-3"), menuArea); }));
    x_.Click(p.x() + 50, p.y() + 52);
    ASSERT_TRUE(x_.FindWindow("^印刷$", dl, dt, 20000)) << "no print dialog for the hard copy";
    X("xdotool key Return");
    ASSERT_TRUE(Eventually([&] { return jobs().size() == 2; }, 20000)) << "no hard copy printed";
    fs::path hardCopy;
    for (const fs::path& j : jobs())
        if (j != printed)
            hardCopy = j;
    QImage sheet;
    ASSERT_TRUE(
        Eventually([&] { return !(sheet = qvtest::RenderPdfPage(hardCopy.string(), 1, 50)).isNull(); }));
    // At 50 dpi an A4 sheet is about 413 pixels wide; the capture starts a tenth in.
    const QRgb panel = sheet.pixel(sheet.width() / 10 + 10, sheet.width() / 20 + 60);
    EXPECT_NEAR(qGray(panel), qGray(kButtonPanel), 12);
    EXPECT_EQ(qGray(sheet.pixel(5, sheet.height() / 2)), 255);

    // Close hides the preview.
    ClickAt(ButtonCentre(9), kToolBar / 2);
    ASSERT_TRUE(Eventually([&] { return !IsAt("b-closed", 440, 250, kPaper); }));
}
