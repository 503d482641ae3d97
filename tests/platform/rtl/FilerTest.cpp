// SPDX-License-Identifier: MIT
#include "Sample.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/TypInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<Byte> Bytes(TMemoryStream& s)
{
    return s.Bytes();
}

std::vector<Byte> Written(const std::function<void(TWriter&)>& write)
{
    TMemoryStream s;
    {
        // The inner scope destroys the writer before the bytes are taken, so the result does not
        // depend on when the writer hands them to the stream.
        TWriter w(s);
        write(w);
    }
    return Bytes(s);
}

// Takes int so that character literals and values such as 0x80 can be mixed without casts. Each is
// cut down to one byte, so values should stay within 0 to 255.
std::vector<Byte> B(std::initializer_list<int> bytes)
{
    std::vector<Byte> v;
    for (int b : bytes)
        v.push_back(Byte(b));
    return v;
}

std::vector<Byte> Cat(std::vector<Byte> a, const std::vector<Byte>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Byte> Str(const std::string& s)
{
    return {s.begin(), s.end()};
}

// Replaces the content of s and leaves the position at 0, so a reader made next starts at the
// first byte.
void Stream(TMemoryStream& s, const std::vector<Byte>& bytes)
{
    s.Clear();
    s.WriteBuffer(bytes.data(), Int64(bytes.size()));
    s.SetPosition(0);
}

// A short string as the stream holds names.
std::vector<Byte> Name(const std::string& s)
{
    return Cat(B({int(s.size())}), Str(s));
}

} // namespace

TEST(Writer, IntegersTakeTheSmallestTag)
{
    struct Case {
        Int64 value;
        std::vector<Byte> bytes;
    };
    // The first byte is the tag: 2, 3, 4 and 19 stand for one, two, four and eight bytes, low byte
    // first and signed. The cases sit on both sides of each limit: -128 still fits one byte as
    // 0x80, while 128 does not and becomes 0x80, 0 under tag 3.
    const Case cases[] = {
        {0, B({2, 0})},
        {127, B({2, 0x7F})},
        {128, B({3, 0x80, 0})},
        {-128, B({2, 0x80})},
        {-129, B({3, 0x7F, 0xFF})},
        {32767, B({3, 0xFF, 0x7F})},
        {32768, B({4, 0, 0x80, 0, 0})},
        {-32769, B({4, 0xFF, 0x7F, 0xFF, 0xFF})},
        {2147483647, B({4, 0xFF, 0xFF, 0xFF, 0x7F})},
        {2147483648LL, B({19, 0, 0, 0, 0x80, 0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written([&](TWriter& w) { w.WriteInteger(c.value); }), c.bytes) << c.value;
        TMemoryStream s;
        Stream(s, c.bytes);
        TReader r(s);
        EXPECT_EQ(r.ReadInt64(), c.value);
    }
}

TEST(Writer, StringsTakeTheTagOfTheirEncodingRule)
{
    // The two lengths lie on either side of what a one-byte length can hold: 255 characters go
    // under tag 6, and 256 need tag 12 with a four-byte length.
    const String s255(255, u'a');
    const String s256(256, u'a');
    struct Case {
        const char* what;
        String value;
        std::vector<Byte> head; // tag and length
        std::vector<Byte> body;
    };
    // Tags 6 and 12 hold 7-bit text, 20 holds UTF-8 with its length in bytes, and 18 holds UTF-16
    // with its length in code units. The accented text has 10 characters but 12 UTF-8 bytes,
    // against 20 in UTF-16, so it goes out as UTF-8. The mixed one takes 8 bytes either way, and
    // the tie goes to UTF-16.
    const Case cases[] = {
        {"empty", u"", B({18, 0, 0, 0, 0}), {}},
        {"7-bit", u"EPSON PM-3300C", B({6, 14}), Str("EPSON PM-3300C")},
        {"255 bytes", s255, B({6, 255}), Str(std::string(255, 'a'))},
        {"256 bytes", s256, B({12, 0, 1, 0, 0}), Str(std::string(256, 'a'))},
        {"Latin accents", u"Caf\u00e9 cr\u00e8me", B({20, 12, 0, 0, 0}), Str("Caf\xC3\xA9 cr\xC3\xA8me")},
        {"ideographs", u"印刷", B({18, 2, 0, 0, 0}), B({0x70, 0x53, 0x37, 0x52})},
        // Mostly ideographic: three bytes each in UTF-8 against two in UTF-16.
        {"mixed", u"A4用紙", B({18, 4, 0, 0, 0}), B({'A', 0, '4', 0, 0x28, 0x75, 0x19, 0x7D})},
        // UTF-8 cannot carry an unpaired surrogate; UTF-16 keeps it.
        {"lone surrogate", u"abcdef\xD800", B({18, 7, 0, 0, 0}),
         B({'a', 0, 'b', 0, 'c', 0, 'd', 0, 'e', 0, 'f', 0, 0x00, 0xD8})},
    };
    for (const Case& c : cases) {
        const auto bytes = Written([&](TWriter& w) { w.WriteString(c.value); });
        EXPECT_EQ(bytes, Cat(c.head, c.body)) << c.what;
        TMemoryStream s;
        Stream(s, bytes);
        TReader r(s);
        EXPECT_EQ(r.ReadString(), c.value) << c.what;
    }
}

TEST(Reader, AcceptsEveryIntegerTagAndEveryStringTag)
{
    TMemoryStream s;
    // The writer would not choose these forms: 5 in four bytes, 7 in eight, "hi" behind a
    // four-byte length. The reader has to go by the tag it finds and not insist on the smallest
    // one.
    Stream(s, Cat(Cat(B({4, 5, 0, 0, 0, 19, 7, 0, 0, 0, 0, 0, 0, 0, 12, 2, 0, 0, 0, 'h', 'i'}),
                      B({20, 2, 0, 0, 0, 0xC3, 0xA9, 6, 1, 0x82})),
                  B({6, 2, 0x88, 0xF3})));
    TReader r(s);
    EXPECT_EQ(r.ReadInteger(), 5);
    EXPECT_EQ(r.ReadInteger(), 7);
    EXPECT_EQ(r.ReadString(), u"hi");
    EXPECT_EQ(r.ReadString(), u"\u00e9");
    EXPECT_EQ(r.ReadString(), u"\uFFFD"); // a lone lead byte
    EXPECT_EQ(r.ReadString(), u"印");     // 7-bit tags from older streams: CP932
}

TEST(FormData, EveryPropertyKindRoundTrips)
{
    TSampleForm form(nullptr);
    form.SetName(u"Form1");
    auto* a = new TSample(&form);
    a->SetName(u"Sample1");
    // An odd value lets Hidden be stored, and -129 is the first negative number that needs two
    // bytes.
    a->Count = -129;
    a->Visible = false;
    a->Shape = ssTriangle;
    a->Shapes = {ssCircle, ssTriangle};
    a->Color = clRed;
    a->Cursor = -11;
    a->Caption = u"印刷プレビュー";
    a->Hidden = u"stored because Count is odd";
    a->Font->FontName = u"IPAMincho";
    a->Font->Size = 12;
    // These need one, two and four bytes, so one list mixes three integer tags.
    a->Font->Widths = {1, 300, -70000};
    a->Data = {0, 1, 2, 0xFF};
    a->Lines.SetText(u"first\nsecond");
    a->SetDesignInfo(0x00200010);
    // The stream holds only the handler's name. Reading binds it to the method that the root
    // publishes under that name, which the calls further down prove through back.Calls.
    a->OnShow = TNotifyEvent(u"SampleShow", nullptr);
    a->OnPage = TSamplePageEvent(u"SamplePage", nullptr);

    TMemoryStream s;
    s.WriteComponent(&form);

    TSampleForm back(nullptr);
    s.SetPosition(0);
    s.ReadComponent(&back);
    EXPECT_EQ(back.Name(), u"Form1");
    ASSERT_EQ(back.ComponentCount(), 1);
    auto* b = dynamic_cast<TSample*>(back.Components(0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Name(), u"Sample1");
    EXPECT_EQ(b->Count, -129);
    EXPECT_FALSE(b->Visible);
    EXPECT_EQ(b->Shape, ssTriangle);
    EXPECT_EQ(b->Shapes, (TSampleShapes{ssCircle, ssTriangle}));
    EXPECT_EQ(b->Color, clRed);
    EXPECT_EQ(b->Cursor, -11);
    EXPECT_EQ(b->Caption, u"印刷プレビュー");
    EXPECT_EQ(b->Hidden, u"stored because Count is odd");
    EXPECT_EQ(b->Font->FontName, u"IPAMincho");
    EXPECT_EQ(b->Font->Size, 12);
    EXPECT_EQ(b->Font->Widths, (std::vector<Integer>{1, 300, -70000}));
    EXPECT_EQ(b->Data, (std::vector<Byte>{0, 1, 2, 0xFF}));
    // Text closes the last line with a newline too, although the text that was set had none there.
    EXPECT_EQ(b->Lines.Text(), u"first\nsecond\n");
    EXPECT_EQ(b->DesignInfo(), 0x00200010u);
    // Loaded must run once for the component, and by then the loading and reading states have to
    // be cleared.
    EXPECT_EQ(b->LoadedCalls, 1);
    EXPECT_FALSE(b->ComponentState().Contains(csLoading));
    EXPECT_FALSE(b->ComponentState().Contains(csReading));
    // Events bound to the handlers that the root publishes.
    ASSERT_TRUE(b->OnShow);
    b->OnShow(b);
    b->OnPage(b, 3);
    EXPECT_EQ(back.Calls, (std::vector<std::string>{"show", "page 3"}));
    EXPECT_EQ(b->OnPage.HandlerName(), u"SamplePage");

    // Writing the copy gives the same bytes.
    TMemoryStream again;
    again.WriteComponent(&back);
    // Comparing whole streams also catches a lost or reordered property that the single checks
    // above would miss.
    EXPECT_EQ(again.Bytes(), s.Bytes());

    // Written alone, the component leaves out the form's handlers, so the stream reads back.
    TMemoryStream alone;
    // Now b is the root itself, and a handler must be published by the root. A stored SampleShow
    // would make the read into loose fail, because TSample does not publish it.
    alone.WriteComponent(b);
    const std::string text(alone.Bytes().begin(), alone.Bytes().end());
    EXPECT_EQ(text.find("OnShow"), std::string::npos);
    TSample loose(nullptr);
    alone.SetPosition(0);
    alone.ReadComponent(&loose);
    EXPECT_EQ(loose.Caption, b->Caption);
}

TEST(FormData, DefaultsAndStoredRulesKeepValuesOut)
{
    TSample sample(nullptr);
    sample.SetName(u"S");
    // Count is still 0, which is even, so the stored rule leaves this text out although it is set.
    sample.Hidden = u"not stored: Count is even";
    sample.OnShow = [](TObject*) {}; // assigned in code: no name to store
    TMemoryStream s;
    s.WriteComponent(&sample);
    // Only Count (no default) and the font's name (a string that is not empty) are written.
    const auto expected = Cat(Cat(Cat(Cat(Str("TPF0"), Name("TSample")), Name("S")),
                                  Cat(Cat(Name("Count"), B({2, 0})), Cat(Name("Font.Name"), B({6, 9})))),
                              Cat(Str("IPAGothic"), B({0, 0})));
    // In the expected bytes, Count is written even at 0. The font's property goes under the dotted
    // name Font.Name with tag 6 and length 9 for IPAGothic. The last two zeros end the property
    // list and the empty child list.
    EXPECT_EQ(s.Bytes(), expected);
}

TEST(FormData, ReferencesResolveAfterTheWholeStreamIsRead)
{
    TSampleForm form(nullptr);
    form.SetName(u"Form1");
    auto* first = new TSample(&form);
    first->SetName(u"qvPrev1");
    auto* internal = new TSample(first); // owned by qvPrev1, not written with the form
    internal->SetName(u"Default");
    auto* second = new TSample(&form);
    second->SetName(u"Second");
    first->SetLink(second);    // a reference to a component read later
    second->SetLink(internal); // written as qvPrev1.Default

    TMemoryStream s;
    s.WriteComponent(&form);
    const std::string bytes(s.Bytes().begin(), s.Bytes().end());
    EXPECT_NE(bytes.find("\x04Link\x07\x0FqvPrev1.Default"), std::string::npos);

    TSampleForm back(nullptr);
    s.SetPosition(0);
    s.ReadComponent(&back);
    auto* b1 = dynamic_cast<TSample*>(back.FindComponent(u"qvPrev1"));
    auto* b2 = dynamic_cast<TSample*>(back.FindComponent(u"Second"));
    ASSERT_TRUE(b1 && b2);
    EXPECT_EQ(b1->Link, b2);
    EXPECT_EQ(b1->LinkAtLoaded, b2); // Loaded runs after the fixups
    // qvPrev1.Default does not exist in the copy: qvPrev1 was created without it.
    EXPECT_EQ(b2->Link, nullptr);

    // With the internal component there, the nested name resolves.
    TSampleForm withInternal(nullptr);
    auto* engine = new TSample(&withInternal);
    engine->SetName(u"qvPrev1");
    auto* def = new TSample(engine);
    def->SetName(u"Default");
    s.SetPosition(0);
    s.ReadComponent(&withInternal);
    auto* second2 = dynamic_cast<TSample*>(withInternal.FindComponent(u"Second"));
    ASSERT_NE(second2, nullptr);
    EXPECT_EQ(second2->Link, def);
    EXPECT_EQ(withInternal.FindComponent(u"qvPrev1"), engine); // read into the existing one

    // Writing a component alone names its own components relative to itself.
    TSample alone(nullptr);
    auto* own = new TSample(&alone);
    own->SetName(u"Default");
    alone.SetLink(own);
    TMemoryStream a;
    a.WriteComponent(&alone);
    const std::string abytes(a.Bytes().begin(), a.Bytes().end());
    EXPECT_NE(abytes.find("\x04Link\x07\x07"
                          "Default"),
              std::string::npos);
}

TEST(FormData, ReadingIntoAComponentTakesTheStreamsNameByTheRenamingRules)
{
    TSample source(nullptr);
    source.SetName(u"Default");
    TMemoryStream s;
    s.WriteComponent(&source);

    TComponent owner(nullptr);
    auto* existing = new TSample(&owner);
    existing->SetName(u"Default");
    auto* target = new TSample(&owner);
    target->SetName(u"TqvSetPrinter1");
    s.SetPosition(0);
    // The stream says Default, which existing already holds. A plain SetName would raise an error
    // for the clash, but reading adds a number and gets Default_1.
    s.ReadComponent(target);
    EXPECT_EQ(target->Name(), u"Default_1");

    s.SetPosition(0);
    s.ReadComponent(existing); // its own name: no clash
    EXPECT_EQ(existing->Name(), u"Default");

    auto* designed = new TSample(&owner);
    designed->SetName(u"Designed");
    // In the design state a component keeps the name it has, and the stream's name is passed over.
    designed->SetDesigning(true);
    s.SetPosition(0);
    s.ReadComponent(designed);
    EXPECT_EQ(designed->Name(), u"Designed");
}

TEST(FormData, ReadingAStreamWithoutTargetCreatesItsClass)
{
    TSample source(nullptr);
    source.SetName(u"Made");
    source.Count = 42;
    TMemoryStream s;
    s.WriteComponent(&source);
    s.SetPosition(0);
    // Without a target, the class name in the stream selects the registered class to create. The
    // caller owns the result, hence the unique_ptr.
    std::unique_ptr<TComponent> made(s.ReadComponent(nullptr));
    auto* sample = dynamic_cast<TSample*>(made.get());
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->Count, 42);
    // Class names are looked up without regard to case.
    EXPECT_EQ(GetClass(u"tsample"), TSample::StaticClass());
    EXPECT_EQ(TSample::StaticClass()->ClassParent(), TComponent::StaticClass());
    EXPECT_THROW(FindClass(u"TNoSuchClass"), EClassNotFound);
}

namespace {

// A valid stream of a TSample named S, with the given property entries.
std::vector<Byte> SampleStream(const std::vector<Byte>& properties)
{
    // The two zeros end the property list and the empty child list, so callers supply only the
    // entries between them, each a name followed by a tagged value.
    return Cat(Cat(Cat(Str("TPF0"), Name("TSample")), Name("S")), Cat(properties, B({0, 0})));
}

} // namespace

TEST(FormData, BadInputRaisesAReadErrorThatSaysWhat)
{
    struct Case {
        const char* what;
        std::vector<Byte> bytes;
        const char* message; // part of the message
    };
    const Case cases[] = {
        {"wrong signature", Cat(Str("TPF1"), Name("TSample")), "signature TPF0"},
        {"too short", Str("TP"), "too short"},
        {"unknown property", SampleStream(Cat(Name("Colour"), B({2, 1}))),
         "S.Colour: property Colour does not exist"},
        {"string for an integer", SampleStream(Cat(Name("Count"), B({6, 1, 'x'}))),
         "S.Count: expected an integer, found a string"},
        {"integer for a string", SampleStream(Cat(Name("Caption"), B({2, 1}))),
         "expected a string, found an integer"},
        {"unknown enumeration member", SampleStream(Cat(Name("Shape"), Cat(B({7}), Name("ssOval")))),
         "invalid property value ssOval"},
        {"unknown set member", SampleStream(Cat(Name("Shapes"), Cat(B({11}), Cat(Name("ssOval"), B({0}))))),
         "invalid set member ssOval"},
        {"unknown colour name", SampleStream(Cat(Name("Color"), Cat(B({7}), Name("clPink")))),
         "invalid property value clPink"},
        {"unknown handler", SampleStream(Cat(Name("OnShow"), Cat(B({7}), Name("Nowhere")))),
         "handler Nowhere is not published by TSample"},
        {"invalid tag", SampleStream(Cat(Name("Count"), B({99}))), "invalid value tag 99"},
        {"string length beyond the data", SampleStream(Cat(Name("Caption"), B({12, 0xFF, 0xFF, 0, 0}))),
         "a length of 65535 bytes, but only"},
        {"binary length of 2^31-1", SampleStream(Cat(Name("Data"), B({10, 0xFF, 0xFF, 0xFF, 0x7F}))),
         "a length of 2147483647 bytes"},
        {"negative length", SampleStream(Cat(Name("Data"), B({10, 0, 0, 0, 0x80}))), "negative length"},
        {"binary for a list entry", SampleStream(Cat(Name("Font.Widths"), B({2, 1}))), "expected a list"},
        {"read-only property", SampleStream(Cat(Name("Font"), B({13}))), "holds an object"},
    };
    for (const Case& c : cases) {
        TMemoryStream s;
        Stream(s, c.bytes);
        TSample target(nullptr);
        try {
            s.ReadComponent(&target);
            ADD_FAILURE() << c.what;
        } catch (const EReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
        // A failed read leaves the component usable.
        EXPECT_FALSE(target.ComponentState().Contains(csLoading)) << c.what;
        EXPECT_FALSE(target.ComponentState().Contains(csReading)) << c.what;
    }
}

// Well-formed nesting far deeper than any form: the reader and both conversions refuse it
// with their own error instead of recursing until the stack runs out (or failing later for
// another reason, which would hide a missing guard).
TEST(FormData, DeepNestingIsRefusedBeforeTheStackRunsOut)
{
    constexpr std::size_t depth = 100000;
    const auto repeat = [](const std::vector<Byte>& unit, std::size_t n) {
        std::vector<Byte> v;
        for (std::size_t i = 0; i < n; ++i)
            v.insert(v.end(), unit.begin(), unit.end());
        return v;
    };
    // Child objects inside child objects, every list closed.
    const std::vector<Byte> objects = Cat(
        Cat(Str("TPF0"), repeat(Cat(Cat(Name("TSample"), Name("")), B({0})), depth)), repeat(B({0}), depth));
    // Lists inside lists as the value of a defined property.
    const std::vector<Byte> lists =
        SampleStream(Cat(Cat(Name("Font.Widths"), repeat(B({1}), depth)), repeat(B({0}), depth)));

    for (const auto& [what, bytes] : {std::pair{"objects", objects}, std::pair{"lists", lists}}) {
        TMemoryStream s;
        Stream(s, bytes);
        TSample target(nullptr);
        try {
            s.ReadComponent(&target);
            ADD_FAILURE() << what;
        } catch (const EReadError& e) {
            EXPECT_NE(std::string(e.what()).find("nested too deeply"), std::string::npos)
                << what << ": " << e.what();
        }
        EXPECT_EQ(target.ComponentCount(), 0) << what;

        s.SetPosition(0);
        TMemoryStream text;
        try {
            ObjectBinaryToText(s, text);
            ADD_FAILURE() << what;
        } catch (const EReadError& e) {
            EXPECT_NE(std::string(e.what()).find("nested too deeply"), std::string::npos)
                << what << ": " << e.what();
        }
    }

    std::string nestedObjects;
    for (std::size_t i = 0; i < depth; ++i)
        nestedObjects += "object A: TSample\n";
    for (std::size_t i = 0; i < depth; ++i)
        nestedObjects += "end\n";
    const std::string nestedLists =
        "object A: TSample\n  X = " + std::string(depth, '(') + "1" + std::string(depth, ')') + "\nend\n";
    for (const std::string* text : {static_cast<const std::string*>(&nestedObjects), &nestedLists}) {
        TMemoryStream in;
        in.WriteBuffer(text->data(), Int64(text->size()));
        in.SetPosition(0);
        TMemoryStream out;
        try {
            ObjectTextToBinary(in, out);
            ADD_FAILURE() << text->substr(0, 40);
        } catch (const EParserError& e) {
            EXPECT_NE(std::string(e.what()).find("nested too deeply"), std::string::npos) << e.what();
        }
    }
}

TEST(FormData, EveryTruncationOfAValidStreamFails)
{
    TSampleForm form(nullptr);
    auto* a = new TSample(&form);
    a->SetName(u"A");
    // A string, binary data, a list and a set follow one another, so some cuts fall inside each of
    // these kinds of value.
    a->Caption = u"印刷";
    a->Data = {1, 2, 3};
    a->Font->Widths = {4, 5};
    a->Shapes = {ssSquare};
    TMemoryStream full;
    full.WriteComponent(&form);
    const auto bytes = full.Bytes();
    // The loop starts with an empty stream and stops one byte short of the full one, which is
    // valid. Even losing only the final zero must raise an error.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        TMemoryStream s;
        Stream(s, std::vector<Byte>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)));
        TSampleForm target(nullptr);
        EXPECT_THROW(s.ReadComponent(&target), EStreamError) << n;
        // Components created by the failed read are gone again.
        EXPECT_EQ(target.ComponentCount(), 0) << n;
    }
}

TEST(FormData, ChildOfAnUnregisteredClassIsAClassNotFoundError)
{
    // The first zero ends the form's properties. Of the last three, two end the lists of M and the
    // third ends the form's children. The stream is well formed, so only the class name can make
    // the read fail.
    const auto bytes = Cat(Cat(Cat(Str("TPF0"), Name("TSampleForm")), Name("F")),
                           Cat(Cat(B({0}), Name("TMissing")), Cat(Name("M"), B({0, 0, 0}))));
    TMemoryStream s;
    Stream(s, bytes);
    TSampleForm form(nullptr);
    EXPECT_THROW(s.ReadComponent(&form), EClassNotFound);
}

TEST(FormData, ACustomReaderThatSwallowsItsFailureLeavesTheReaderInStep)
{
    // A list entry whose second item is a string where the reader wants an integer; the
    // property after it must still be read.
    class TTolerant : public TSampleFont {
    public:
        void DefineProperties(TFiler& Filer) override
        {
            Filer.DefineProperty(
                u"Widths",
                [this](TReader& r) {
                    try {
                        r.ReadListBegin();
                        Widths.push_back(r.ReadInteger());
                        Widths.push_back(r.ReadInteger());
                    } catch (const EReadError&) {
                    }
                },
                nullptr, false);
        }
    };
    TSample sample(nullptr);
    delete sample.Font;
    auto* tolerant = new TTolerant;
    sample.Font = tolerant;
    TMemoryStream s;
    Stream(s, SampleStream(
                  Cat(Cat(Name("Font.Widths"), B({1, 2, 7, 6, 1, 'x', 0})), Cat(Name("Count"), B({2, 9})))));
    s.ReadComponent(&sample);
    EXPECT_EQ(tolerant->Widths, std::vector<Integer>{7});
    EXPECT_EQ(sample.Count, 9);
}

namespace {

// The shape of a printer-settings stream: a published printer name, then a size, a
// device-mode record as binary and a six-value list from DefineProperties.
class TPrnSettings1 : public TComponent {
    QVPREV_CLASS(TPrnSettings1, TComponent);

public:
    explicit TPrnSettings1(TComponent* owner) : TComponent(owner) {}
    String PrinterName;
    std::vector<Byte> DevMode;
    Integer Orientation = 0, PaperNumber = 9, BinNumber = 7, DriverVersion = 0;
    String PaperName;

    // The properties appear in the stream in the order of these calls, after the published
    // PrinterName. The layout test relies on that order.
    void DefineProperties(TFiler& Filer) override
    {
        TComponent::DefineProperties(Filer);
        // The size is read only to step past it, since the binary value that follows carries its
        // own length.
        Filer.DefineProperty(
            u"DevDataSize", [](TReader& r) { r.ReadInteger(); },
            [this](TWriter& w) { w.WriteInteger(Integer(DevMode.size())); }, true);
        Filer.DefineBinaryProperty(
            u"ADevData",
            [this](TStream& s) {
                // The stream passed in holds just the binary value, so its size is the length of
                // the record.
                DevMode.resize(std::size_t(s.Size()));
                s.ReadBuffer(DevMode.data(), s.Size());
            },
            [this](TStream& s) { s.WriteBuffer(DevMode.data(), Int64(DevMode.size())); }, true);
        Filer.DefineProperty(
            u"DesignValue",
            [this](TReader& r) {
                // The items have no names, so they must be read in the order in which the writer
                // below puts them. PrinterName is also a published property; the value in this
                // list comes later and is the one that stays.
                r.ReadListBegin();
                PrinterName = r.ReadString();
                Orientation = r.ReadInteger();
                PaperName = r.ReadString();
                PaperNumber = r.ReadInteger();
                BinNumber = r.ReadInteger();
                DriverVersion = r.ReadInteger();
                r.ReadListEnd();
            },
            [this](TWriter& w) {
                w.WriteListBegin();
                w.WriteString(PrinterName);
                w.WriteInteger(Orientation);
                w.WriteString(PaperName);
                w.WriteInteger(PaperNumber);
                w.WriteInteger(BinNumber);
                w.WriteInteger(DriverVersion);
                w.WriteListEnd();
            },
            true);
    }
};

} // namespace

QVPREV_REGISTER_CLASS(TPrnSettings1)
void TPrnSettings1::DeclarePublished(TClassBuilder<TPrnSettings1>& c)
{
    // The field itself serves for both reading and writing the property.
    c.StrProp(u"PrinterName", &TPrnSettings1::PrinterName, &TPrnSettings1::PrinterName);
}

TEST(FormData, APrinterSettingsStreamHasTheDocumentedLayout)
{
    TPrnSettings1 settings(nullptr);
    settings.SetName(u"Default");
    settings.PrinterName = u"EPSON PM-3300C";
    settings.DevMode.assign(578, 0xAB);
    TMemoryStream s;
    s.WriteComponent(&settings);
    const auto& bytes = s.Bytes();
    ASSERT_EQ(bytes.size(), 706u);
    const auto at = [&](std::size_t from, std::size_t n) {
        return std::vector<Byte>(bytes.begin() + std::ptrdiff_t(from),
                                 bytes.begin() + std::ptrdiff_t(from + n));
    };
    EXPECT_EQ(at(0, 26), Cat(Cat(Str("TPF0"), Name("TPrnSettings1")), Name("Default")));
    EXPECT_EQ(at(26, 28), Cat(Name("PrinterName"), Cat(B({6, 14}), Str("EPSON PM-3300C"))));
    EXPECT_EQ(at(54, 15), Cat(Name("DevDataSize"), B({3, 0x42, 0x02})));
    EXPECT_EQ(at(69, 14), Cat(Name("ADevData"), B({10, 0x42, 0x02, 0, 0})));
    EXPECT_EQ(at(661, 45), Cat(Cat(Name("DesignValue"), Cat(B({1, 6, 14}), Str("EPSON PM-3300C"))),
                               B({2, 0, 18, 0, 0, 0, 0, 2, 9, 2, 7, 2, 0, 0, 0, 0})));

    // The text snapshot converts back to the same stream.
    const String text = ComponentToText(&settings);
    EXPECT_NE(
        text.find(u"  DesignValue = (\n    'EPSON PM-3300C'\n    0\n    ''\n    9\n    7\n    0)\nend\n"),
        String::npos);
    TMemoryStream textStream, binary;
    const std::string utf8 = ToUtf8(text);
    textStream.WriteBuffer(utf8.data(), Int64(utf8.size()));
    textStream.SetPosition(0);
    ObjectTextToBinary(textStream, binary);
    EXPECT_EQ(binary.Bytes(), bytes);

    TPrnSettings1 back(nullptr);
    TextToComponent(text, &back);
    EXPECT_EQ(back.Name(), u"Default");
    EXPECT_EQ(back.DevMode, settings.DevMode);
    EXPECT_EQ(back.BinNumber, 7);
}

TEST(FormData, InheritedChildrenAreReadIntoTheComponentsThatExist)
{
    // A derived form's data: changes to components its base made, then a new one.
    TSampleForm form(nullptr);
    auto* base = new TSample(&form);
    base->SetName(u"Base");
    TextToComponent(u"inherited Form1: TSampleForm\n"
                    u"  inherited Base: TSample\n"
                    u"    Count = 7\n"
                    u"  end\n"
                    u"  object Added: TSample\n"
                    u"    Count = 3\n"
                    u"  end\n"
                    u"end\n",
                    &form);
    EXPECT_EQ(base->Count, 7);
    auto* added = dynamic_cast<TSample*>(form.FindComponent(u"Added"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Count, 3);

    // An inherited component that the form does not have is an error.
    TSampleForm bare(nullptr);
    EXPECT_THROW(
        TextToComponent(u"inherited Form1: TSampleForm\n  inherited Base: TSample\n  end\nend\n", &bare),
        EReadError);
}
