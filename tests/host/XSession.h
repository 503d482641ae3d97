// SPDX-License-Identifier: MIT
// A program in an X server of its own, for the end-to-end tests: an Xvfb started on a free
// display, programs started on it, xdotool and screenshots, all ended with the session.
#pragma once

#include <QImage>
#include <QRect>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace xtest {

// A child process, ended (if it still runs) when the object goes. Its output goes to `log`,
// or nowhere when no log is named; with displayFd, that descriptor becomes its descriptor 3.
class Child {
public:
    Child(std::vector<std::string> args, const std::vector<std::string>& env, int displayFd = -1,
          const std::string& log = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // True when the process ended within the time.
    bool WaitExit(int milliseconds);
    // The wait status of an ended process.
    int Status() const { return status_; }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
};

// The standard output of a shell command.
std::string Shell(const std::string& command);

// Polls until `done` holds or the time is up; the time counts the checks themselves too
// (screenshots and xdotool calls take long on a loaded machine).
bool Eventually(const std::function<bool()>& done, int milliseconds = 10000);

class XSession {
public:
    // Starts Xvfb with a screen of width x height; Display() is empty when it did not start.
    XSession(int width, int height, const std::filesystem::path& shots);
    const std::string& Display() const { return display_; }

    // The environment for a program on this display: xcb, the given extra variables, and
    // AddressSanitizer's strict string checks off (libxkbcommon's bounded strndup of a key
    // map name reads as an overrun to them; the bound keeps it safe).
    std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const;
    // Starts a program on the display, its output into shots/<name>.log.
    std::unique_ptr<Child> Start(const std::vector<std::string>& args, const std::vector<std::string>& extra,
                                 const std::string& name) const;

    // A command (xdotool ...) run with DISPLAY set; its standard output.
    std::string X(const std::string& command) const;
    // The window whose name matches the pattern (its first), with its position; false when
    // there is none within the time.
    bool FindWindow(const std::string& namePattern, int& left, int& top, int milliseconds = 60000) const;
    // A screenshot of the whole screen, kept as shots/<name>.png.
    QImage Screen(const std::string& name) const;
    void Click(int x, int y, int button = 1) const;
    const std::filesystem::path& Shots() const { return shots_; }

private:
    std::unique_ptr<Child> xvfb_;
    std::string display_;
    std::filesystem::path shots_;
};

// The box of the pixels of one colour inside `area` of a screenshot.
QRect ColourBox(const QImage& screen, const QRect& area, QRgb colour);
// Whether some pixel in `area` is dark (grey below 100).
bool AnyDark(const QImage& image, const QRect& area);
// Pastes the clipboard's picture as another program does (the test's paste tool), into the
// PNG file `path`; true when one came. `formats` gets the formats on offer, one a line.
bool PasteImage(const XSession& x, const std::filesystem::path& path, std::string& formats);

} // namespace xtest
