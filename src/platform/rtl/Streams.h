// SPDX-License-Identifier: MIT
// Streams: the abstract TStream, TMemoryStream and TFileStream, and component streaming.
//
// Errors are exceptions: EReadError / EWriteError when ReadBuffer / WriteBuffer cannot move
// all bytes, EFOpenError / EFCreateError (with the file name and the system's reason) when a
// file stream cannot open or create its file.
#pragma once

#include "platform/rtl/Object.h"

#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TComponent;

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// File stream modes: one of the open modes (or fmCreate) combined with one share mode.
constexpr Word fmCreate = 0xFF00; // create the file, or truncate an existing one; read/write
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010; // no other stream may have the file open
constexpr Word fmShareDenyWrite = 0x0020; // others may only read it
constexpr Word fmShareDenyRead = 0x0030;  // treated as exclusive
constexpr Word fmShareDenyNone = 0x0040;  // others may read and write it

class TStream : public TObject {
public:
    // Move up to Count bytes; return how many moved.
    virtual Int64 Read(void* Buffer, Int64 Count) = 0;
    virtual Int64 Write(const void* Buffer, Int64 Count) = 0;
    // Return the new position.
    virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;

    Int64 Position() { return Seek(0, soCurrent); }
    void SetPosition(Int64 Value) { Seek(Value, soBeginning); }
    virtual Int64 Size();
    virtual void SetSize(Int64 NewSize) = 0;

    // Exactly Count bytes, or EReadError / EWriteError.
    void ReadBuffer(void* Buffer, Int64 Count);
    void WriteBuffer(const void* Buffer, Int64 Count);
    // Copies Count bytes from Source's position; Count 0 copies all of Source from its start.
    Int64 CopyFrom(TStream& Source, Int64 Count);

    // A component as a binary component stream, and one read back. ReadComponent into an
    // existing Instance sets its properties; with nullptr it creates the stream's class.
    // Defined with the reader and writer (Filer.h).
    void WriteComponent(TComponent* Instance);
    TComponent* ReadComponent(TComponent* Instance);
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;

    Int64 Read(void* Buffer, Int64 Count) override;
    Int64 Write(const void* Buffer, Int64 Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    Int64 Size() override { return Int64(FData.size()); }
    void SetSize(Int64 NewSize) override;

    void Clear();
    const Byte* Memory() const { return FData.data(); }
    Byte* Memory() { return FData.data(); }
    const std::vector<Byte>& Bytes() const { return FData; }

    // Replaces the content with all of Stream from its start, or with the file's bytes.
    void LoadFromStream(TStream& Stream);
    void LoadFromFile(const String& FileName);
    // Writes the whole content to Stream; to a file by atomic replacement (a temporary file
    // beside it, then renamed), so a failed save leaves the old file whole.
    void SaveToStream(TStream& Stream);
    void SaveToFile(const String& FileName);

private:
    std::vector<Byte> FData;
    Int64 FPosition = 0;
};

class TFileStream : public TStream {
public:
    // Mode: fmCreate or an fmOpen* mode, or'ed with an fmShare* mode. Share modes other than
    // fmShareDenyNone take an advisory lock that other file streams respect.
    TFileStream(const String& FileName, Word Mode);
    ~TFileStream() override;

    Int64 Read(void* Buffer, Int64 Count) override;
    Int64 Write(const void* Buffer, Int64 Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    void SetSize(Int64 NewSize) override;

    const String& FileName() const { return FFileName; }

private:
    String FFileName;
    int FHandle = -1;
};

// True when FileName names an existing file (not a directory).
bool FileExists(const String& FileName);

#pragma GCC visibility pop
