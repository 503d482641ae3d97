// SPDX-License-Identifier: MIT
#include "Sample.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/ObjectText.h"

#include <gtest/gtest.h>

namespace {

std::string ToText(TMemoryStream& binary)
{
    binary.SetPosition(0);
    TMemoryStream text;
    ObjectBinaryToText(binary, text);
    return std::string(text.Bytes().begin(), text.Bytes().end());
}

std::vector<Byte> ToBinary(const std::string& text)
{
    TMemoryStream in;
    in.WriteBuffer(text.data(), Int64(text.size()));
    in.SetPosition(0);
    TMemoryStream out;
    ObjectTextToBinary(in, out);
    return out.Bytes();
}

} // namespace

TEST(ObjectText, ShowsEveryKindOfValueAndConvertsBackToTheSameBytes)
{
    TSampleForm form(nullptr);
    form.SetName(u"Form1");
    auto* a = new TSample(&form);
    a->SetName(u"qvPrev1");
    a->Count = 40000;
    a->Shape = ssSquare;
    a->Shapes = {ssCircle, ssTriangle};
    a->Color = 0x123456;
    a->Cursor = -11;
    a->Caption = u"It's 印刷";
    a->Font->Widths = {1, -2};
    a->Data.assign(40, 0xA5);
    a->OnShow = TNotifyEvent(u"SampleShow", nullptr);
    auto* b = new TSample(&form);
    b->SetName(u"Second");
    b->Count = 1;
    b->Hidden = u"";
    b->Caption = u"Caf\u00e9";
    b->SetLink(a);

    TMemoryStream binary;
    binary.WriteComponent(&form);
    const std::string text = ToText(binary);
    EXPECT_EQ(text, "object Form1: TSampleForm\n"
                    "  object qvPrev1: TSample\n"
                    "    Count = 40000\n"
                    "    Shape = ssSquare\n"
                    "    Shapes = [ssCircle, ssTriangle]\n"
                    "    Color = 1193046\n"
                    "    Cursor = crHourGlass\n"
                    "    Caption = 'It''s '#21360#21047\n"
                    "    Font.Name = 'IPAGothic'\n"
                    "    Font.Widths = (\n"
                    "      1\n"
                    "      -2)\n"
                    "    OnShow = SampleShow\n"
                    "    Data = {\n"
                    "      A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5\n"
                    "      A5A5A5A5A5A5A5A5}\n"
                    "  end\n"
                    "  object Second: TSample\n"
                    "    Count = 1\n"
                    "    Caption = 'Caf'#233\n"
                    "    Link = qvPrev1\n"
                    "    Font.Name = 'IPAGothic'\n"
                    "  end\n"
                    "end\n");
    EXPECT_EQ(ToBinary(text), binary.Bytes());
}

TEST(ObjectText, ValuesWithoutAPropertyKindRoundTripToo)
{
    // Floating-point, currency, date, 64-bit, collection, nil, Boolean, empty binary and list,
    // the string tags' boundaries and a nested list: all through the writer's own rules.
    TMemoryStream binary;
    {
        TWriter w(binary);
        w.WriteSignature();
        w.WriteStr(u"TThing");
        w.WriteStr(u"");
        const auto prop = [&](const char16_t* name) { w.WriteStr(name); };
        prop(u"Ext");
        w.WriteFloat(1.5L);
        prop(u"Tiny");
        w.WriteFloat(-3.0e-4000L);
        prop(u"Single");
        w.WriteSingle(0.1f);
        prop(u"Double");
        w.WriteDouble(12345.678);
        prop(u"Money");
        w.WriteCurrency(-123456789); // -12345.6789
        prop(u"When");
        w.WriteDate(45000.25);
        prop(u"Big");
        w.WriteInteger(-5000000000LL);
        prop(u"Items");
        w.WriteValue(TValueType::vaCollection);
        w.WriteInteger(3);
        w.WriteListBegin();
        prop(u"Width");
        w.WriteInteger(100);
        w.WriteListEnd();
        w.WriteListBegin();
        w.WriteListEnd();
        w.WriteListEnd();
        prop(u"Nothing");
        w.WriteIdent(u"nil");
        prop(u"Flag");
        w.WriteBoolean(false);
        prop(u"Empty");
        w.WriteBinary(nullptr, 0);
        prop(u"Nested");
        w.WriteListBegin();
        w.WriteListBegin();
        w.WriteListEnd();
        w.WriteString(String(255, u'x'));
        w.WriteString(String(256, u'y'));
        w.WriteString(u"");
        w.WriteString(u"\u5370\r\n\t");
        w.WriteListEnd();
        w.WriteListEnd();
        w.WriteListEnd();
    }
    const std::string text = ToText(binary);
    EXPECT_NE(text.find("Money = -12345.6789c\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Ext = 1.5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Single = 0.1s\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Items = <\n    item [3]\n      Width = 100\n    end\n    item\n    end>\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Empty = {}\n"), std::string::npos) << text;
    EXPECT_NE(text.find("''\n    #21360#13#10#9)"), std::string::npos) << text;
    EXPECT_EQ(ToBinary(text), binary.Bytes());
}

TEST(ObjectText, ReadsTheWaysPeopleWriteIt)
{
    const std::string text = "\xEF\xBB\xBF"
                             "object S: TSample\n"
                             "  Count = $7F\n"
                             "  Caption = 'one ' +\n"
                             "    'two'#$41#66\n"
                             "  Visible = false\n"
                             "  Font.Widths = (1 2 3)\n"
                             "  Data = {00 ff\n 10}\n"
                             "end";
    const auto bytes = ToBinary(text);
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), Int64(bytes.size()));
    s.SetPosition(0);
    TSample sample(nullptr);
    s.ReadComponent(&sample);
    EXPECT_EQ(sample.Count, 127);
    EXPECT_EQ(sample.Caption, u"one twoAB");
    EXPECT_FALSE(sample.Visible);
    EXPECT_EQ(sample.Font->Widths, (std::vector<Integer>{1, 2, 3}));
    EXPECT_EQ(sample.Data, (std::vector<Byte>{0, 0xFF, 0x10}));

    // The shorthand pair.
    TSample copy(nullptr);
    TextToComponent(ComponentToText(&sample), &copy);
    EXPECT_EQ(copy.Caption, sample.Caption);
    EXPECT_EQ(copy.Name(), u"S");
}

TEST(ObjectText, BadTextNamesTheLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "Line 1: expected 'object' at the end of the text"},
        {"object A: TSample\n  Count 5\nend", "Line 2: expected '='"},
        {"object A: TSample\n  Count = \nend", "Line 3: expected a value at 'end'"},
        {"object A: TSample\n  Caption = 'open\nend", "Line 2: unterminated string"},
        {"object A: TSample\n  Data = {ABC}\nend", "odd number of hexadecimal digits"},
        {"object A: TSample\n  Data = {XY}\nend", "invalid hexadecimal digit"},
        {"object A: TSample\n  Count = 99999999999999999999\nend", "integer out of range"},
        {"object A: TSample\n  Caption = #70000\nend", "invalid character code"},
        {"object A: TSample\n  Shapes = [a b]\nend", "expected ',' or ']'"},
        {"object A: TSample\n  Count = 1\n", "Line 3: expected 'end' at the end of the text"},
        {"object A: TSample\nend\nend", "expected the end of the text"},
        {"object A: TSample\n  Count = 5x\nend", "invalid number"},
        {"object A: TSample\n  Count = @\nend", "unexpected character"},
    };
    for (const Case& c : cases) {
        TMemoryStream out;
        try {
            ToBinary(c.text);
            ADD_FAILURE() << c.text;
        } catch (const EParserError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.text << " -> " << e.what();
        }
    }
    // Lists nested beyond any real form are refused, not recursed into.
    std::string deep = "object A: TSample\n  X = " + std::string(5000, '(') + "\nend";
    EXPECT_THROW(ToBinary(deep), EParserError);
}

TEST(ObjectText, BadBinaryIsAReadError)
{
    TMemoryStream s;
    s.WriteBuffer("TPF0\x07TSample\x01S\x03X y\x02\x01\x00\x00", 19);
    EXPECT_THROW(ToText(s), EReadError); // a name the text cannot carry
    std::string deep = std::string("TPF0\x07TSample\x01S\x01X", 14) + std::string(5000, '\x01');
    TMemoryStream d;
    d.WriteBuffer(deep.data(), Int64(deep.size()));
    EXPECT_THROW(ToText(d), EReadError);
}
