// SPDX-License-Identifier: MIT
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class MemoryStreamSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("qvprev-atomic-" + std::to_string(::getpid()));
        // An earlier process with the same id may have left files behind, and they would upset the
        // counts from EntriesInDir.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const fs::path& p, const std::string& text)
    {
        std::ofstream(p, std::ios::binary) << text;
    }
    static bool Save(const fs::path& p, const std::string& text)
    {
        TMemoryStream stream;
        stream.WriteBuffer(text.data(), Int64(text.size()));
        try {
            stream.SaveToFile(FromUtf8(p.string()));
        } catch (const EWriteError&) {
            return false;
        }
        return true;
    }
    std::size_t EntriesInDir() const
    {
        return std::size_t(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    fs::path dir_;
};

TEST_F(MemoryStreamSave, ReplacesContentKeepsModeAndFollowsLinks)
{
    const fs::path file = dir_ / "settings.dat";
    Write(file, "old content that is longer");
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(Save(file, "new"));
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const fs::path link = dir_ / "link.dat";
    fs::create_symlink(file, link);
    ASSERT_TRUE(Save(link, "through the link"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(file), "through the link");
    // The two entries are the file and its link, so neither save left a temporary file.
    EXPECT_EQ(EntriesInDir(), 2u);
}

TEST_F(MemoryStreamSave, FileThatCannotBeCreatedRaisesCreateError)
{
    EXPECT_THROW(Save(dir_ / "no-such-folder" / "a.dat", "x"), EFCreateError);
    fs::create_directory(dir_ / "folder");
    EXPECT_THROW(Save(dir_ / "folder", "x"), EFCreateError);
}

// Only a regular file, or a name not taken, is replaced: a FIFO, a device, a socket, a folder
// and a loop of links stay as they are, and the save raises EFCreateError.
TEST_F(MemoryStreamSave, OnlyRegularFilesAreReplaced)
{
    std::vector<fs::path> names;
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    names.push_back(dir_ / "fifo");
    fs::create_symlink("fifo", dir_ / "to-fifo");
    names.push_back(dir_ / "to-fifo");
    fs::create_symlink("loop-b", dir_ / "loop-a");
    fs::create_symlink("loop-a", dir_ / "loop-b");
    names.push_back(dir_ / "loop-a");
    fs::create_directory(dir_ / "folder");
    names.push_back(dir_ / "folder");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    (dir_ / "socket").string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    names.push_back(dir_ / "socket");
    // A device node (the null device's numbers) where this process may make one.
    if (::mknod((dir_ / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        names.push_back(dir_ / "device");

    const std::size_t entries = EntriesInDir();
    for (const fs::path& name : names) {
        SCOPED_TRACE(name.filename().string());
        const fs::file_type before = fs::symlink_status(name).type();
        EXPECT_THROW(Save(name, "x"), EFCreateError);
        EXPECT_EQ(fs::symlink_status(name).type(), before);
        EXPECT_EQ(EntriesInDir(), entries);
    }
    EXPECT_TRUE(fs::is_fifo(fs::status(dir_ / "to-fifo")));
    ::close(socket);
}

TEST_F(MemoryStreamSave, FailedWriteLeavesTheOldFileWhole)
{
    const fs::path file = dir_ / "settings.dat";
    Write(file, "the earlier settings");
    // A file size limit makes the write itself fail, as a full disk would.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = Save(file, std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(Read(file), "the earlier settings");
    EXPECT_EQ(EntriesInDir(), 1u) << "the temporary file is removed";
}

} // namespace
