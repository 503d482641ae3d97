// SPDX-License-Identifier: MIT
#include "platform/rtl/Filer.h"

#include "platform/rtl/Encoding_p.h"
#include "platform/rtl/FilerValues_p.h"
#include "platform/rtl/TypInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using platform::DecimalText;
using platform::ExtendedFromBytes;

namespace {

// Component nesting and list nesting deeper than this is refused: real form data stays far
// below it, and recursion must stay bounded for any input.
constexpr int kMaxDepth = 100;

// These are the four tags ReadInt64 accepts. ReadFloat uses the test to take whole numbers as
// floats, SkipValue to spot the optional number before a collection item.
bool IsIntegerTag(TValueType t)
{
    return t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32 ||
           t == TValueType::vaInt64;
}

// Wording for WrongValue's messages. Tags that are read by the same method share one phrase, so a
// message does not tell an 8-bit integer from a 64-bit one.
String TagName(TValueType t)
{
    switch (t) {
    case TValueType::vaNull:
        return u"the end of a list";
    case TValueType::vaList:
        return u"a list";
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64:
        return u"an integer";
    case TValueType::vaExtended:
    case TValueType::vaSingle:
    case TValueType::vaDouble:
        return u"a floating-point number";
    case TValueType::vaCurrency:
        return u"a currency value";
    case TValueType::vaDate:
        return u"a date";
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaWString:
    case TValueType::vaUTF8String:
        return u"a string";
    case TValueType::vaIdent:
        return u"an identifier";
    case TValueType::vaFalse:
    case TValueType::vaTrue:
        return u"a Boolean";
    case TValueType::vaBinary:
        return u"binary data";
    case TValueType::vaSet:
        return u"a set";
    case TValueType::vaNil:
        return u"nil";
    case TValueType::vaCollection:
        return u"a collection";
    }
    return u"an unknown value";
}

// Bytes of a 7-bit string tag; bytes of 0x80 and above are taken as CP932, the code page of
// the systems such streams come from.
String DecodeAnsi(const std::string& bytes)
{
    // Pure 7-bit text needs no code page, so CP932 decoding is left for strings with at least one
    // high byte.
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? FromAscii(bytes) : platform::DecodeCp932(bytes);
}

// Copies the bit pattern into a float; a numeric conversion would turn the bits into a different
// value.
float ReadSingleBits(std::uint32_t bits)
{
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

} // namespace

// The reader's whole state: a buffered window over the stream, and the bookkeeping of one
// component load (owner, components read, references still open, place for messages). The nested
// ReadData, ReadComponent and ReadProperty calls all share it, so what they change for a child has
// to be put back for the parent.
struct [[gnu::visibility("hidden")]] TReader::Impl
{
    TReader& reader_;
    TStream& stream_;
    // Taken once at construction; Left and the length checks count against this value, not the
    // stream's current size.
    Int64 streamSize_ = 0;
    // A window of the stream: buffer[0, end) holds the bytes from stream offset base.
    std::vector<Byte> buffer_ = std::vector<Byte>(4096);
    Int64 base_ = 0;
    // The next byte to deliver, as an index into the window; pos_ <= end_ holds, and pos_ == end_
    // means the next Read must refill.
    std::size_t pos_ = 0;
    std::size_t end_ = 0;

    // New components are created in this owner and existing ones are looked up in it by name.
    // ReadData sets it for the children of one component and then restores it.
    TComponent* owner_ = nullptr;
    // Components in the order they were read, root first and parents before their children,
    // including those that existed already. Loaded is called in this order.
    std::vector<TComponent*> loaded_;
    // The subset of loaded_ that this load made itself, which is what a failed load must free.
    std::vector<TComponent*> created_;
    // A component reference read by name. Its target may come later in the stream, so it is looked
    // up after the whole tree is read; where keeps the place of the property, because the current
    // names have moved on by then.
    struct Fixup {
        TPersistent* instance;
        const TPropInfo* prop;
        String path;
        String where;
    };
    std::vector<Fixup> fixups_;

    // Where we are, for messages.
    String componentName_;
    String propertyName_;
    // The entry that DefineProperties calls are matched against.
    String definedName_;
    // Set by the first DefineProperty or DefineBinaryProperty call whose name matches; later calls
    // for the same entry then do nothing.
    bool definedFound_ = false;
    // Levels of components, lists and collections now open, counted by Enter and Leave.
    int depth_ = 0;

    // Reading starts wherever the stream stands, with an empty window, so the first Read fills it.
    Impl(TReader & r, TStream & s) : reader_(r), stream_(s)
    {
        base_ = s.Position();
        streamSize_ = s.Size();
    }

    // The logical position. The stream's own position runs ahead of it once a window has been
    // filled.
    Int64 Tell() const
    {
        return base_ + Int64(pos_);
    }
    Int64 Left() const
    {
        return streamSize_ - Tell();
    }

    // A target inside the window just moves pos_; the end of the window counts as inside and makes
    // the next Read refill. With base_ 0 and end_ 4096, seeking to 100 sets pos_ to 100, while
    // seeking to 5000 empties the window and sets base_ to 5000.
    void SeekTo(Int64 p)
    {
        if (p >= base_ && p <= base_ + Int64(end_)) {
            pos_ = std::size_t(p - base_);
            return;
        }
        base_ = p;
        pos_ = end_ = 0;
        stream_.SetPosition(p);
    }

    // Puts the stream's position where the reader stopped.
    void Sync()
    {
        stream_.SetPosition(Tell());
    }

    // Names the place as component, or component.property: Button1 and Font.Name give
    // Button1.Font.Name. Empty before a component has been entered.
    String Where() const
    {
        if (componentName_.empty() && propertyName_.empty())
            return {};
        return propertyName_.empty() ? componentName_ : componentName_ + u"." + propertyName_;
    }

    [[noreturn]] void Fail(const String& detail) const
    {
        const String where = Where();
        throw EReadError(where.empty() ? detail : u"Error reading " + where + u": " + detail);
    }

    // Loads the window that follows the current one. Call it with pos_ == end_, since unread bytes
    // would be passed over. The stream is positioned each time, so it does not matter if other
    // code moved it meanwhile. At the end of the stream end_ becomes 0.
    void Fill()
    {
        base_ += Int64(end_);
        pos_ = 0;
        stream_.SetPosition(base_);
        end_ = std::size_t(stream_.Read(buffer_.data(), Int64(buffer_.size())));
    }

    // Checks the whole count first, so a value that is cut short fails before any of it is copied.
    // A read may span windows: for 10 bytes with 4 left in the window, it copies 4, refills and
    // copies 6.
    void Read(void* out, Int64 count)
    {
        if (count < 0 || count > Left())
            Fail(u"unexpected end of form data");
        auto* dst = static_cast<Byte*>(out);
        while (count > 0) {
            if (pos_ == end_) {
                Fill();
                // The count fitted the recorded size, so getting nothing here means the stream
                // delivers less than it announced. Without this test the loop would not end.
                if (end_ == 0)
                    Fail(u"unexpected end of form data");
            }
            const std::size_t n = std::min<std::size_t>(std::size_t(count), end_ - pos_);
            std::memcpy(dst, buffer_.data() + pos_, n);
            pos_ += n;
            dst += n;
            count -= Int64(n);
        }
    }

    // Moves by seeking, so a large value is passed over without being loaded.
    void Skip(Int64 count)
    {
        if (count < 0 || count > Left())
            Fail(u"unexpected end of form data");
        SeekTo(Tell() + count);
    }

    Byte ReadByte()
    {
        Byte b;
        Read(&b, 1);
        return b;
    }

    // Stepping back is possible even when ReadByte refilled the window, because the byte just read
    // lies in the current one and pos_ is at least 1.
    Byte PeekByte()
    {
        const Byte b = ReadByte();
        --pos_;
        return b;
    }

    // Builds a little-endian value byte by byte, whatever the host's byte order. The work is done
    // unsigned and the sign appears in the last conversion: bytes FE FF read as a 16-bit signed
    // value give 0xFFFE, then -2.
    template <class V> V ReadLE()
    {
        Byte b[sizeof(V)];
        Read(b, sizeof(V));
        std::make_unsigned_t<V> u = 0;
        for (std::size_t i = 0; i < sizeof(V); ++i)
            u |= std::make_unsigned_t<V>(b[i]) << (8 * i);
        return V(u);
    }

    // A 32-bit length of a value whose units are unitSize bytes each, checked against what
    // is left.
    Int64 ReadLength(Int64 unitSize)
    {
        // Widened to 64 bits before the multiplication below, so length * unitSize cannot
        // overflow.
        const Int64 length = ReadLE<std::int32_t>();
        if (length < 0)
            Fail(u"negative length " + DecimalText(length));
        // Tested here so that callers can allocate by the result: a corrupt length fails before
        // memory is requested for it. The result counts units, not bytes; a length of 5 with
        // unitSize 2 needs 10 bytes left.
        if (length * unitSize > Left())
            Fail(u"a length of " + DecimalText(length * unitSize) + u" bytes, but only " +
                 DecimalText(Left()) + u" bytes are left");
        return length;
    }

    // The string is allocated before Read checks the count, so pass a count from a single length
    // byte or from ReadLength.
    std::string ReadBytes(Int64 count)
    {
        std::string s(std::size_t(count), '\0');
        Read(s.data(), count);
        return s;
    }

    // vaDouble is the highest tag accepted. Callers switch over the result and rely on larger
    // bytes having been refused here.
    TValueType ToTag(Byte b) const
    {
        if (b > Byte(TValueType::vaDouble))
            Fail(u"invalid value tag " + DecimalText(b));
        return TValueType(b);
    }

    [[noreturn]] void WrongValue(const String& expected, TValueType found) const
    {
        Fail(u"expected " + expected + u", found " + TagName(found));
    }

    // Counts before testing, so level 100 is accepted and level 101 raises. Each successful Enter
    // is paired with a Leave once the level has been read.
    void Enter()
    {
        if (++depth_ > kMaxDepth)
            Fail(u"form data nested too deeply");
    }
    void Leave()
    {
        --depth_;
    }

    // Reading components.
    void ReadData(TComponent * instance);
    void ReadProperty(TComponent * instance);
    void ReadPropValue(TPersistent * target, const TPropInfo* prop);
    TComponent* ReadComponent(TComponent * parent);
    void ResolveFixups();
};

TReader::TReader(TStream& Stream) : TFiler(Stream), FImpl(std::make_unique<Impl>(*this, Stream)) {}

// The window reads ahead, so the stream is moved back to the first byte not yet consumed. An
// exception must not leave a destructor, hence the catch.
TReader::~TReader()
{
    try {
        FImpl->Sync();
    } catch (...) {
        // Only the stream's position after the data read is at stake: what was read has been
        // delivered or its failure reported, and ReadRootComponent positions the stream itself.
    }
}

Int64 TReader::BytesLeft() const
{
    return FImpl->Left();
}

String TReader::CurrentPath() const
{
    return FImpl->Where();
}

// Looks at the tag without consuming it, so a caller can choose the method that then reads tag and
// value together.
TValueType TReader::NextValue()
{
    return FImpl->ToTag(FImpl->PeekByte());
}

TValueType TReader::ReadValue()
{
    return FImpl->ToTag(FImpl->ReadByte());
}

void TReader::ReadListBegin()
{
    const TValueType t = ReadValue();
    if (t != TValueType::vaList)
        FImpl->WrongValue(u"a list", t);
}

// Consumes the closing 0. EndOfList merely peeks at it, so a loop over EndOfList has to be
// followed by this call.
void TReader::ReadListEnd()
{
    const TValueType t = ReadValue();
    if (t != TValueType::vaNull)
        FImpl->WrongValue(u"the end of a list", t);
}

// What follows may be a property name (its length byte) or a component's flags byte, which are
// no value tags: only the 0 that ends the list is looked for.
bool TReader::EndOfList()
{
    return FImpl->PeekByte() == Byte(TValueType::vaNull);
}

// Takes any integer width. Reading through the signed type of that width extends the sign: a
// vaInt8 byte of FF gives -1.
Int64 TReader::ReadInt64()
{
    const TValueType t = ReadValue();
    switch (t) {
    case TValueType::vaInt8:
        return FImpl->ReadLE<std::int8_t>();
    case TValueType::vaInt16:
        return FImpl->ReadLE<std::int16_t>();
    case TValueType::vaInt32:
        return FImpl->ReadLE<std::int32_t>();
    case TValueType::vaInt64:
        return FImpl->ReadLE<std::int64_t>();
    default:
        FImpl->WrongValue(u"an integer", t);
    }
}

Integer TReader::ReadInteger()
{
    const Int64 v = ReadInt64();
    // The width in the stream says nothing about the target: a vaInt64 holding 5 is fine, a value
    // outside Integer's limits is an error rather than being cut off.
    if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max())
        FImpl->Fail(u"integer " + DecimalText(v) + u" out of range");
    return Integer(v);
}

bool TReader::ReadBoolean()
{
    const TValueType t = ReadValue();
    if (t == TValueType::vaTrue)
        return true;
    if (t == TValueType::vaFalse)
        return false;
    FImpl->WrongValue(u"a Boolean", t);
}

// vaString has a one-byte length, so at most 255 bytes; the other forms have a 32-bit length. For
// vaWString that length counts UTF-16 units, each read as two little-endian bytes.
String TReader::ReadString()
{
    const TValueType t = ReadValue();
    switch (t) {
    case TValueType::vaString:
        return DecodeAnsi(FImpl->ReadBytes(FImpl->ReadByte()));
    case TValueType::vaLString:
        return DecodeAnsi(FImpl->ReadBytes(FImpl->ReadLength(1)));
    case TValueType::vaUTF8String:
        return FromUtf8(FImpl->ReadBytes(FImpl->ReadLength(1)));
    case TValueType::vaWString: {
        const Int64 n = FImpl->ReadLength(2);
        String s(std::size_t(n), u'\0');
        for (char16_t& c : s)
            c = char16_t(FImpl->ReadLE<std::uint16_t>());
        return s;
    }
    default:
        FImpl->WrongValue(u"a string", t);
    }
}

// False, True and nil have tags of their own and no text in the stream, so their spelling is
// supplied here. A caller that must tell nil from a name checks NextValue first.
String TReader::ReadIdent()
{
    const TValueType t = ReadValue();
    switch (t) {
    case TValueType::vaIdent:
        return FromUtf8(FImpl->ReadBytes(FImpl->ReadByte()));
    case TValueType::vaFalse:
        return u"False";
    case TValueType::vaTrue:
        return u"True";
    case TValueType::vaNil:
        return u"nil";
    default:
        FImpl->WrongValue(u"an identifier", t);
    }
}

// Peeks at the tag and hands over to the typed readers, which come back here for tags they do not
// handle themselves. The recursion ends because each is called only for a tag it reads directly;
// keep that true when changing the tags of either side.
long double TReader::ReadFloat()
{
    const TValueType t = NextValue();
    switch (t) {
    case TValueType::vaExtended: {
        ReadValue();
        Byte b[10];
        FImpl->Read(b, 10);
        return ExtendedFromBytes(b);
    }
    case TValueType::vaDouble:
        return ReadDouble();
    case TValueType::vaSingle:
        return ReadSingle();
    case TValueType::vaCurrency:
        // Currency is held as a whole number of ten-thousandths: 12345 stands for 1.2345.
        return static_cast<long double>(ReadCurrency()) / 10000;
    case TValueType::vaDate:
        return ReadDate();
    default:
        if (IsIntegerTag(t))
            return static_cast<long double>(ReadInt64());
        FImpl->WrongValue(u"a floating-point number", t);
    }
}

double TReader::ReadDouble()
{
    const TValueType t = NextValue();
    // A date has the same 8-byte form as a double, so both are read here; other numeric tags are
    // converted by way of ReadFloat.
    if (t != TValueType::vaDouble && t != TValueType::vaDate)
        return double(ReadFloat());
    ReadValue();
    const auto bits = FImpl->ReadLE<std::uint64_t>();
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

float TReader::ReadSingle()
{
    const TValueType t = NextValue();
    if (t != TValueType::vaSingle)
        return float(ReadFloat());
    ReadValue();
    return ReadSingleBits(FImpl->ReadLE<std::uint32_t>());
}

// Returns ten-thousandths. A stored currency value comes back exactly; any other number is scaled
// and rounded, so 1.5 gives 15000.
Int64 TReader::ReadCurrency()
{
    const TValueType t = NextValue();
    if (t != TValueType::vaCurrency) {
        const long double v = ReadFloat() * 10000;
        // The limit lies just below the largest Int64, which keeps llround in range. Written as a
        // negated comparison so that NaN, for which every comparison is false, is refused too.
        if (!(std::fabs(v) < 9.2e18L))
            FImpl->Fail(u"currency value out of range");
        return Int64(std::llround(v));
    }
    ReadValue();
    return FImpl->ReadLE<std::int64_t>();
}

double TReader::ReadDate()
{
    return ReadDouble();
}

std::vector<Byte> TReader::ReadBinary()
{
    const TValueType t = ReadValue();
    if (t != TValueType::vaBinary)
        FImpl->WrongValue(u"binary data", t);
    // The length has been checked against the bytes left before the vector is allocated; a length
    // of 0 gives an empty vector.
    const Int64 n = FImpl->ReadLength(1);
    std::vector<Byte> data(static_cast<std::size_t>(n));
    FImpl->Read(data.data(), n);
    return data;
}

// Expects the vaSet tag to have been consumed already. The names follow without tags, and a zero
// length byte, read as an empty name, ends the set.
std::vector<String> TReader::ReadSetNames()
{
    std::vector<String> names;
    for (;;) {
        String name = ReadStr();
        if (name.empty())
            return names;
        names.push_back(std::move(name));
    }
}

// Consumes one complete value, tag included, descending into lists and collections. DefineProperty
// relies on it to find where an entry ends, so the sizes here must agree with those in the reading
// methods.
void TReader::SkipValue()
{
    const TValueType t = ReadValue();
    switch (t) {
    case TValueType::vaNull:
        // A bare 0 closes a list and is no value. Fail does not return, so control does not run on
        // into the next case.
        FImpl->Fail(u"unexpected end of a list");
    case TValueType::vaList:
        FImpl->Enter();
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        FImpl->Leave();
        return;
    case TValueType::vaInt8:
        FImpl->Skip(1);
        return;
    case TValueType::vaInt16:
        FImpl->Skip(2);
        return;
    case TValueType::vaInt32:
    case TValueType::vaSingle:
        FImpl->Skip(4);
        return;
    case TValueType::vaExtended:
        FImpl->Skip(10);
        return;
    case TValueType::vaInt64:
    case TValueType::vaCurrency:
    case TValueType::vaDate:
    case TValueType::vaDouble:
        FImpl->Skip(8);
        return;
    case TValueType::vaString:
    case TValueType::vaIdent:
        FImpl->Skip(FImpl->ReadByte());
        return;
    case TValueType::vaLString:
    case TValueType::vaUTF8String:
    case TValueType::vaBinary:
        FImpl->Skip(FImpl->ReadLength(1));
        return;
    case TValueType::vaWString:
        // ReadLength gives UTF-16 units, while Skip wants bytes.
        FImpl->Skip(FImpl->ReadLength(2) * 2);
        return;
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
        return;
    case TValueType::vaSet:
        // Members are length-prefixed names closed by a zero length: 02 61 62 00 skips one
        // two-byte name and stops.
        for (Byte n; (n = FImpl->ReadByte()) != 0;)
            FImpl->Skip(n);
        return;
    case TValueType::vaCollection:
        FImpl->Enter();
        while (!EndOfList()) {
            // An item may have an integer in front of its list; it is read and dropped.
            if (IsIntegerTag(NextValue()))
                ReadInt64();
            ReadListBegin();
            // An item is a list of pairs, an untagged property name and then a tagged value, with
            // its own closing 0 besides the one that closes the collection.
            while (!EndOfList()) {
                ReadStr();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        FImpl->Leave();
        return;
    }
}

void TReader::ReadSignature()
{
    char sig[4] = {};
    // Tested apart from Read so that a short stream is reported as a wrong format, not as an
    // unexpected end.
    if (FImpl->Left() < 4)
        FImpl->Fail(u"invalid stream format: too short for a component stream");
    FImpl->Read(sig, 4);
    if (std::memcmp(sig, "TPF0", 4) != 0)
        FImpl->Fail(u"invalid stream format: the signature TPF0 is missing");
}

// Reads a name without a value tag: one length byte, then that many bytes of UTF-8. Class,
// component, property and set member names have this form.
String TReader::ReadStr()
{
    return FromUtf8(FImpl->ReadBytes(FImpl->ReadByte()));
}

// A component may start with a flags byte whose high four bits are all set; otherwise the byte
// peeked at is the length of the class name and stays unread. F3 gives flags 3, while 07 gives 0
// and begins a seven-byte name. With ffChildPos a tagged integer follows, else ChildPos is 0.
Byte TReader::ReadPrefix(Integer& ChildPos)
{
    ChildPos = 0;
    const Byte b = FImpl->PeekByte();
    if ((b & 0xF0) != 0xF0)
        return 0;
    FImpl->ReadByte();
    const Byte flags = b & 0x0F;
    if (flags & ffChildPos)
        ChildPos = ReadInteger();
    return flags;
}

// Called back from the DefineProperties that ReadProperty runs on the target. A call acts if its
// name is the entry being read and no earlier call took it; the others return without touching the
// stream.
void TReader::DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc, bool)
{
    Impl& m = *FImpl;
    if (m.definedFound_ || !SameText(Name, m.definedName_))
        return;
    m.definedFound_ = true;
    // The entry's extent, so the reader goes on after it whatever the callback consumed.
    const Int64 start = m.Tell();
    SkipValue();
    const Int64 end = m.Tell();
    m.SeekTo(start);
    if (ReadData)
        ReadData(*this);
    m.SeekTo(end);
}

void TReader::DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc, bool)
{
    Impl& m = *FImpl;
    if (m.definedFound_ || !SameText(Name, m.definedName_))
        return;
    m.definedFound_ = true;
    // The callback gets a copy of the value in a stream of its own. It cannot read into the next
    // entry, and bytes it leaves unread do not matter, since the reader already stands after the
    // value.
    const std::vector<Byte> data = ReadBinary();
    TMemoryStream s;
    s.WriteBuffer(data.data(), Int64(data.size()));
    s.SetPosition(0);
    if (ReadData)
        ReadData(s);
}

// Reads one whole component tree, into Root if given, else into a new component of the class the
// stream names. The order matters: properties and children first, then references between
// components, then Loaded on all of them. On failure the components made here are freed before the
// exception goes on.
TComponent* TReader::ReadRootComponent(TComponent* Root)
{
    Impl& m = *FImpl;
    ReadSignature();
    Integer childPos = 0;
    // Read to get past the optional flags byte; the root does not use the flags or position.
    ReadPrefix(childPos);
    const String className = ReadStr();
    const String name = ReadStr();
    bool createdRoot = false;
    if (!Root) {
        const TClass cls = FindClass(className);
        if (!cls->InheritsFrom(TComponent::StaticClass()) || !cls->CanCreate())
            m.Fail(u"cannot create a component of class " + className);
        Root = cls->CreateComponent(nullptr);
        createdRoot = true;
    } else if (!Root->ClassType()->InheritsFrom(className)) {
        m.Fail(u"the stream holds a " + className + u", which a " + Root->ClassName() + u" cannot read");
    }
    // Set before any data is read, because handler lookup, reference lookup and the fallback owner
    // all use the root.
    FRoot = FLookupRoot = Root;
    m.componentName_ = name.empty() ? Root->ClassName() : name;
    try {
        Root->FComponentState.Include(csLoading).Include(csReading);
        // Outside the designer the root's name is made unique within its owner: if another
        // component is called Form1, it tries Form1_1, then Form1_2. Finding Root itself under the
        // name is no clash.
        if (!Root->FComponentState.Contains(csDesigning)) {
            String unique = name;
            if (TComponent* owner = Root->Owner(); owner && !name.empty())
                for (Integer i = 1;; ++i) {
                    const TComponent* other = owner->FindComponent(unique);
                    if (!other || other == Root)
                        break;
                    unique = name + u"_" + DecimalText(i);
                }
            Root->SetName(unique);
        }
        m.loaded_.push_back(Root);
        m.ReadData(Root);
        m.ResolveFixups();
    } catch (...) {
        // Freed newest first, so a child goes before the owner it was created in. Components that
        // existed before the load are not in created_ and remain.
        for (auto it = m.created_.rbegin(); it != m.created_.rend(); ++it)
            (*it)->Free();
        Root->FComponentState.Exclude(csReading).Exclude(csLoading);
        if (createdRoot)
            Root->Free();
        m.Sync();
        // Rethrown to sort by type: an EComponentError, raised for instance while setting a name,
        // becomes an EReadError that says where. Where still describes the point of failure, as
        // the nested calls restore the component name only on normal return.
        try {
            throw;
        } catch (const EComponentError& e) {
            throw EReadError(m.Where().empty() ? e.Message()
                                               : u"Error reading " + m.Where() + u": " + e.Message());
        }
    }
    m.Sync();
    // csReading is cleared on all components before the first Loaded runs, so no Loaded sees
    // another component of this load still marked as reading.
    for (TComponent* c : m.loaded_)
        c->FComponentState.Exclude(csReading);
    // Loaded runs the components' own code, so the list is taken out of the reader's state before
    // the calls.
    const std::vector<TComponent*> loaded = std::move(m.loaded_);
    for (TComponent* c : loaded)
        c->Loaded();
    return Root;
}

// Reads what follows a component's header: properties up to a 0, then child components up to
// another 0. It recurses through ReadComponent.
void TReader::Impl::ReadData(TComponent* instance)
{
    while (!reader_.EndOfList())
        ReadProperty(instance);
    reader_.ReadListEnd();
    // From here on errors concern the children, so the last property's name must not appear in the
    // messages.
    propertyName_.clear();
    TComponent* savedOwner = owner_;
    // The instance may name another owner for its children; without one they belong to the root.
    owner_ = instance->GetChildOwner();
    if (!owner_)
        owner_ = reader_.FRoot;
    TComponent* parent = instance->GetChildParent();
    // A component may begin with a flags byte (inherited, child position), which is no value
    // tag: only the 0 that ends the list is looked for here.
    while (PeekByte() != 0)
        ReadComponent(parent);
    reader_.ReadListEnd();
    // The caller goes on with siblings of instance, which need the owner that was in force before.
    owner_ = savedOwner;
}

// Reads one child with all its contents. A component of that name already in owner_ is updated in
// place; otherwise one is created.
TComponent* TReader::Impl::ReadComponent(TComponent* parent)
{
    Enter();
    const String savedComponent = componentName_;
    propertyName_.clear();
    Integer childPos = 0;
    const Byte flags = reader_.ReadPrefix(childPos);
    const String className = reader_.ReadStr();
    const String name = reader_.ReadStr();
    componentName_ = name.empty() ? className : name;
    TComponent* c = owner_->FindComponent(name);
    if (c) {
        if (!c->ClassType()->InheritsFrom(className))
            Fail(u"the stream's " + className + u" has the name of a " + c->ClassName() +
                 u" that exists already");
    } else {
        // Inherited and inline components must have been made beforehand, so a missing one is an
        // error and not a reason to create it.
        if (flags & (ffInherited | ffInline))
            Fail(u"the inherited component " + name + u" does not exist");
        const TClass cls = FindClass(className);
        if (!cls->InheritsFrom(TComponent::StaticClass()) || !cls->CanCreate())
            Fail(u"cannot create a component of class " + className);
        c = cls->CreateComponent(owner_);
        // Recorded before SetName, which may raise, so that a failed load still frees the
        // component.
        created_.push_back(c);
        c->FComponentState.Include(csLoading).Include(csReading);
        c->SetName(name);
    }
    c->FComponentState.Include(csLoading).Include(csReading);
    if (parent)
        c->SetParentComponent(parent);
    if (flags & ffChildPos)
        c->SetComponentIndex(childPos);
    // Added before its data is read, which puts a parent ahead of its children in loaded_.
    loaded_.push_back(c);
    ReadData(c);
    componentName_ = savedComponent;
    Leave();
    return c;
}

// Resolves a dotted path to the object that holds the last property. For Font.Name the loop takes
// Font (dot at 4), moves target to that object and sets from to 5, leaving Name as the last part.
void TReader::Impl::ReadProperty(TComponent* instance)
{
    const String path = reader_.ReadStr();
    propertyName_ = path;
    if (path.empty())
        Fail(u"a property without a name");
    TPersistent* target = instance;
    std::size_t from = 0;
    for (std::size_t dot; (dot = path.find(u'.', from)) != String::npos; from = dot + 1) {
        const String segment = path.substr(from, dot - from);
        const TPropInfo* p = target->ClassType()->FindProperty(segment);
        // Each part before the last must be an object property, as the walk goes on inside the
        // object it returns.
        if (!p || p->Kind != TTypeKind::Class)
            Fail(u"property " + segment + u" does not exist");
        target = p->GetObj(*target);
        if (!target)
            Fail(u"property " + segment + u" has no object");
    }
    const String last = path.substr(from);
    if (const TPropInfo* p = target->ClassType()->FindProperty(last)) {
        ReadPropValue(target, p);
        return;
    }
    // No property of that name, so the target's DefineProperties may claim the entry: it offers
    // its names, and the one equal to definedName_ reads the value.
    definedName_ = last;
    definedFound_ = false;
    target->DefineProperties(reader_);
    // Copied out so that the matching state is reset before a possible Fail.
    const bool found = definedFound_;
    definedFound_ = false;
    definedName_.clear();
    if (!found)
        Fail(u"property " + last + u" does not exist");
}

// Stores one value according to the property's kind. The tag is merely peeked at first, because
// the method chosen in each branch consumes it along with the value.
void TReader::Impl::ReadPropValue(TPersistent* target, const TPropInfo* p)
{
    if (p->Kind == TTypeKind::Class)
        Fail(u"property " + p->Name + u" holds an object, whose properties are written one by one");
    if (p->ReadOnly)
        Fail(u"property " + p->Name + u" is read-only");
    const TValueType t = reader_.NextValue();
    switch (p->Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Color: {
        if (t == TValueType::vaIdent) {
            const String ident = reader_.ReadIdent();
            Integer v = 0;
            // Named constants are valid just for properties with an identifier table.
            if (!p->Idents || !IdentToInt(*p->Idents, ident, v))
                Fail(u"invalid property value " + ident);
            p->SetOrd(*target, v);
        } else if (IsIntegerTag(t)) {
            p->SetOrd(*target, reader_.ReadInteger());
        } else {
            WrongValue(u"an integer", t);
        }
        return;
    }
    case TTypeKind::Boolean:
        if (t == TValueType::vaFalse || t == TValueType::vaTrue) {
            p->SetOrd(*target, reader_.ReadBoolean());
        } else if (t == TValueType::vaIdent) {
            const String ident = reader_.ReadIdent();
            if (!SameText(ident, u"True") && !SameText(ident, u"False"))
                Fail(u"invalid property value " + ident);
            p->SetOrd(*target, SameText(ident, u"True"));
        } else {
            WrongValue(u"a Boolean", t);
        }
        return;
    case TTypeKind::Enumeration: {
        if (t != TValueType::vaIdent)
            WrongValue(u"an identifier", t);
        const String ident = reader_.ReadIdent();
        const Integer v = p->EnumType->IndexOf(ident);
        if (v < 0)
            Fail(u"invalid property value " + ident);
        p->SetOrd(*target, v);
        return;
    }
    case TTypeKind::Set: {
        if (t != TValueType::vaSet)
            WrongValue(u"a set", t);
        reader_.ReadValue();
        std::uint64_t bits = 0;
        for (const String& name : reader_.ReadSetNames()) {
            // The member's ordinal is its bit number, so members 0 and 3 give 1 | 8 = 9. Ordinals
            // of 64 and up do not fit the mask and are refused.
            const Integer v = p->EnumType->IndexOf(name);
            if (v < 0 || v >= 64)
                Fail(u"invalid set member " + name);
            bits |= std::uint64_t(1) << v;
        }
        p->SetOrd(*target, Int64(bits));
        return;
    }
    case TTypeKind::String:
        p->SetStr(*target, reader_.ReadString());
        return;
    case TTypeKind::Component:
        if (t == TValueType::vaNil) {
            reader_.ReadValue();
            p->SetComp(*target, nullptr);
        } else if (t == TValueType::vaIdent) {
            // The named component may not have been read yet, so the assignment waits for
            // ResolveFixups. Where is called now, while it still names this property.
            fixups_.push_back({target, p, reader_.ReadIdent(), Where()});
        } else {
            WrongValue(u"a component name", t);
        }
        return;
    case TTypeKind::Method: {
        if (t == TValueType::vaNil) {
            reader_.ReadValue();
            p->SetEvent(*target, {}, {});
            return;
        }
        if (t != TValueType::vaIdent)
            WrongValue(u"a handler name", t);
        const String name = reader_.ReadIdent();
        TComponent* root = reader_.FRoot;
        const TMethodInfo* m = root->ClassType()->FindMethod(name);
        // In the designer the handler's code need not exist: its name is kept with nothing bound
        // to it. Elsewhere a missing handler is an error.
        if (!m) {
            if (!root->ComponentState().Contains(csDesigning))
                Fail(u"handler " + name + u" is not published by " + root->ClassName());
            p->SetEvent(*target, name, {});
            return;
        }
        // The event calls the handler with its own parameters, so the signatures must be equal
        // before the method is bound to the root.
        if (m->Signature != p->EventSignature)
            Fail(u"handler " + name + u" does not have the event's parameters");
        p->SetEvent(*target, name, m->Bind(*root));
        return;
    }
    case TTypeKind::Class:
        return;
    }
}

// Assigns the references gathered by ReadPropValue, once all components exist. A dotted path is
// followed from the root, each part looked up in the component found before it.
void TReader::Impl::ResolveFixups()
{
    TComponent* root = reader_.FRoot;
    for (const Fixup& f : fixups_) {
        TComponent* current = root;
        TComponent* found = nullptr;
        std::size_t from = 0;
        for (std::size_t i = 0;; ++i) {
            const std::size_t dot = f.path.find(u'.', from);
            const String segment = f.path.substr(from, dot == String::npos ? String::npos : dot - from);
            // Owner stands for the component reached so far, so the walk stays where it is.
            if (SameText(segment, u"Owner"))
                found = current;
            else
                found = current->FindComponent(segment);
            // The first part may also be the root's own name or a global component. For
            // Form2.Edit1, Form2 is not found inside the root, so it is sought globally, and Edit1
            // is then looked up in it.
            if (!found && i == 0) {
                found = SameText(segment, root->Name()) ? root : FindGlobalComponent(segment);
            }
            if (!found || dot == String::npos)
                break;
            current = found;
            from = dot + 1;
        }
        // A name that nothing answers to stays unresolved: the property keeps its value.
        if (!found)
            continue;
        // The target's class is known only now, so the type check that other kinds get while
        // reading happens here, with the place saved in the fixup.
        if (!found->ClassType()->InheritsFrom(f.prop->PropClass)) {
            throw EReadError(u"Error reading " + f.where + u": " + f.path + u" is a " + found->ClassName() +
                             u", not a " + f.prop->PropClass->ClassName());
        }
        f.prop->SetComp(*f.instance, found);
    }
    fixups_.clear();
}

// The reader lasts for this one call and leaves the stream right after the component, so
// components stored one behind another can be read by repeated calls.
TComponent* TStream::ReadComponent(TComponent* Instance)
{
    TReader reader(*this);
    return reader.ReadRootComponent(Instance);
}
