// SPDX-License-Identifier: MIT
#include "platform/rtl/Filer.h"

#include "platform/rtl/FilerValues_p.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/TypInfo.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

using platform::DecimalText;
using platform::ExtendedToBytes;

// Turns a component tree into binary form data, collecting it in memory before it goes to the
// stream. WriteRootComponent sets the root, writes the signature and lets Impl::WriteComponent
// recurse through the children; for each component WriteProperties walks the published properties
// and WritePropValue picks the encoding. The public Write methods append to the shared buffer
// out_, and FlushBuffer hands it to the stream. Properties that a class defines itself come back
// through DefineProperty and DefineBinaryProperty, which rely on definedPrefix_ being set for the
// object at hand.
struct [[gnu::visibility("hidden")]] TWriter::Impl
{
    TWriter& writer_;
    std::vector<Byte> out_;
    String definedPrefix_;

    explicit Impl(TWriter & w) : writer_(w) {}

    void Bytes(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const Byte*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    void Byte1(Byte b)
    {
        out_.push_back(b);
    }
    // Writes the low byte first whatever the host's byte order; the unsigned copy keeps the shifts
    // free of sign extension. An int16 of -2 becomes FE FF.
    template <class V> void LE(V v)
    {
        auto u = std::make_unsigned_t<V>(v);
        for (std::size_t i = 0; i < sizeof(V); ++i)
            out_.push_back(Byte(u >> (8 * i)));
    }
    void Length(std::size_t n, const char* what)
    {
        // Lengths are stored as signed 32-bit numbers, so a larger one could not be represented.
        if (n > std::size_t(std::numeric_limits<std::int32_t>::max()))
            throw EWriteError(u"a " + FromAscii(what) + u" too long for form data");
        LE<std::int32_t>(std::int32_t(n));
    }

    void WriteComponent(TComponent * c);
    void WriteProperties(TPersistent * obj, const String& prefix);
    bool WritePropValue(TPersistent * obj, const TPropInfo* p, const String& name);
    String ComponentPath(TComponent * c) const;
};

TWriter::TWriter(TStream& Stream) : TFiler(Stream), FImpl(std::make_unique<Impl>(*this)) {}

TWriter::~TWriter()
{
    try {
        FlushBuffer();
    } catch (...) {
        // Nothing is left here when the writing succeeded: WriteRootComponent and every writer
        // of this library flush first, where a failure of the stream reaches their caller.
        // Bytes are left only after a write that failed already, which the caller learns of.
    }
}

void TWriter::FlushBuffer()
{
    if (FImpl->out_.empty())
        return;
    // The buffer is emptied before the stream is called. If WriteBuffer throws, the destructor
    // then finds nothing left and does not send the same bytes a second time.
    std::vector<Byte> data = std::move(FImpl->out_);
    FImpl->out_.clear();
    FStream.WriteBuffer(data.data(), Int64(data.size()));
}

void TWriter::WriteValue(TValueType Value)
{
    FImpl->Byte1(Byte(Value));
}

void TWriter::WriteListBegin()
{
    WriteValue(TValueType::vaList);
}

void TWriter::WriteListEnd()
{
    WriteValue(TValueType::vaNull);
}

void TWriter::WriteInteger(Int64 Value)
{
    // Picks the narrowest type that holds the value: 127 takes one byte after the type byte, 128
    // takes two, 40000 takes four.
    if (Value >= -128 && Value <= 127) {
        WriteValue(TValueType::vaInt8);
        FImpl->LE<std::int8_t>(std::int8_t(Value));
    } else if (Value >= -32768 && Value <= 32767) {
        WriteValue(TValueType::vaInt16);
        FImpl->LE<std::int16_t>(std::int16_t(Value));
    } else if (Value >= std::numeric_limits<std::int32_t>::min() &&
               Value <= std::numeric_limits<std::int32_t>::max()) {
        WriteValue(TValueType::vaInt32);
        FImpl->LE<std::int32_t>(std::int32_t(Value));
    } else {
        WriteValue(TValueType::vaInt64);
        FImpl->LE<std::int64_t>(Value);
    }
}

void TWriter::WriteBoolean(bool Value)
{
    WriteValue(Value ? TValueType::vaTrue : TValueType::vaFalse);
}

void TWriter::WriteString(const String& Value)
{
    const std::string utf8 = ToUtf8(Value);
    // UTF-8 is used only when it is shorter than UTF-16 and loses nothing, which an unpaired
    // surrogate would. "abc" is 3 bytes against 6 and becomes vaString; "éa" is 3 against 4 and
    // becomes vaUTF8String; "é" alone is 2 against 2 and goes out as vaWString. An empty string
    // also takes the vaWString path, with length 0, because 0 is not less than 0.
    if (!HasUnpairedSurrogate(Value) && utf8.size() < 2 * Value.size()) {
        const bool high = std::any_of(utf8.begin(), utf8.end(),
                                      [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (high) {
            WriteValue(TValueType::vaUTF8String);
            FImpl->Length(utf8.size(), "string");
        } else if (utf8.size() > 255) {
            WriteValue(TValueType::vaLString);
            FImpl->Length(utf8.size(), "string");
        } else {
            WriteValue(TValueType::vaString);
            FImpl->Byte1(Byte(utf8.size()));
        }
        FImpl->Bytes(utf8.data(), utf8.size());
        return;
    }
    WriteValue(TValueType::vaWString);
    FImpl->Length(Value.size(), "string");
    for (const char16_t c : Value)
        FImpl->LE<std::uint16_t>(c);
}

void TWriter::WriteIdent(const String& Ident)
{
    // These three words have value types of their own, so they are written as a single byte
    // without the text.
    if (SameText(Ident, u"False"))
        WriteValue(TValueType::vaFalse);
    else if (SameText(Ident, u"True"))
        WriteValue(TValueType::vaTrue);
    else if (SameText(Ident, u"nil"))
        WriteValue(TValueType::vaNil);
    else {
        WriteValue(TValueType::vaIdent);
        WriteStr(Ident);
    }
}

void TWriter::WriteFloat(long double Value)
{
    WriteValue(TValueType::vaExtended);
    Byte b[10];
    ExtendedToBytes(Value, b);
    FImpl->Bytes(b, 10);
}

void TWriter::WriteDouble(double Value)
{
    WriteValue(TValueType::vaDouble);
    std::uint64_t bits;
    std::memcpy(&bits, &Value, 8);
    FImpl->LE(bits);
}

void TWriter::WriteSingle(float Value)
{
    WriteValue(TValueType::vaSingle);
    std::uint32_t bits;
    std::memcpy(&bits, &Value, 4);
    FImpl->LE(bits);
}

void TWriter::WriteCurrency(Int64 Value)
{
    WriteValue(TValueType::vaCurrency);
    FImpl->LE(Value);
}

void TWriter::WriteDate(double Value)
{
    WriteValue(TValueType::vaDate);
    std::uint64_t bits;
    std::memcpy(&bits, &Value, 8);
    FImpl->LE(bits);
}

void TWriter::WriteBinary(const void* Data, Int64 Count)
{
    WriteValue(TValueType::vaBinary);
    FImpl->Length(std::size_t(Count), "binary value");
    FImpl->Bytes(Data, std::size_t(Count));
}

void TWriter::WriteSet(const std::vector<String>& Names)
{
    WriteValue(TValueType::vaSet);
    // An empty name ends the set, so an empty one among the members would cut the list short.
    for (const String& name : Names)
        if (!name.empty())
            WriteStr(name);
    WriteStr(u"");
}

void TWriter::WriteSignature()
{
    FImpl->Bytes("TPF0", 4);
}

void TWriter::WriteStr(const String& Value)
{
    // The length prefix is one byte and counts UTF-8 bytes, not characters: 128 letters "é" take
    // 256 bytes and are refused.
    const std::string utf8 = ToUtf8(Value);
    if (utf8.size() > 255)
        throw EWriteError(u"Name too long for form data: " + Value);
    FImpl->Byte1(Byte(utf8.size()));
    FImpl->Bytes(utf8.data(), utf8.size());
}

void TWriter::WritePrefix(Byte Flags, Integer ChildPos)
{
    if (Flags == 0)
        return;
    // The high four bits mark the byte as a prefix and the low four carry the flags, so Flags of 1
    // gives F1. With no flags the prefix is left out altogether.
    FImpl->Byte1(Byte(0xF0 | (Flags & 0x0F)));
    if (Flags & ffChildPos)
        WriteInteger(ChildPos);
}

void TWriter::DefineProperty(const String& Name, TReaderProc, TWriterProc WriteData, bool HasData)
{
    if (!HasData || !WriteData)
        return;
    WriteStr(FImpl->definedPrefix_ + Name);
    WriteData(*this);
}

void TWriter::DefineBinaryProperty(const String& Name, TStreamProc, TStreamProc WriteData, bool HasData)
{
    if (!HasData || !WriteData)
        return;
    // The length goes ahead of the data, so the content is collected first to learn its size. If
    // WriteData throws, not even the property's name has been buffered.
    TMemoryStream data;
    WriteData(data);
    WriteStr(FImpl->definedPrefix_ + Name);
    WriteBinary(data.Memory(), data.Size());
}

void TWriter::WriteRootComponent(TComponent* Root)
{
    FRoot = FLookupRoot = Root;
    WriteSignature();
    FImpl->WriteComponent(Root);
    FlushBuffer();
}

// The layout is class name, name, properties, end mark, children, end mark. Both marks are written
// even for empty lists, so a component with neither properties nor children still ends in two
// vaNull bytes. The guard clears csWriting on an exception too, and only after the children are
// done.
void TWriter::Impl::WriteComponent(TComponent* c)
{
    c->FComponentState.Include(csWriting);
    TScopeGuard written([c] { c->FComponentState.Exclude(csWriting); });
    writer_.WriteStr(c->ClassName());
    writer_.WriteStr(c->Name());
    WriteProperties(c, {});
    writer_.WriteListEnd();
    c->GetChildren([this](TComponent* child) { WriteComponent(child); }, writer_.FRoot);
    writer_.WriteListEnd();
}

// A nested persistent gets no header of its own; its properties join the owner's list under dotted
// names, such as FormIcon.Data, built up through prefix. Its defined properties are written with
// them, before the owner's own.
void TWriter::Impl::WriteProperties(TPersistent* obj, const String& prefix)
{
    for (const TPropInfo* p : obj->ClassType()->Properties()) {
        if (!p->IsStored(*obj))
            continue;
        if (p->Kind == TTypeKind::Class) {
            if (TPersistent* nested = p->GetObj(*obj))
                WriteProperties(nested, prefix + p->Name + u".");
            continue;
        }
        if (p->ReadOnly || p->IsDefaultValue(*obj))
            continue;
        WritePropValue(obj, p, prefix + p->Name);
    }
    // DefineProperties has no prefix parameter, so the prefix travels through this member and the
    // previous value is put back afterwards.
    const String saved = definedPrefix_;
    definedPrefix_ = prefix;
    obj->DefineProperties(writer_);
    definedPrefix_ = saved;
}

// Returns false when the property is left out. Each case decides that, or throws, before it writes
// the name, because a name without a value would make the rest of the list unreadable.
bool TWriter::Impl::WritePropValue(TPersistent* obj, const TPropInfo* p, const String& name)
{
    switch (p->Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Color: {
        const Int64 v = p->GetOrd(*obj);
        String ident;
        writer_.WriteStr(name);
        // The table is keyed by Integer, so a value outside that range is written as a number;
        // narrowing it first could match the wrong identifier.
        if (p->Idents && v >= std::numeric_limits<Integer>::min() &&
            v <= std::numeric_limits<Integer>::max() && IntToIdent(*p->Idents, Integer(v), ident))
            writer_.WriteIdent(ident);
        else
            writer_.WriteInteger(v);
        return true;
    }
    case TTypeKind::Boolean:
        writer_.WriteStr(name);
        writer_.WriteBoolean(p->GetOrd(*obj) != 0);
        return true;
    case TTypeKind::Enumeration: {
        const Int64 v = p->GetOrd(*obj);
        if (v < 0 || v >= Int64(p->EnumType->Names.size()))
            throw EWriteError(u"Property " + name + u" has the value " + DecimalText(v) +
                              u", which is not a member of " + p->EnumType->Name);
        writer_.WriteStr(name);
        writer_.WriteIdent(p->EnumType->Names[std::size_t(v)]);
        return true;
    }
    case TTypeKind::Set: {
        const auto bits = std::uint64_t(p->GetOrd(*obj));
        std::vector<String> names;
        // Bit i stands for Names[i], so a mask of 5 gives the first and third names. The limit of
        // 64 keeps the shift within the width of the mask.
        for (std::size_t i = 0; i < p->EnumType->Names.size() && i < 64; ++i)
            if (bits & (std::uint64_t(1) << i))
                names.push_back(p->EnumType->Names[i]);
        writer_.WriteStr(name);
        writer_.WriteSet(names);
        return true;
    }
    case TTypeKind::String:
        writer_.WriteStr(name);
        writer_.WriteString(p->GetStr(*obj));
        return true;
    case TTypeKind::Component: {
        TComponent* c = p->GetComp(*obj);
        // A nil reference normally counts as the default and is skipped by WriteProperties, so
        // this is reached for a property declared with NoDefault.
        if (!c) {
            writer_.WriteStr(name);
            writer_.WriteValue(TValueType::vaNil);
            return true;
        }
        const String path = ComponentPath(c);
        if (path.empty())
            return false; // an unnamed component cannot be referred to
        writer_.WriteStr(name);
        writer_.WriteIdent(path);
        return true;
    }
    case TTypeKind::Method: {
        const String handler = p->GetHandlerName(*obj);
        if (handler.empty()) {
            if (p->EventAssigned(*obj))
                return false; // a handler assigned in code has no name to store
            writer_.WriteStr(name);
            writer_.WriteValue(TValueType::vaNil);
            return true;
        }
        // Only a handler of the lookup root can be bound again when the stream is read; one
        // of another component (a form's handler on a component saved alone) is left out.
        const TMethodInfo* method = writer_.FLookupRoot->ClassType()->FindMethod(handler);
        // While the lookup root is being designed, the handler's name is kept even though its
        // class does not publish such a method.
        if (!method && !writer_.FLookupRoot->ComponentState().Contains(csDesigning))
            return false;
        writer_.WriteStr(name);
        writer_.WriteIdent(handler);
        return true;
    }
    case TTypeKind::Class:
        return false;
    }
    return false;
}

// Gives the text by which a reference is stored, relative to the lookup root: "Owner" for the root
// itself, the plain name for what it owns directly, and a dotted path for anything deeper. An
// empty result means that some needed name is missing, and the caller then omits the property.
String TWriter::Impl::ComponentPath(TComponent* c) const
{
    TComponent* lookupRoot = writer_.FLookupRoot;
    if (c == lookupRoot)
        return u"Owner";
    if (c->Name().empty())
        return {};
    if (c->Owner() == lookupRoot)
        return c->Name();
    bool below = false;
    for (TComponent* o = c->Owner(); o && !below; o = o->Owner())
        below = o == lookupRoot;
    if (below) {
        // Names from the lookup root down: qvPrev1.Default.
        String path = c->Name();
        // The walk above has shown that lookupRoot is on the owner chain, so o cannot become null
        // here.
        for (TComponent* o = c->Owner(); o != lookupRoot; o = o->Owner()) {
            if (o->Name().empty())
                return {};
            path = o->Name() + u"." + path;
        }
        return path;
    }
    // A component elsewhere: its owner's name and its own (Form2.Button1), found through the
    // global components when read.
    if (c->Owner() && !c->Owner()->Name().empty())
        return c->Owner()->Name() + u"." + c->Name();
    return c->Name();
}

// The writer lives for this call only; WriteRootComponent flushes it, so a stream failure reaches
// the caller instead of being swallowed by the destructor.
void TStream::WriteComponent(TComponent* Instance)
{
    TWriter writer(*this);
    writer.WriteRootComponent(Instance);
}
