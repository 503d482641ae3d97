// SPDX-License-Identifier: MIT
// A scheduler that dies while a document is handed to it: the connection closes before the
// request or while the document is on its way. EndDoc says that the scheduler closed the
// connection, not the system's bare "Broken pipe".
#include "CupsJobs.h"

#include "platform/spool/Printers.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// A scheduler that takes one connection, stops listening (later connections are refused, as
// by a scheduler that was killed), reads `bytes` of the connection and closes it.
class DyingScheduler {
public:
    explicit DyingScheduler(std::size_t bytes)
    {
        char folder[] = "/tmp/qvprev-dying-XXXXXX";
        if (!::mkdtemp(folder))
            return;
        path_ = std::string(folder) + "/cups.sock";
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path_.copy(address.sun_path, sizeof address.sun_path - 1);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 4) != 0)
            return;
        server_ = std::thread([this, bytes] {
            pollfd waiting{fd_, POLLIN, 0};
            const int connection = ::poll(&waiting, 1, 30000) == 1 ? ::accept(fd_, nullptr, nullptr) : -1;
            ::close(fd_);
            std::vector<char> buffer(4096);
            for (std::size_t read = 0; connection >= 0 && read < bytes;) {
                const ssize_t n = ::read(connection, buffer.data(), buffer.size());
                if (n <= 0)
                    break;
                read += std::size_t(n);
            }
            if (connection >= 0)
                ::close(connection);
        });
    }
    ~DyingScheduler()
    {
        if (server_.joinable())
            server_.join();
        else if (fd_ >= 0)
            ::close(fd_);
        std::filesystem::remove_all(std::filesystem::path(path_).parent_path());
    }
    DyingScheduler(const DyingScheduler&) = delete;
    DyingScheduler& operator=(const DyingScheduler&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
    std::thread server_;
};

} // namespace

TEST(DeadScheduler, ClosedConnectionIsReportedAsSuch)
{
    const std::pair<const char*, std::size_t> cases[] = {
        {"before the request", 0},
        {"while the document is on its way", 256 * 1024},
    };
    TPrinter* printer = Printer();
    for (const auto& [when, bytes] : cases) {
        SCOPED_TRACE(when);
        printer->SetPrinter(FromUtf8(cupstest::kLaserQueue), {}, {}, 0);
        printer->SetTitle(FromUtf8(cupstest::UniqueTitle("dead")));
        printer->BeginDoc();
        cupstest::DrawNoisePage();
        DyingScheduler dying(bytes);
        ASSERT_FALSE(dying.Path().empty());
        cupsSetServer(dying.Path().c_str());
        try {
            printer->EndDoc();
            ADD_FAILURE() << "EndDoc delivered to a scheduler that died";
        } catch (const EPrinter& e) {
            const std::string message = ToUtf8(e.Message());
            EXPECT_NE(message.find("closed the connection"), std::string::npos) << message;
            EXPECT_EQ(message.find("Broken pipe"), std::string::npos) << message;
        }
        cupsSetServer(nullptr);
        EXPECT_FALSE(printer->Printing());
    }
}
