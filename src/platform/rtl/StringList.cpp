// SPDX-License-Identifier: MIT
#include "platform/rtl/StringList.h"

#include "platform/rtl/Encoding_p.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>

namespace {

QString ToQ(const String& s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// The locale's collators, made once: case ignored, and case respected.
const QCollator& Collator(bool caseSensitive)
{
    static const QCollator insensitive = [] {
        QCollator c{QLocale::system()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    static const QCollator sensitive = [] {
        QCollator c{QLocale::system()};
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    return caseSensitive ? sensitive : insensitive;
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

int CompareCodeUnits(const QString& a, const QString& b)
{
    return Sign(QString::compare(a, b, Qt::CaseSensitive));
}

// A total order whose equal strings are exactly the equal ones: the locale's order first,
// then code units.
int LocaleCompare(const QString& a, const QString& b, bool caseSensitive)
{
    if (a == b)
        return 0;
    if (const int c = Sign(Collator(caseSensitive).compare(a, b)))
        return c;
    if (!caseSensitive)
        if (const int c = Sign(Collator(true).compare(a, b)))
            return c;
    return CompareCodeUnits(a, b);
}

String DecodeText(const std::string& bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        return FromUtf8(std::string_view(bytes).substr(3));
    if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        const bool little = byte(0) == 0xFF;
        String out;
        out.reserve(bytes.size() / 2);
        std::size_t i = 2;
        for (; i + 1 < bytes.size(); i += 2)
            out += little ? char16_t(byte(i) | byte(i + 1) << 8) : char16_t(byte(i) << 8 | byte(i + 1));
        if (i < bytes.size())
            out += u'\uFFFD'; // an odd last byte
        return out;
    }
    if (platform::IsValidUtf8(bytes))
        return FromUtf8(bytes);
    return platform::DecodeCp932(bytes);
}

} // namespace

// TStrings

QVPREV_REGISTER_CLASS(TStrings)
void TStrings::DeclarePublished(TClassBuilder<TStrings>&) {}

void TStrings::IndexError(Integer Index)
{
    throw EListError(u"List index out of bounds (" + FromAscii(std::to_string(Index)) + u")");
}

void TStrings::Put(Integer Index, const String& S)
{
    TObject* object = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, object);
}

TObject* TStrings::GetObject(Integer) const
{
    return nullptr;
}

void TStrings::PutObject(Integer, TObject*) {}

Integer TStrings::Add(const String& S)
{
    const Integer index = Count();
    Insert(index, S);
    return index;
}

Integer TStrings::AddObject(const String& S, TObject* AObject)
{
    const Integer index = Add(S);
    if (index >= 0)
        PutObject(index, AObject);
    return index;
}

void TStrings::InsertObject(Integer Index, const String& S, TObject* AObject)
{
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::AddStrings(const TStrings& Strings)
{
    BeginUpdate();
    for (Integer i = 0; i < Strings.Count(); ++i)
        AddObject(Strings.Get(i), Strings.GetObject(i));
    EndUpdate();
}

Integer TStrings::IndexOf(const String& S) const
{
    for (Integer i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), S) == 0)
            return i;
    return -1;
}

Integer TStrings::IndexOfObject(const TObject* AObject) const
{
    for (Integer i = 0; i < Count(); ++i)
        if (GetObject(i) == AObject)
            return i;
    return -1;
}

void TStrings::Exchange(Integer Index1, Integer Index2)
{
    const String s1 = Get(Index1);
    TObject* o1 = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s1);
    PutObject(Index2, o1);
}

String TStrings::Text() const
{
    String out;
    for (Integer i = 0; i < Count(); ++i) {
        out += Get(i);
        out += u'\n';
    }
    return out;
}

void TStrings::SetText(const String& Value)
{
    BeginUpdate();
    Clear();
    std::size_t start = 0;
    const std::size_t n = Value.size();
    while (start < n) {
        std::size_t end = start;
        while (end < n && Value[end] != u'\r' && Value[end] != u'\n')
            ++end;
        Add(Value.substr(start, end - start));
        if (end < n && Value[end] == u'\r' && end + 1 < n && Value[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    EndUpdate();
}

void TStrings::LoadFromFile(const String& FileName)
{
    TMemoryStream file;
    file.LoadFromFile(FileName);
    LoadFromStream(file);
}

void TStrings::LoadFromStream(TStream& Stream)
{
    const Int64 size = std::max<Int64>(Stream.Size() - Stream.Position(), 0);
    std::string bytes(std::size_t(size), '\0');
    Stream.ReadBuffer(bytes.data(), size);
    SetText(DecodeText(bytes));
}

void TStrings::SaveToFile(const String& FileName) const
{
    TMemoryStream data;
    SaveToStream(data);
    data.SaveToFile(FileName);
}

void TStrings::SaveToStream(TStream& Stream) const
{
    std::string utf8 = ToUtf8(Text());
    // A text that begins with U+FEFF gets a byte-order mark, or reading it back would take its
    // first character for one.
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.insert(0, "\xEF\xBB\xBF");
    Stream.WriteBuffer(utf8.data(), Int64(utf8.size()));
}

void TStrings::BeginUpdate()
{
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::Assign(const TPersistent* Source)
{
    if (const auto* strings = dynamic_cast<const TStrings*>(Source)) {
        if (strings == this)
            return;
        BeginUpdate();
        Clear();
        AddStrings(*strings);
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}

void TStrings::DefineProperties(TFiler& Filer)
{
    TPersistent::DefineProperties(Filer);
    Filer.DefineProperty(
        u"Strings",
        [this](TReader& r) {
            BeginUpdate();
            Clear();
            r.ReadListBegin();
            while (!r.EndOfList())
                Add(r.ReadString());
            r.ReadListEnd();
            EndUpdate();
        },
        [this](TWriter& w) {
            w.WriteListBegin();
            for (Integer i = 0; i < Count(); ++i)
                w.WriteString(Get(i));
            w.WriteListEnd();
        },
        Count() > 0);
}

int TStrings::CompareStrings(const String& S1, const String& S2) const
{
    return LocaleCompare(ToQ(S1).toCaseFolded(), ToQ(S2).toCaseFolded(), false);
}

// TStringList

QVPREV_REGISTER_CLASS(TStringList)
void TStringList::DeclarePublished(TClassBuilder<TStringList>&) {}

int TStringList::CompareStrings(const String& S1, const String& S2) const
{
    if (FCaseSensitive)
        return LocaleCompare(ToQ(S1), ToQ(S2), true);
    return TStrings::CompareStrings(S1, S2);
}

String TStringList::Get(Integer Index) const
{
    if (Index < 0 || Index >= Count())
        IndexError(Index);
    return FItems[std::size_t(Index)].text;
}

void TStringList::Put(Integer Index, const String& S)
{
    if (FSorted)
        throw EListError(u"Operation not allowed on sorted list");
    if (Index < 0 || Index >= Count())
        IndexError(Index);
    Changing();
    FItems[std::size_t(Index)].text = S;
    Changed();
}

TObject* TStringList::GetObject(Integer Index) const
{
    if (Index < 0 || Index >= Count())
        IndexError(Index);
    return FItems[std::size_t(Index)].object;
}

void TStringList::PutObject(Integer Index, TObject* AObject)
{
    if (Index < 0 || Index >= Count())
        IndexError(Index);
    Changing();
    FItems[std::size_t(Index)].object = AObject;
    Changed();
}

void TStringList::Insert(Integer Index, const String& S)
{
    if (FSorted)
        throw EListError(u"Operation not allowed on sorted list");
    if (Index < 0 || Index > Count())
        IndexError(Index);
    InsertItem(Index, S, nullptr);
}

void TStringList::InsertItem(Integer Index, const String& S, TObject* AObject)
{
    Changing();
    FItems.insert(FItems.begin() + Index, Item{S, AObject});
    Changed();
}

Integer TStringList::Add(const String& S)
{
    if (!FSorted) {
        InsertItem(Count(), S, nullptr);
        return Count() - 1;
    }
    Integer index = 0;
    if (Find(S, index)) {
        if (FDuplicates == dupIgnore)
            return index;
        if (FDuplicates == dupError)
            throw EListError(u"String list does not allow duplicates");
        // Equal strings keep the order they came in.
        while (index < Count() && CompareStrings(FItems[std::size_t(index)].text, S) == 0)
            ++index;
    }
    InsertItem(index, S, nullptr);
    return index;
}

void TStringList::Delete(Integer Index)
{
    if (Index < 0 || Index >= Count())
        IndexError(Index);
    Changing();
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TStringList::Clear()
{
    if (FItems.empty())
        return;
    Changing();
    FItems.clear();
    Changed();
}

Integer TStringList::IndexOf(const String& S) const
{
    if (!FSorted)
        return TStrings::IndexOf(S);
    Integer index = 0;
    return Find(S, index) ? index : -1;
}

void TStringList::Exchange(Integer Index1, Integer Index2)
{
    if (Index1 < 0 || Index1 >= Count())
        IndexError(Index1);
    if (Index2 < 0 || Index2 >= Count())
        IndexError(Index2);
    Changing();
    std::swap(FItems[std::size_t(Index1)], FItems[std::size_t(Index2)]);
    Changed();
}

bool TStringList::Find(const String& S, Integer& Index) const
{
    // The first position whose string is not less than S.
    Integer low = 0;
    Integer high = Count();
    while (low < high) {
        const Integer mid = low + (high - low) / 2;
        if (CompareStrings(FItems[std::size_t(mid)].text, S) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    Index = low;
    return low < Count() && CompareStrings(FItems[std::size_t(low)].text, S) == 0;
}

void TStringList::Sort()
{
    Changing();
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const Item& a, const Item& b) { return CompareStrings(a.text, b.text) < 0; });
    Changed();
}

void TStringList::CustomSort(const std::function<int(TStringList&, Integer, Integer)>& Compare)
{
    // Sorts positions, comparing through the caller's function on the unchanged list.
    std::vector<Integer> order(FItems.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = Integer(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](Integer a, Integer b) { return Compare(*this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(FItems.size());
    for (const Integer i : order)
        sorted.push_back(FItems[std::size_t(i)]);
    Changing();
    FItems = std::move(sorted);
    Changed();
}

void TStringList::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    if (Value)
        Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (FCaseSensitive == Value)
        return;
    FCaseSensitive = Value;
    if (FSorted)
        Sort();
}

void TStringList::SetUpdateState(bool Updating)
{
    if (Updating)
        Changing();
    else
        Changed();
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}
