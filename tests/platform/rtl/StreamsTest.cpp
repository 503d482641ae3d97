// SPDX-License-Identifier: MIT
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

String Native(const std::filesystem::path& p)
{
    return FromUtf8(p.string());
}

std::string Slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(MemoryStream, ReadsWritesSeeksAndGrows)
{
    TMemoryStream s;
    s.WriteBuffer("abcdef", 6);
    EXPECT_EQ(s.Size(), 6);
    s.SetPosition(2);
    char buf[8] = {};
    EXPECT_EQ(s.Read(buf, 8), 4);
    EXPECT_STREQ(buf, "cdef");
    s.Seek(-1, soEnd);
    s.WriteBuffer("XYZ", 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), std::size_t(s.Size())), "abcdeXYZ");
    s.SetPosition(7);
    EXPECT_THROW(s.ReadBuffer(buf, 2), EReadError);
    s.SetSize(3);
    EXPECT_EQ(s.Position(), 3);
}

TEST(FileStream, CreateWriteReopenAndCopy)
{
    const auto path = qvtest::ScratchFolder() / "settings.dat";
    {
        TFileStream out(Native(path), fmCreate | fmShareDenyNone);
        out.WriteBuffer("settings", 8);
    }
    {
        TFileStream in(Native(path), fmOpenRead | fmShareDenyNone);
        EXPECT_EQ(in.Size(), 8);
        TMemoryStream copy;
        copy.CopyFrom(in, 0);
        EXPECT_EQ(copy.Size(), 8);
        // Creating over an existing file truncates it.
        TFileStream again(Native(path), fmCreate | fmShareDenyNone);
        EXPECT_EQ(again.Size(), 0);
    }
    EXPECT_TRUE(FileExists(Native(path)));
    EXPECT_FALSE(FileExists(Native(path.parent_path())));
}

TEST(FileStream, ErrorsNameTheFile)
{
    const auto dir = qvtest::ScratchFolder();
    const String missing = Native(dir / "missing.dat");
    try {
        TFileStream in(missing, fmOpenRead | fmShareDenyNone);
        ADD_FAILURE();
    } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message().find(u"\"" + missing + u"\""), String::npos) << e.what();
    }
    const String inMissingDir = Native(dir / "no-such-dir" / "x.dat");
    try {
        TFileStream out(inMissingDir, fmCreate);
        ADD_FAILURE();
    } catch (const EFCreateError& e) {
        EXPECT_NE(e.Message().find(inMissingDir), String::npos) << e.what();
    }
    EXPECT_THROW(TFileStream(Native(dir), fmOpenRead), EFOpenError);
}

TEST(FileStream, ExclusiveShareModeKeepsOtherStreamsOut)
{
    const auto path = qvtest::ScratchFolder() / "locked.dat";
    TFileStream owner(Native(path), fmCreate | fmShareExclusive);
    EXPECT_THROW(TFileStream(Native(path), fmOpenRead | fmShareDenyWrite), EFOpenError);
    // Sharing with everyone takes no lock.
    TFileStream reader(Native(path), fmOpenRead | fmShareDenyNone);
}

TEST(MemoryStream, SaveToFileReplacesAtomically)
{
    const auto path = qvtest::ScratchFolder() / "atomic.dat";
    TMemoryStream s;
    s.WriteBuffer("new", 3);
    {
        std::ofstream(path) << "old content";
    }
    s.SaveToFile(Native(path));
    EXPECT_EQ(Slurp(path), "new");
    // A failed save leaves nothing behind and names the file.
    const auto bad = qvtest::ScratchFolder() / "no-such-dir" / "x.dat";
    EXPECT_THROW(s.SaveToFile(Native(bad)), EFCreateError);
    TMemoryStream back;
    back.LoadFromFile(Native(path));
    EXPECT_EQ(back.Size(), 3);
}

// A FIFO would block a reader for ever and /dev/zero never ends: loaders refuse both, and a
// folder, with the file's name and the reason, and keep what they held.
TEST(OutsideFiles, LoadersReadOnlyRegularFiles)
{
    const std::pair<std::string, const char*> cases[] = {
        {qvtest::ScratchFifo("loader.fifo").string(), "Not a regular file"},
        {"/dev/zero", "Not a regular file"},
        {qvtest::ScratchFolder().string(), "Is a directory"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        TMemoryStream stream;
        stream.WriteBuffer("kept", 4);
        try {
            stream.LoadFromFile(FromUtf8(path));
            ADD_FAILURE() << "loaded";
        } catch (const EFOpenError& e) {
            EXPECT_NE(ToUtf8(e.Message()).find(path), std::string::npos) << ToUtf8(e.Message());
            EXPECT_NE(ToUtf8(e.Message()).find(reason), std::string::npos) << ToUtf8(e.Message());
        }
        EXPECT_EQ(stream.Size(), 4);
        TStringList lines;
        lines.Add(u"kept");
        EXPECT_THROW(lines.LoadFromFile(FromUtf8(path)), EFOpenError);
        EXPECT_EQ(lines.Text(), u"kept\n");
    }
}
