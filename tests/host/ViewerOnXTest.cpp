// SPDX-License-Identifier: MIT
// qvprev-view's window in a real X server: each file is a page of the preview, the page
// buttons turn them, and the close button ends the program.
#include "XSession.h"

#include "support/ViewerFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using xtest::Eventually;

const fs::path kShots = fs::path(QVPREV_BINARY_DIR) / "tests" / "viewer-screens";

// The tool bar's next-page and close buttons (centres, from the window's corner).
constexpr int kToolBarMiddle = 27;
constexpr int kNextButton = 192 + 26;
constexpr int kCloseButton = 510 + 26;

TEST(ViewerOnX, ShowsEachFileAsAPageTurnsThemAndCloses)
{
    xtest::XSession x(1280, 1024, kShots);
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    const fs::path files = kShots / "files";
    fs::create_directories(files);
    const fs::path emf = files / "page.emf", wmf = files / "seal.wmf";
    qvtest::WriteEmfFixture(emf);
    qvtest::WriteWmfFixture(wmf);

    auto viewer = x.Start({QVPREV_VIEWER, emf.string(), wmf.string()},
                          {"QVPREV_PRINTERS=", "QVPREV_PDF_DIR=" + (kShots / "pdf").string()}, "viewer");
    int left = 0, top = 0;
    ASSERT_TRUE(x.FindWindow("page.emf", left, top))
        << "no viewer window:\n"
        << xtest::Shell("cat " + (kShots / "viewer.log").string());

    // The display area below the tool bar: the first page (the enhanced metafile, a full page
    // with a frame, a disc and a box) has ink; the second (the 2:1 seal, fitted to the page's
    // width) has another picture.
    const QRect area(left, top + 60, 700, 800);
    QImage first;
    ASSERT_TRUE(Eventually([&] { return qvtest::InkShare((first = x.Screen("first").copy(area))) > 0.01; }))
        << "the first page is not shown";
    x.Click(left + kNextButton, top + kToolBarMiddle);
    QImage second;
    ASSERT_TRUE(Eventually([&] {
        second = x.Screen("second").copy(area);
        return qvtest::DifferingShare(first, second) > 0.01;
    })) << "the next-page button did not turn to the second file";

    x.Click(left + kCloseButton, top + kToolBarMiddle);
    ASSERT_TRUE(viewer->WaitExit(20000)) << "the close button did not end the program";
    EXPECT_TRUE(WIFEXITED(viewer->Status()) && WEXITSTATUS(viewer->Status()) == 0);
}

} // namespace
