// SPDX-License-Identifier: MIT
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class MemoryStreamSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("qvprev-atomic-" + std::to_string(::getpid()));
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
    EXPECT_EQ(EntriesInDir(), 2u);
}

TEST_F(MemoryStreamSave, FileThatCannotBeCreatedRaisesCreateError)
{
    EXPECT_THROW(Save(dir_ / "no-such-folder" / "a.dat", "x"), EFCreateError);
    fs::create_directory(dir_ / "folder");
    EXPECT_THROW(Save(dir_ / "folder", "x"), EFCreateError);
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
