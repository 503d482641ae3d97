// SPDX-License-Identifier: MIT
// Form data: the binary component stream ("TPF0"), its reader and writer, and the filer
// interface through which a class declares entries that are not published properties.
//
// A component stream is the signature TPF0 and one component: [flags] class name,
// component name (short strings), its properties (name, tagged value) up to a 0, the
// components its GetChildren lists, each the same way, up to a 0.
//
// Custom entries (DefineProperties):
//
//   void TqvSetPrinter::DefineProperties(TFiler& Filer)
//   {
//       TComponent::DefineProperties(Filer);
//       Filer.DefineProperty(u"DevDataSize",
//           [this](TReader& r) { ReadDevDataSize(r); },
//           [this](TWriter& w) { w.WriteInteger(DevSize); }, true);
//       Filer.DefineBinaryProperty(u"ADevData",
//           [this](TStream& s) { ReadDevData(s); },      // s holds exactly the value's bytes
//           [this](TStream& s) { WriteDevData(s); }, true);
//   }
//
// The writer writes an entry when its has-data flag is true; the writer callback writes
// exactly one value (use WriteListBegin ... WriteListEnd for several). The reader calls the
// reader callback of the entry with the stream's name; afterwards it continues after that
// value whatever the callback consumed, so a callback that catches its own failure (a
// damaged list) leaves the reader in step.
//
// Errors: bad input raises EReadError with the component and property in the message
// (EClassNotFound for a class that is not registered); nothing is allocated beyond the bytes
// the stream holds.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Streams.h"

#include <functional>
#include <memory>
#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

struct TPropInfo;

enum class TValueType : Byte {
    vaNull = 0, // end of a list
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5, // 80-bit floating point
    vaString = 6,   // length byte, 7-bit bytes
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12, // 32-bit length, 7-bit bytes
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16, // 64-bit integer, value * 10000
    vaDate = 17,     // double: days since 1899-12-30
    vaWString = 18,  // 32-bit length in UTF-16 code units
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

// Flags before a component's class name (a byte 0xF0 | flags).
enum TFilerFlag { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

class TFiler : public TObject {
public:
    using TReaderProc = std::function<void(TReader&)>;
    using TWriterProc = std::function<void(TWriter&)>;
    using TStreamProc = std::function<void(TStream&)>;

    explicit TFiler(TStream& Stream) : FStream(Stream) {}

    virtual void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData,
                                bool HasData) = 0;
    virtual void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                                      bool HasData) = 0;

    // The component being read or written as a whole (the form), and the one names of
    // references are relative to.
    TComponent* Root() const { return FRoot; }
    TComponent* LookupRoot() const { return FLookupRoot; }
    TStream& Stream() const { return FStream; }

protected:
    TStream& FStream;
    TComponent* FRoot = nullptr;
    TComponent* FLookupRoot = nullptr;
};

class TReader : public TFiler {
public:
    explicit TReader(TStream& Stream);
    ~TReader() override;

    void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                              bool HasData) override;

    // Reads a whole component stream into Root (its properties, then the components inside
    // it, created with Root as owner), resolves the references and runs Loaded for every
    // component read. Root takes the stream's name unless it is being designed; when its
    // owner already has another component of that name it becomes Name_1, Name_2...
    // With Root nullptr the stream's class is created (without owner) and returned.
    TComponent* ReadRootComponent(TComponent* Root);

    // Values. Each raises EReadError when the next value is of another kind.
    TValueType NextValue();
    TValueType ReadValue();
    void ReadListBegin();
    void ReadListEnd();
    bool EndOfList();
    Integer ReadInteger(); // any integer tag whose value fits 32 bits
    Int64 ReadInt64();     // any integer tag
    bool ReadBoolean();
    String ReadString();     // any string tag
    String ReadIdent();      // identifier; False, True, nil for their tags
    long double ReadFloat(); // any floating-point or integer tag
    double ReadDouble();
    float ReadSingle();
    Int64 ReadCurrency(); // value * 10000
    double ReadDate();
    std::vector<Byte> ReadBinary();
    // Names of the members of a set value, after its tag.
    std::vector<String> ReadSetNames();
    void SkipValue();

    // Structure.
    void ReadSignature();
    String ReadStr(); // a short string: length byte, then UTF-8 bytes
    // Flags of the next component header (0 when there are none); ChildPos gets the child
    // position when ffChildPos is set.
    Byte ReadPrefix(Integer& ChildPos);
    Int64 BytesLeft() const;

    // Where the reader is: the component and property being read, for messages.
    String CurrentPath() const;

private:
    struct [[gnu::visibility("hidden")]] Impl;
    std::unique_ptr<Impl> FImpl;
};

class TWriter : public TFiler {
public:
    explicit TWriter(TStream& Stream);
    ~TWriter() override;

    void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                              bool HasData) override;

    // Writes Root as a whole component stream: signature, Root, the components its
    // GetChildren lists.
    void WriteRootComponent(TComponent* Root);

    // Values. Integers take the smallest tag that holds them (2, 3, 4, 19). A string takes
    // tag 20 (UTF-8) when its UTF-8 form is shorter than its UTF-16 form and has bytes of
    // 0x80 or more, else tag 12 when longer than 255 bytes, else tag 6; a string whose UTF-8
    // form is not shorter (the empty string too) takes tag 18 (UTF-16), and so does one with
    // an unpaired surrogate, which UTF-8 cannot carry.
    void WriteListBegin();
    void WriteListEnd();
    void WriteInteger(Int64 Value);
    void WriteBoolean(bool Value);
    void WriteString(const String& Value);
    void WriteIdent(const String& Ident); // False, True, nil take their own tags
    void WriteFloat(long double Value);   // tag 5
    void WriteDouble(double Value);       // tag 21
    void WriteSingle(float Value);        // tag 15
    void WriteCurrency(Int64 Value);      // tag 16, value * 10000
    void WriteDate(double Value);         // tag 17
    void WriteBinary(const void* Data, Int64 Count);
    void WriteSet(const std::vector<String>& Names);
    void WriteValue(TValueType Value);

    void WriteSignature();
    void WriteStr(const String& Value); // a short string; EWriteError beyond 255 bytes
    void WritePrefix(Byte Flags, Integer ChildPos);
    // Moves what was written so far into the stream (also done at the end of
    // WriteRootComponent). The destructor moves what is left too, but cannot report a failure
    // of the stream: a caller that writes by hand calls this first to learn of one.
    void FlushBuffer();

private:
    struct [[gnu::visibility("hidden")]] Impl;
    std::unique_ptr<Impl> FImpl;
};

// Components that references may name outside the root being read (forms of the
// application): the reader asks this function for a first name it cannot find in the root.
void SetFindGlobalComponent(std::function<TComponent*(const String& Name)> Finder);
TComponent* FindGlobalComponent(const String& Name);

#pragma GCC visibility pop
