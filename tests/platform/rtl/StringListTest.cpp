// SPDX-License-Identifier: MIT
#include "platform/rtl/StringList.h"

#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::vector<String> Items(const TStrings& list)
{
    std::vector<String> v;
    for (Integer i = 0; i < list.Count(); ++i)
        v.push_back(list[i]);
    return v;
}

std::filesystem::path Scratch(const std::string& name)
{
    return qvtest::ScratchFolder() / name;
}

} // namespace

TEST(StringList, EditsByIndex)
{
    TStringList list;
    list.Add(u"b");
    list.Insert(0, u"a");
    list.Add(u"c");
    list.Delete(1);
    EXPECT_EQ(Items(list), (std::vector<String>{u"a", u"c"}));
    list.Put(1, u"C");
    EXPECT_EQ(list.Strings(1), u"C");
    EXPECT_EQ(list.IndexOf(u"c"), 1); // case ignored
    EXPECT_EQ(list.IndexOf(u"x"), -1);
    EXPECT_THROW(list.Get(2), EListError);
    EXPECT_THROW(list.Insert(3, u"x"), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, SortsCaseInsensitivelyAndKeepsEqualStringsInOrder)
{
    TStringList list;
    for (const char16_t* s : {u"b", u"C", u"a", u"B", u"Canon iP", u"canon G"})
        list.Add(s);
    list.Sort();
    EXPECT_EQ(Items(list), (std::vector<String>{u"a", u"b", u"B", u"C", u"canon G", u"Canon iP"}));

    // Case alone makes no difference; width and kana do.
    EXPECT_EQ(list.IndexOf(u"CANON g"), 4);
    EXPECT_EQ(list.IndexOf(u"ａ"), -1);
    TStringList kana;
    kana.Add(u"あ");
    EXPECT_EQ(kana.IndexOf(u"ア"), -1);

    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf(u"CANON g"), -1);
}

TEST(StringList, SortedListsPlaceAndFindStrings)
{
    TStringList list;
    list.SetSorted(true);
    for (const char16_t* s : {u"PDF", u"Brother", u"canon", u"brother"})
        list.Add(s);
    EXPECT_EQ(Items(list), (std::vector<String>{u"Brother", u"canon", u"PDF"})); // dupIgnore
    Integer index = -1;
    EXPECT_TRUE(list.Find(u"CANON", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find(u"epson", index));
    EXPECT_EQ(index, 2);
    EXPECT_THROW(list.Insert(0, u"x"), EListError);

    list.SetDuplicates(dupError);
    EXPECT_THROW(list.Add(u"pdf"), EListError);
    list.SetDuplicates(dupAccept);
    EXPECT_EQ(list.Add(u"pdf"), 3);
    EXPECT_EQ(list.Count(), 4);
}

TEST(StringList, ChangesAreReportedOncePerUpdate)
{
    TStringList list;
    int changes = 0;
    list.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        ++changes;
    };
    list.Add(u"x");
    EXPECT_EQ(changes, 1);
    list.SetText(u"a\nb\nc");
    EXPECT_EQ(changes, 2);
}

TEST(StringList, TextSplitsEveryKindOfLineBreak)
{
    TStringList list;
    list.SetText(u"one\r\ntwo\rthree\n\nfive\n");
    EXPECT_EQ(Items(list), (std::vector<String>{u"one", u"two", u"three", u"", u"five"}));
    EXPECT_EQ(list.Text(), u"one\ntwo\nthree\n\nfive\n");
}

TEST(StringList, LoadFromFileDetectsTheEncoding)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<String> lines;
    };
    const Case cases[] = {
        {"UTF-8 with BOM", "\xEF\xBB\xBF\xE5\x8D\xB0\xE5\x88\xB7\r\nA", {u"印刷", u"A"}},
        {"UTF-16 LE", std::string("\xFF\xFE\x70\x53\x0A\x00\x41\x00", 8), {u"印", u"A"}},
        {"UTF-16 BE", std::string("\xFE\xFF\x53\x70\x00\x0A\x00\x41", 8), {u"印", u"A"}},
        {"UTF-16 odd byte", std::string("\xFF\xFE\x41\x00\x42", 5), {u"A\uFFFD"}},
        {"UTF-8", "\xE3\x80\x8C\xE6\x96\x87\xE3\x80\x8D\n", {u"「文」"}},
        {"CP932", "\x88\xF3\x8D\xFC\x81\x40\xB1\n\x5C", {u"印刷　ｱ", u"\\"}},
        {"CP932 with a broken last byte", "\x88\xF3\x88", {u"印\uFFFD"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        const auto path = Scratch("text.txt");
        {
            std::ofstream(path, std::ios::binary) << c.bytes;
        }
        TStringList list;
        list.Add(u"old");
        list.LoadFromFile(FromUtf8(path.string()));
        EXPECT_EQ(Items(list), c.lines) << c.what;
    }
}

TEST(StringList, FilesThatCannotBeOpenedRaiseWithTheirName)
{
    const String missing = FromUtf8(Scratch("missing.txt").string());
    TStringList list;
    try {
        list.LoadFromFile(missing);
        ADD_FAILURE();
    } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message().find(missing), String::npos);
    }
}

TEST(StringList, SavesUtf8ThatLoadsBack)
{
    const auto path = Scratch("saved.txt");
    TStringList list;
    for (const char16_t* text : {u"印刷\nCaf\u00e9", u"\uFEFF\uFEFFfirst line begins with U+FEFF\nnext"}) {
        list.SetText(text);
        list.SaveToFile(FromUtf8(path.string()));
        TStringList back;
        back.LoadFromFile(FromUtf8(path.string()));
        EXPECT_EQ(Items(back), Items(list));
    }
}
