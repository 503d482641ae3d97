// SPDX-License-Identifier: MIT
// The messages the toolkit composes for its user follow the locale: Japanese under a Japanese
// one, English under any other.
#include "platform/rtl/Messages_p.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

// The message of a file that cannot be opened.
String OpenFailure(const String& name)
{
    // The constructor does the opening, so a missing file throws here and the message travels in
    // the exception.
    try {
        TFileStream stream(name, fmOpenRead);
    } catch (const EFOpenError& e) {
        return e.Message();
    }
    // Reached only if the open succeeds. The text matches none of the expected beginnings, so the
    // caller's comparison then fails.
    return u"opened";
}

// One row of the parameter table. The name becomes the suffix of the generated test's name, so it
// must be unique and hold only letters, digits and underscores.
struct LocaleCase {
    const char* name;
    const char* locale;
    const char16_t* start; // how the message begins
};

// GoogleTest finds this overload through the namespace of LocaleCase, so the two must stay
// together. Without it a failing case would be printed as raw bytes.
void PrintTo(const LocaleCase& c, std::ostream* os)
{
    *os << c.locale;
}

class MessageLocale : public testing::TestWithParam<LocaleCase> {
protected:
    // The chosen locale outlasts a test, and TearDown runs even after a failed assertion, so no
    // case leaves its language to the next.
    void TearDown() override { platform::UseMessageLocale("C"); }
};

TEST_P(MessageLocale, ChoosesTheLanguageOfTheMessages)
{
    const LocaleCase& c = GetParam();
    platform::UseMessageLocale(c.locale);
    // The folder is missing as well as the file, so the open fails whatever the temporary
    // directory holds.
    const String name =
        FromUtf8((std::filesystem::temp_directory_path() / "qvprev-no-such-folder" / "a.txt").string());
    const String message = OpenFailure(name);
    // Only the beginning is compared, because the rest holds a path that depends on the machine. A
    // message shorter than the prefix is no problem: substr stops at its end.
    EXPECT_EQ(message.substr(0, std::char_traits<char16_t>::length(c.start)), c.start) << ToUtf8(message);
    // The file's name is in the message, whatever the language.
    EXPECT_NE(message.find(name), String::npos) << ToUtf8(message);
}

INSTANTIATE_TEST_SUITE_P(Rtl, MessageLocale,
                         testing::Values(LocaleCase{"japanese", "ja_JP.UTF-8", u"ファイル \""},
                                         LocaleCase{"japanese_language_only", "ja", u"ファイル \""},
                                         LocaleCase{"c", "C", u"Cannot open file \""},
                                         LocaleCase{"english", "en_GB.UTF-8", u"Cannot open file \""},
                                         // No German translation: the English source.
                                         LocaleCase{"german", "de_DE.UTF-8", u"Cannot open file \""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The environment chooses as the C library does: LC_ALL, then LC_MESSAGES, then LANG.
TEST(MessageLocaleFromTheEnvironment, FollowsLcAllThenLcMessagesThenLang)
{
    // A null pointer stands for a variable that is not set.
    struct Env {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        bool japanese;
    };
    // Null must go to unsetenv, since setenv needs a real string. The 1 lets each row overwrite
    // what the row before it left.
    auto put = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
    // The second row has LC_ALL overrule a Japanese LANG. In the third, LC_MESSAGES overrules an
    // English LANG, and the Japanese text is expected although the encoding named is not UTF-8.
    for (const Env e :
         {Env{nullptr, nullptr, "ja_JP.UTF-8", true}, Env{"C", nullptr, "ja_JP.UTF-8", false},
          Env{nullptr, "ja_JP.eucJP", "en_US.UTF-8", true}, Env{nullptr, nullptr, nullptr, false}}) {
        put("LC_ALL", e.lcAll);
        put("LC_MESSAGES", e.lcMessages);
        put("LANG", e.lang);
        // This has to follow the three settings, as the choice is made from what they hold at this
        // call.
        platform::UseMessageLocale("");
        EXPECT_EQ(platform::Message("Unknown error"), e.japanese ? u"不明なエラーです" : u"Unknown error")
            << (e.lcAll ? e.lcAll : "-") << " " << (e.lcMessages ? e.lcMessages : "-") << " "
            << (e.lang ? e.lang : "-");
    }
    put("LC_ALL", nullptr);
    put("LC_MESSAGES", nullptr);
    put("LANG", nullptr);
    platform::UseMessageLocale("C");
}

TEST(Message, ArgumentsTakeTheirPlacesOnceAndTheirOwnPercentSignsStay)
{
    platform::UseMessageLocale("ja_JP.UTF-8");
    // The argument has a %2 of its own, which must come out unchanged.
    EXPECT_EQ(platform::Message("Printer \"%1\" is not installed", {u"100%2 Laser"}),
              u"プリンタ「100%2 Laser」はインストールされていません");
    platform::UseMessageLocale("C");
    // Replacing the markers one after another over the whole text would turn the inserted %2 into
    // "gone" too. The expected result needs a single pass over the template.
    EXPECT_EQ(platform::Message("Cannot open file %1. %2", {u"%2", u"gone"}), u"Cannot open file %2. gone");
    // A marker with no matching argument, here %3 with one argument given, stays as written.
    EXPECT_EQ(platform::Message("Not translated %1 %3", {u"a"}), u"Not translated a %3");
}

} // namespace
