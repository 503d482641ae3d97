// Sillmark in a real X server: it starts with its main window, its display button docks a
// blank page into the right-hand panel, the wheel scrolls the page, the preview's close
// button hides it and the exit button ends the program. Seen through screenshots.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A child process, ended (if it still runs) when the object goes. Its output goes to `log`,
// or nowhere when no log is named.
class Child {
public:
    Child(std::vector<std::string> args, const std::vector<std::string>& env, int displayFd = -1,
          const std::string& log = {})
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            for (const std::string& e : env)
                ::putenv(const_cast<char*>(e.c_str()));
            if (displayFd >= 0)
                ::dup2(displayFd, 3);
            const int out = log.empty() ? ::open("/dev/null", O_WRONLY)
                                        : ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Child()
    {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // True when the process ended within the time.
    bool WaitExit(int milliseconds)
    {
        for (int waited = 0; waited < milliseconds; waited += 20) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                status_ = status;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The wait status of an ended process.
    int Status() const { return status_; }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
};

std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p))
            out += buffer;
        ::pclose(p);
    }
    return out;
}

// Polls until `done` holds or the time is up; the time counts the checks themselves too
// (screenshots and xdotool calls take long on a loaded machine).
bool Eventually(const std::function<bool()>& done, int milliseconds = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

constexpr QRgb Rgb(int r, int g, int b) { return QRgb((r << 16) | (g << 8) | b); }

class SillmarkOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        xvfb_ = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
            std::vector<std::string>{}, fds[1]);
        ::close(fds[1]);
        char number[16] = {};
        const ssize_t n = ::read(fds[0], number, sizeof number - 1);
        ::close(fds[0]);
        ASSERT_GT(n, 0) << "Xvfb did not start";
        // Appended: GCC 12 at -O3 takes ":" + string for an overlapping copy (-Wrestrict).
        display_ = ":";
        display_.append(number, std::size_t(n - (number[n - 1] == '\n' ? 1 : 0)));
        shots_ = fs::path(QVPREV_BINARY_DIR) / "tests" / "host-screens";
        fs::create_directories(shots_);
    }

    void StartSillmark()
    {
        env_ = {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb", "QVPREV_PRINTERS="};
        // Under AddressSanitizer, strict string checks take libxkbcommon's bounded strndup of
        // a key map name for an overrun; the bound keeps it safe, so they are off for X.
        const char* asan = std::getenv("ASAN_OPTIONS");
        env_.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + (asan && *asan ? ":" : "") +
                       "strict_string_checks=0");
        const std::string log = (shots_ / "sillmark.log").string();
        sillmark_ = std::make_unique<Child>(
            std::vector<std::string>{std::string(QVPREV_BINARY_DIR) + "/src/host/Sillmark"}, env_, -1, log);
        // A sanitized build on a loaded machine may take long to start.
        ASSERT_TRUE(Eventually([&] { return !X("xdotool search --name '^Form1$'").empty(); }, 60000))
            << "no main window; Sillmark's output:\n" << Shell("cat " + log);
        const std::string geometry = X("xdotool search --name '^Form1$' getwindowgeometry --shell");
        std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d", &left_);
        std::sscanf(geometry.c_str() + geometry.find("Y="), "Y=%d", &top_);
    }

    std::string X(const std::string& command) { return Shell("DISPLAY=" + display_ + " " + command + " 2>/dev/null"); }

    // A screenshot of the screen, kept under `name` in the build folder.
    QImage Screen(const std::string& name)
    {
        const std::string path = (shots_ / (name + ".png")).string();
        X("import -window root " + path);
        return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    }
    // The colour at a point of the main window's client area.
    QRgb At(const QImage& screen, int x, int y) { return screen.pixel(left_ + x, top_ + y) & 0xFFFFFF; }
    bool IsAt(const std::string& name, int x, int y, QRgb colour)
    {
        return At(Screen(name), x, y) == (colour & 0xFFFFFF);
    }

    void ClickAt(int x, int y, int button = 1)
    {
        X("xdotool mousemove " + std::to_string(left_ + x) + " " + std::to_string(top_ + y) + " click " +
          std::to_string(button));
    }

    std::unique_ptr<Child> xvfb_;
    std::unique_ptr<Child> sillmark_;
    std::vector<std::string> env_;
    std::string display_;
    fs::path shots_;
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

int ButtonCentre(int i) { return kPreviewLeft + kButtonLefts[i] + kButtonWidths[i] / 2; }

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

}  // namespace

TEST_F(SillmarkOnX, DocksTheBlankPageScrollsItHidesItAndEnds)
{
    StartSillmark();
    // The window manager's title: the caption, then the application's title.
    const std::string main = X("xdotool search --name '^Form1$'");
    const std::string title = "xdotool getwindowname " + main.substr(0, main.find('\n'));
    EXPECT_TRUE(Eventually([&] { return X(title) == "Form1 \u2014 Farrowin\n"; })) << X(title);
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
