// SPDX-License-Identifier: MIT
// TStrings, the abstract list of strings (each with an optional object), and TStringList,
// the list that stores them.
//
// Comparison (IndexOf, Find, Sort, duplicates) follows the framework's default: case
// ignored, in the order of the user's locale. Two strings are the same when they differ
// only in case; full-width and half-width forms, or hiragana and katakana, stay different.
// With CaseSensitive, strings are the same only when equal.
//
// Text files: LoadFromFile reads one string per line (CR, LF or CR LF; a last line break
// adds no empty string). The encoding comes from a byte-order mark (UTF-8, UTF-16 LE or
// BE); without one, valid UTF-8 is UTF-8 and anything else is CP932. SaveToFile writes
// UTF-8 lines ending in LF, replacing the file atomically, with no byte-order mark unless the
// text begins with U+FEFF.
#pragma once

#include "platform/rtl/Event.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Streams.h"

#include <functional>
#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TStrings : public TPersistent {
    QVPREV_CLASS(TStrings, TPersistent);

public:
    virtual Integer Count() const = 0;
    // The string at Index; EListError when out of range.
    virtual String Get(Integer Index) const = 0;
    virtual void Put(Integer Index, const String& S);
    virtual TObject* GetObject(Integer Index) const;
    virtual void PutObject(Integer Index, TObject* AObject);
    virtual void Insert(Integer Index, const String& S) = 0;
    virtual void Delete(Integer Index) = 0;
    virtual void Clear() = 0;

    String Strings(Integer Index) const { return Get(Index); }
    String operator[](Integer Index) const { return Get(Index); }
    TObject* Objects(Integer Index) const { return GetObject(Index); }

    // Index of the new string.
    virtual Integer Add(const String& S);
    Integer AddObject(const String& S, TObject* AObject);
    void InsertObject(Integer Index, const String& S, TObject* AObject);
    void AddStrings(const TStrings& Strings);
    // The first index holding S (by the list's comparison), -1 if none.
    virtual Integer IndexOf(const String& S) const;
    Integer IndexOfObject(const TObject* AObject) const;
    virtual void Exchange(Integer Index1, Integer Index2);

    // The strings, each followed by a line break (LF).
    String Text() const;
    // Replaces the strings with the lines of Value (CR, LF or CR LF).
    void SetText(const String& Value);

    void LoadFromFile(const String& FileName);
    // Reads from Stream's position to its end.
    void LoadFromStream(TStream& Stream);
    void SaveToFile(const String& FileName) const;
    void SaveToStream(TStream& Stream) const;

    // Changes between BeginUpdate and the matching EndUpdate are reported once.
    void BeginUpdate();
    void EndUpdate();

    void Assign(const TPersistent* Source) override;
    // Form data: Strings = ('a' 'b'), written when there are strings.
    void DefineProperties(TFiler& Filer) override;

protected:
    // <0, 0, >0: the list's comparison.
    virtual int CompareStrings(const String& S1, const String& S2) const;
    virtual void SetUpdateState(bool Updating);
    Integer UpdateCount() const { return FUpdateCount; }
    [[noreturn]] static void IndexError(Integer Index);

private:
    Integer FUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
    QVPREV_CLASS(TStringList, TStrings);

public:
    TStringList() = default;

    Integer Count() const override { return Integer(FItems.size()); }
    String Get(Integer Index) const override;
    void Put(Integer Index, const String& S) override;
    TObject* GetObject(Integer Index) const override;
    void PutObject(Integer Index, TObject* AObject) override;
    void Insert(Integer Index, const String& S) override;
    void Delete(Integer Index) override;
    void Clear() override;
    Integer Add(const String& S) override;
    Integer IndexOf(const String& S) const override;
    void Exchange(Integer Index1, Integer Index2) override;

    // Sorts in the list's order (stable: equal strings keep their order).
    virtual void Sort();
    // Sorts by Compare(list, i, j) (<0, 0, >0), stable.
    void CustomSort(const std::function<int(TStringList&, Integer, Integer)>& Compare);
    // In a sorted list: true when S is present, Index its position or where it would go.
    bool Find(const String& S, Integer& Index) const;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    int CompareStrings(const String& S1, const String& S2) const override;
    void SetUpdateState(bool Updating) override;
    virtual void Changed();
    virtual void Changing();

private:
    struct Item {
        String text;
        TObject* object = nullptr;
    };
    void InsertItem(Integer Index, const String& S, TObject* AObject);

    std::vector<Item> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
};

#pragma GCC visibility pop
