// SPDX-License-Identifier: MIT
// The preview window's commands in a real X server, driven by xdotool and seen through
// screenshots: the multi-page example (page buttons, zoom steps, drag, the pop-up menu, a
// page copy pasted by another program, keys, printing and closing), and the same document at
// 150 % and 200 % scaling, as sharp as at 100 %.
#include "XSession.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using xtest::AnyDark;
using xtest::Eventually;
using xtest::Shell;

// The tool bar with the engine's default buttons: print, first, prior, next, last, zoom out,
// zoom in, whole page, page width, close (left and width in the bar).
enum Button { kPrint, kFirst, kPrior, kNext, kLast, kZoomOut, kZoomIn, kWhole, kWidth, kClose };
constexpr int kButtonLefts[10] = {5, 86, 139, 192, 245, 298, 351, 404, 457, 510};
constexpr int kButtonWidths[10] = {80, 52, 52, 52, 52, 52, 52, 52, 52, 52};
constexpr int kToolBar = 54;

const fs::path kShots = fs::path(QVPREV_BINARY_DIR) / "tests" / "preview-screens";

bool IsColour(QRgb pixel, QRgb colour)
{
    return (pixel & 0xFFFFFF) == (colour & 0xFFFFFF);
}

QRect PaperBox(const QImage& screen, const QRect& area, QRgb paper)
{
    return xtest::ColourBox(screen, area, paper);
}

// A coloured (enabled) glyph around (x, y): a disabled one is drawn in greys.
bool ColouredGlyphAround(const QImage& screen, int x, int y)
{
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx)
            if (QColor(screen.pixel(x + dx, y + dy)).saturation() > 80)
                return true;
    return false;
}

// How wide text edges are: the mean length of the runs of pixels between ink and paper
// (grey 40 .. 215) along the rows of `area`. A page drawn at the screen's own resolution has
// runs of one or two pixels; one drawn at a lower resolution and scaled up, longer ones.
double EdgeWidth(const QImage& image, const QRect& area)
{
    long runs = 0, pixels = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = 0;
        for (int x = area.left(); x <= area.right() + 1; ++x) {
            const int g = x <= area.right() ? qGray(image.pixel(x, y)) : 255;
            if (g > 40 && g < 215) {
                ++run;
            } else if (run) {
                ++runs;
                pixels += run;
                run = 0;
            }
        }
    }
    return runs ? double(pixels) / double(runs) : 0;
}

// The heading and item lines of a page of the example: the top third of its left half.
QRect TextArea(const QRect& page)
{
    return QRect(page.left() + page.width() / 10, page.top() + page.height() / 20, page.width() / 2,
                 page.height() / 4);
}

class PreviewOnX : public ::testing::Test {
protected:
    void StartExample(xtest::XSession& x, const std::string& name, const std::vector<std::string>& env)
    {
        ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
        std::vector<std::string> all{"QVPREV_PRINTERS=", "QVPREV_PDF_DIR=" + (kShots / "pdf").string()};
        all.insert(all.end(), env.begin(), env.end());
        app_ = x.Start({QVPREV_THREE_PAGES}, all, name);
        ASSERT_TRUE(x.FindWindow("三頁の請求書", left_, top_))
            << "no preview window:\n"
            << Shell("cat " + (x.Shots() / (name + ".log")).string());
    }

    void Press(xtest::XSession& x, Button b)
    {
        x.Click(left_ + kButtonLefts[b] + kButtonWidths[b] / 2, top_ + kToolBar / 2);
    }

    std::unique_ptr<xtest::Child> app_;
    int left_ = 0, top_ = 0;
};

} // namespace

TEST_F(PreviewOnX, TheThreePageExampleAnsweredButtonByButton)
{
    xtest::XSession x(1280, 1024, kShots);
    fs::remove_all(kShots / "pdf");
    StartExample(x, "three-pages", {});
    // The display area, between the tool bar and the status bar.
    const QRect area(left_, top_ + kToolBar, 840, 560);
    QRect whole;
    ASSERT_TRUE(Eventually(
        [&] { return (whole = PaperBox(x.Screen("start"), area, qRgb(255, 255, 255))).width() > 300; }));
    auto shot = [&](const std::string& name) { return x.Screen(name); };
    auto heading = [&](const QImage& s, const QRect& page) { return s.copy(TextArea(page)); };
    const QImage page1 = heading(shot("page1"), whole);

    // Page 2, then 3, and back.
    Press(x, kNext);
    QImage page2;
    ASSERT_TRUE(Eventually([&] { return (page2 = heading(shot("page2"), whole)) != page1; }))
        << "page 2 not shown";
    const QImage atPage2 = shot("page2-buttons");
    const int glyphY = top_ + kToolBar / 2 - 10;
    auto centre = [&](Button b) { return left_ + kButtonLefts[b] + kButtonWidths[b] / 2; };
    EXPECT_TRUE(ColouredGlyphAround(atPage2, centre(kFirst), glyphY));
    EXPECT_TRUE(ColouredGlyphAround(atPage2, centre(kNext), glyphY));
    Press(x, kLast);
    ASSERT_TRUE(Eventually([&] {
        const QImage h = heading(shot("page3"), whole);
        return h != page1 && h != page2;
    }));
    EXPECT_FALSE(ColouredGlyphAround(shot("page3-buttons"), centre(kNext), glyphY));
    Press(x, kPrior);
    ASSERT_TRUE(Eventually([&] { return heading(shot("prior"), whole) == page2; }));
    Press(x, kFirst);
    ASSERT_TRUE(Eventually([&] { return heading(shot("first"), whole) == page1; }));
    Press(x, kNext);
    ASSERT_TRUE(Eventually([&] { return heading(shot("page2-again"), whole) == page2; }));

    // A zoom step in and one out: the page grows by 10/9 from its corner, then shrinks by 9/10.
    const QRgb white = qRgb(255, 255, 255);
    Press(x, kZoomIn);
    QRect zoomed;
    ASSERT_TRUE(Eventually(
        [&] { return (zoomed = PaperBox(shot("zoom-in"), area, white)).width() != whole.width(); }));
    EXPECT_NEAR(zoomed.width(), (whole.width() + 1) * 10 / 9 - 1, 2);
    EXPECT_EQ(zoomed.topLeft(), whole.topLeft());
    Press(x, kZoomOut);
    ASSERT_TRUE(Eventually([&] { return PaperBox(shot("zoom-out"), area, white).width() < zoomed.width(); }));

    // Page width, then the whole page again.
    Press(x, kWidth);
    ASSERT_TRUE(Eventually(
        [&] { return PaperBox(shot("page-width"), area, white).width() > whole.width() * 3 / 2; }));
    Press(x, kWhole);
    ASSERT_TRUE(Eventually([&] { return PaperBox(shot("whole"), area, white) == whole; }));

    // A drag moves the page with the pointer.
    const int px = whole.center().x(), py = whole.top() + whole.height() * 3 / 4;
    x.X("xdotool mousemove " + std::to_string(px) + " " + std::to_string(py) + " mousedown 1 mousemove " +
        std::to_string(px + 15) + " " + std::to_string(py + 10) + " sleep 0.2 mousemove " +
        std::to_string(px + 30) + " " + std::to_string(py + 20) + " sleep 0.2 mouseup 1");
    ASSERT_TRUE(
        Eventually([&] { return PaperBox(shot("dragged"), area, white).topLeft() != whole.topLeft(); }));
    const QRect dragged = PaperBox(shot("dragged"), area, white);
    EXPECT_EQ(dragged.topLeft(), whole.topLeft() + QPoint(30, 20));
    EXPECT_EQ(dragged.width(), whole.width());
    Press(x, kWhole);
    ASSERT_TRUE(Eventually([&] { return PaperBox(shot("whole-again"), area, white) == whole; }));

    // The pop-up menu opens at the pointer, over an empty part of the page.
    const QRect menuArea(px, py, 160, 90);
    ASSERT_FALSE(AnyDark(shot("before-menu"), menuArea));
    x.Click(px, py, 3);
    ASSERT_TRUE(Eventually([&] { return AnyDark(shot("menu"), menuArea); })) << "no menu at the pointer";
    const QImage menu = shot("menu");
    QRect menuBox;
    for (int y = py - 5; y < py + 90; ++y)
        for (int x0 = px - 5; x0 < px + 160; ++x0)
            if (!IsColour(menu.pixel(x0, y), white))
                menuBox |= QRect(x0, y, 1, 1);
    EXPECT_NEAR(menuBox.left(), px, 3);
    EXPECT_NEAR(menuBox.top(), py, 3);

    // Its first item copies the page; another program pastes it as a picture of the whole
    // page 2: A4's proportions, the frame 15 mm inside the edges all round, the heading.
    x.Click(px + 50, py + 10);
    const fs::path pasted = kShots / "pasted.png";
    std::string formats;
    ASSERT_TRUE(xtest::PasteImage(x, pasted, formats)) << formats;
    EXPECT_NE(formats.find("application/pdf"), std::string::npos) << formats;
    EXPECT_NE(formats.find("image/emf"), std::string::npos) << formats;
    const QImage copy = QImage(QString::fromStdString(pasted.string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(copy.isNull());
    EXPECT_NEAR(double(copy.height()) / copy.width(), 297.0 / 210.0, 0.01);
    EXPECT_GT(copy.width(), whole.width());
    auto mm = [&](double v) { return int(v * copy.width() / 210.0); };
    for (const QPoint p : {QPoint(mm(15), mm(150)), QPoint(mm(195), mm(150)), QPoint(mm(100), mm(15)),
                           QPoint(mm(100), mm(282))})
        EXPECT_TRUE(AnyDark(copy, QRect(p - QPoint(2, 2), QSize(5, 5)))) << p.x() << ", " << p.y();
    EXPECT_FALSE(AnyDark(copy, QRect(mm(100), mm(150), 20, 20)));
    EXPECT_TRUE(AnyDark(copy, QRect(mm(25), mm(25), mm(60), mm(10))));

    // Keys, once the page has the keyboard: Home, PageDown, End; + zooms in.
    x.Click(px, py);
    x.X("xdotool key Home");
    ASSERT_TRUE(Eventually([&] { return heading(shot("key-home"), whole) == page1; }));
    x.X("xdotool key Next");
    ASSERT_TRUE(Eventually([&] { return heading(shot("key-next"), whole) == page2; }));
    x.X("xdotool key plus");
    ASSERT_TRUE(Eventually([&] { return PaperBox(shot("key-plus"), area, white).width() > whole.width(); }));
    Press(x, kWhole);

    // Print: Return takes the dialog's defaults (all pages, on the PDF printer).
    Press(x, kPrint);
    int dialogLeft = 0, dialogTop = 0;
    ASSERT_TRUE(x.FindWindow("^印刷$", dialogLeft, dialogTop, 20000)) << "no print dialog";
    x.X("xdotool key Return");
    fs::path pdf;
    ASSERT_TRUE(Eventually(
        [&] {
            if (fs::exists(kShots / "pdf"))
                for (const auto& e : fs::directory_iterator(kShots / "pdf"))
                    pdf = e.path();
            return !pdf.empty();
        },
        20000))
        << "nothing printed";
    EXPECT_TRUE(Eventually([&] { return qvtest::PdfPages(pdf.string()) == 3; }));

    // The close button ends the modal preview, and with it the program.
    Press(x, kClose);
    ASSERT_TRUE(app_->WaitExit(20000));
    EXPECT_TRUE(WIFEXITED(app_->Status()) && WEXITSTATUS(app_->Status()) == 0) << app_->Status();
}

TEST_F(PreviewOnX, At150And200PercentTheTextIsAsSharpAsAt100)
{
    const double scales[3] = {1, 1.5, 2};
    double sharp[3] = {0, 0, 0};
    QRect pages[3];
    for (int i = 0; i < 3; ++i) {
        const double scale = scales[i];
        SCOPED_TRACE(scale);
        auto scaled = [&](int v) { return int(v * scale); };
        // The same logical screen at every scale.
        xtest::XSession x(scaled(1280), scaled(1024), kShots);
        const std::string name = "scale-" + std::to_string(scaled(100));
        StartExample(x, name, {"QT_SCALE_FACTOR=" + std::to_string(scale)});
        const QRect area(left_, top_ + scaled(kToolBar), scaled(840), scaled(560));
        QRect& page = pages[i];
        ASSERT_TRUE(Eventually([&] {
            return (page = PaperBox(x.Screen(name), area, qRgb(255, 255, 255))).width() > scaled(300);
        }));
        sharp[i] = EdgeWidth(x.Screen(name), TextArea(page));
        app_.reset();
    }
    EXPECT_GT(sharp[0], 0);
    for (int i = 1; i < 3; ++i) {
        // More pixels for the same page, and edges no wider than at 100 %.
        EXPECT_NEAR(pages[i].width(), scales[i] * pages[0].width(), 4);
        EXPECT_LE(sharp[i], sharp[0] * 1.1) << "edges " << sharp[i] << " pixels wide at " << scales[i] * 100
                                            << " %, " << sharp[0] << " at 100 %";
    }
}
