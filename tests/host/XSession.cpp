// SPDX-License-Identifier: MIT
#include "XSession.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace xtest {

namespace fs = std::filesystem;

Child::Child(std::vector<std::string> args, const std::vector<std::string>& env, int displayFd,
             const std::string& log)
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

Child::~Child()
{
    if (pid_ > 0 && !exited_) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool Child::WaitExit(int milliseconds)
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

bool Eventually(const std::function<bool()>& done, int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

XSession::XSession(int width, int height, const fs::path& shots) : shots_(shots)
{
    fs::create_directories(shots_);
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    xvfb_ = std::make_unique<Child>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"},
        std::vector<std::string>{}, fds[1]);
    ::close(fds[1]);
    char number[16] = {};
    const ssize_t n = ::read(fds[0], number, sizeof number - 1);
    ::close(fds[0]);
    if (n > 0) {
        // Built by appending: GCC 12 at -O3 takes ":" + string, and even = ":", for an
        // overlapping copy (-Wrestrict).
        display_.assign(1, ':');
        display_.append(number, std::size_t(n - (number[n - 1] == '\n' ? 1 : 0)));
    }
}

std::vector<std::string> XSession::Environment(const std::vector<std::string>& extra) const
{
    std::vector<std::string> env{"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb"};
    env.insert(env.end(), extra.begin(), extra.end());
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + (asan && *asan ? ":" : "") +
                  "strict_string_checks=0");
    return env;
}

std::unique_ptr<Child> XSession::Start(const std::vector<std::string>& args,
                                       const std::vector<std::string>& extra, const std::string& name) const
{
    return std::make_unique<Child>(args, Environment(extra), -1, (shots_ / (name + ".log")).string());
}

std::string XSession::X(const std::string& command) const
{
    return Shell("DISPLAY=" + display_ + " " + command + " 2>/dev/null");
}

bool XSession::FindWindow(const std::string& namePattern, int& left, int& top, int milliseconds) const
{
    const std::string search = "xdotool search --name '" + namePattern + "'";
    if (!Eventually([&] { return !X(search).empty(); }, milliseconds))
        return false;
    const std::string geometry = X(search + " getwindowgeometry --shell");
    const std::size_t x = geometry.find("X="), y = geometry.find("Y=");
    if (x == std::string::npos || y == std::string::npos)
        return false;
    std::sscanf(geometry.c_str() + x, "X=%d", &left);
    std::sscanf(geometry.c_str() + y, "Y=%d", &top);
    return true;
}

QImage XSession::Screen(const std::string& name) const
{
    const std::string path = (shots_ / (name + ".png")).string();
    X("import -window root " + path);
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

void XSession::Click(int x, int y, int button) const
{
    X("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " +
      std::to_string(button));
}

QRect ColourBox(const QImage& screen, const QRect& area, QRgb colour)
{
    QRect box;
    const QRect inside = area & screen.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if ((screen.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool AnyDark(const QImage& image, const QRect& area)
{
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

bool PasteImage(const XSession& x, const fs::path& path, std::string& formats)
{
    fs::remove(path);
    return Eventually([&] {
        std::string command;
        for (const std::string& e : x.Environment())
            command += "'" + e + "' ";
        formats = Shell("env " + command + QVPREV_CLIPBOARD_PASTE + " '" + path.string() + "' 2>/dev/null");
        return fs::exists(path);
    });
}

} // namespace xtest
