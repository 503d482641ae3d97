// SPDX-License-Identifier: MIT
#include "platform/rtl/ObjectText.h"

#include "platform/rtl/Filer.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int kMaxDepth = 100;

bool IsIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c)
{
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

// A name the text form can carry: identifiers joined by dots.
bool IsDottedIdent(const String& s)
{
    if (s.empty())
        return false;
    bool start = true;
    for (const char16_t c : s) {
        if (c >= 0x80)
            return false;
        const char a = char(c);
        if (start) {
            if (!IsIdentStart(a))
                return false;
            start = false;
        } else if (a == '.') {
            start = true;
        } else if (!IsIdentChar(a)) {
            return false;
        }
    }
    return !start;
}

// ---------------------------------------------------------------------------------------
// Binary to text

class TextWriter {
public:
    explicit TextWriter(TReader& reader) : r_(reader) {}

    std::string Convert()
    {
        r_.ReadSignature();
        Object(0);
        return std::move(out_);
    }

private:
    void Indent(int n) { out_.append(std::size_t(n), ' '); }

    std::string Name(const String& name, bool mayBeEmpty)
    {
        if (name.empty() && mayBeEmpty)
            return {};
        if (!IsDottedIdent(name))
            throw EReadError(u"Invalid name in form data: \"" + name + u"\"");
        return ToUtf8(name);
    }

    void Enter()
    {
        if (++depth_ > kMaxDepth)
            throw EReadError(u"Form data nested too deeply");
    }

    void Object(int indent)
    {
        Enter();
        Integer childPos = 0;
        const Byte flags = r_.ReadPrefix(childPos);
        const std::string className = Name(r_.ReadStr(), false);
        const std::string name = Name(r_.ReadStr(), true);
        Indent(indent);
        out_ += (flags & ffInline) ? "inline " : (flags & ffInherited) ? "inherited " : "object ";
        if (!name.empty())
            out_ += name + ": ";
        out_ += className;
        if (flags & ffChildPos)
            out_ += " [" + std::to_string(childPos) + "]";
        out_ += '\n';
        Properties(indent + 2);
        while (!r_.EndOfList())
            Object(indent + 2);
        r_.ReadListEnd();
        Indent(indent);
        out_ += "end\n";
        --depth_;
    }

    void Properties(int indent)
    {
        while (!r_.EndOfList()) {
            Indent(indent);
            out_ += Name(r_.ReadStr(), false) + " = ";
            Value(indent);
            out_ += '\n';
        }
        r_.ReadListEnd();
    }

    template <class F> void Float(F value, const char* suffix)
    {
        if (!std::isfinite(value))
            throw EReadError(u"Form data holds a floating-point value that is not a number");
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, value);
        std::string s(buf, res.ptr);
        if (s.find_first_of(".e") == std::string::npos)
            s += ".0";
        out_ += s + suffix;
    }

    void Currency(Int64 v)
    {
        const bool negative = v < 0;
        const auto magnitude = negative ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
        std::string frac = std::to_string(magnitude % 10000);
        frac.insert(0, 4 - frac.size(), '0');
        // Appended piece by piece: GCC 12 at -O3 takes "-" + string for an overlapping copy.
        if (negative)
            out_ += '-';
        out_ += std::to_string(magnitude / 10000);
        out_ += '.';
        out_ += frac;
        out_ += 'c';
    }

    void Quoted(const String& s)
    {
        if (s.empty()) {
            out_ += "''";
            return;
        }
        bool inQuotes = false;
        for (const char16_t c : s) {
            if (c >= 32 && c < 127) {
                if (!inQuotes) {
                    out_ += '\'';
                    inQuotes = true;
                }
                if (c == u'\'')
                    out_ += '\'';
                out_ += char(c);
            } else {
                if (inQuotes) {
                    out_ += '\'';
                    inQuotes = false;
                }
                out_ += '#' + std::to_string(unsigned(c));
            }
        }
        if (inQuotes)
            out_ += '\'';
    }

    void Value(int indent)
    {
        const TValueType t = r_.NextValue();
        switch (t) {
        case TValueType::vaList:
            Enter();
            r_.ReadListBegin();
            out_ += '(';
            while (!r_.EndOfList()) {
                out_ += '\n';
                Indent(indent + 2);
                Value(indent + 2);
            }
            r_.ReadListEnd();
            out_ += ')';
            --depth_;
            return;
        case TValueType::vaInt8:
        case TValueType::vaInt16:
        case TValueType::vaInt32:
        case TValueType::vaInt64:
            out_ += std::to_string(r_.ReadInt64());
            return;
        case TValueType::vaExtended:
            Float(r_.ReadFloat(), "");
            return;
        case TValueType::vaSingle:
            Float(r_.ReadSingle(), "s");
            return;
        case TValueType::vaDouble:
            Float(r_.ReadDouble(), "f");
            return;
        case TValueType::vaDate:
            Float(r_.ReadDate(), "d");
            return;
        case TValueType::vaCurrency:
            Currency(r_.ReadCurrency());
            return;
        case TValueType::vaString:
        case TValueType::vaLString:
        case TValueType::vaWString:
        case TValueType::vaUTF8String:
            Quoted(r_.ReadString());
            return;
        case TValueType::vaIdent:
        case TValueType::vaFalse:
        case TValueType::vaTrue:
        case TValueType::vaNil:
            out_ += Name(r_.ReadIdent(), false);
            return;
        case TValueType::vaBinary: {
            static const char hex[] = "0123456789ABCDEF";
            const std::vector<Byte> data = r_.ReadBinary();
            out_ += '{';
            for (std::size_t i = 0; i < data.size(); ++i) {
                if (i % 32 == 0) {
                    out_ += '\n';
                    Indent(indent + 2);
                }
                out_ += hex[data[i] >> 4];
                out_ += hex[data[i] & 15];
            }
            out_ += '}';
            return;
        }
        case TValueType::vaSet: {
            r_.ReadValue();
            out_ += '[';
            bool first = true;
            for (const String& name : r_.ReadSetNames()) {
                if (!first)
                    out_ += ", ";
                out_ += Name(name, false);
                first = false;
            }
            out_ += ']';
            return;
        }
        case TValueType::vaCollection:
            Enter();
            r_.ReadValue();
            out_ += '<';
            while (!r_.EndOfList()) {
                out_ += '\n';
                Indent(indent + 2);
                out_ += "item";
                const TValueType next = r_.NextValue();
                if (next == TValueType::vaInt8 || next == TValueType::vaInt16 ||
                    next == TValueType::vaInt32 || next == TValueType::vaInt64)
                    out_ += " [" + std::to_string(r_.ReadInt64()) + "]";
                out_ += '\n';
                r_.ReadListBegin();
                Properties(indent + 4);
                Indent(indent + 2);
                out_ += "end";
            }
            r_.ReadListEnd();
            out_ += '>';
            --depth_;
            return;
        case TValueType::vaNull:
            throw EReadError(u"Unexpected end of a list in form data");
        }
    }

    TReader& r_;
    std::string out_;
    int depth_ = 0;
};

// ---------------------------------------------------------------------------------------
// Text to binary

enum class Tok { End, Ident, Integer, Float, String, Symbol, Hex };

class TextParser {
public:
    TextParser(std::string text, TWriter& writer) : text_(std::move(text)), w_(writer)
    {
        if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0)
            pos_ = 3;
        Next();
    }

    void Convert()
    {
        w_.WriteSignature();
        Object();
        if (tok_ != Tok::End)
            Error("expected the end of the text");
    }

private:
    [[noreturn]] void Error(const std::string& what) const
    {
        throw EParserError(
            FromUtf8("Line " + std::to_string(tokLine_) + ": " + what +
                     (tok_ == Tok::End ? " at the end of the text" : " at '" + Shown() + "'")));
    }

    std::string Shown() const
    {
        std::string s = text_.substr(tokStart_, std::min<std::size_t>(pos_ - tokStart_, 40));
        for (char& c : s)
            if (static_cast<unsigned char>(c) < 32)
                c = ' ';
        return s;
    }

    bool IsSymbol(char c) const { return tok_ == Tok::Symbol && sym_ == c; }
    bool IsKeyword(const char* k) const
    {
        return tok_ == Tok::Ident && SameText(FromAscii(ident_), FromAscii(k));
    }

    void Expect(char c)
    {
        if (!IsSymbol(c))
            Error(std::string("expected '") + c + "'");
        Next();
    }

    std::string ExpectIdent(const char* what)
    {
        if (tok_ != Tok::Ident)
            Error(std::string("expected ") + what);
        std::string s = ident_;
        Next();
        return s;
    }

    void Enter()
    {
        if (++depth_ > kMaxDepth)
            Error("nested too deeply");
    }

    void SkipSpace()
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n')
                ++line_;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                ++pos_;
            else
                break;
        }
    }

    // Reads one token into tok_ and its value fields.
    void Next()
    {
        SkipSpace();
        tokStart_ = pos_;
        tokLine_ = line_;
        if (pos_ >= text_.size()) {
            tok_ = Tok::End;
            return;
        }
        const char c = text_[pos_];
        if (IsIdentStart(c)) {
            while (pos_ < text_.size() && (IsIdentChar(text_[pos_]) || text_[pos_] == '.'))
                ++pos_;
            ident_ = text_.substr(tokStart_, pos_ - tokStart_);
            if (ident_.back() == '.' || ident_.find("..") != std::string::npos)
                Error("invalid name");
            tok_ = Tok::Ident;
            return;
        }
        if ((c >= '0' && c <= '9') || c == '$' || c == '-' || c == '+') {
            if ((c == '+' || c == '-') &&
                (pos_ + 1 >= text_.size() ||
                 !(std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])) || text_[pos_ + 1] == '$'))) {
                ++pos_;
                tok_ = Tok::Symbol;
                sym_ = c;
                return;
            }
            Number();
            return;
        }
        if (c == '\'' || c == '#') {
            StringToken();
            return;
        }
        if (c == '{') {
            HexToken();
            return;
        }
        if (std::string("=:()[]<>,").find(c) != std::string::npos) {
            ++pos_;
            tok_ = Tok::Symbol;
            sym_ = c;
            return;
        }
        ++pos_;
        Error("unexpected character");
    }

    void Number()
    {
        const std::size_t start = pos_;
        bool negative = false;
        if (text_[pos_] == '-' || text_[pos_] == '+') {
            negative = text_[pos_] == '-';
            ++pos_;
        }
        if (pos_ < text_.size() && text_[pos_] == '$') {
            ++pos_;
            const std::size_t digits = pos_;
            while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_])))
                ++pos_;
            std::uint64_t v = 0;
            const auto res = std::from_chars(text_.data() + digits, text_.data() + pos_, v, 16);
            if (digits == pos_ || res.ec != std::errc() ||
                v > std::uint64_t(std::numeric_limits<Int64>::max()))
                Error("invalid hexadecimal number");
            int_ = negative ? -Int64(v) : Int64(v);
            tok_ = Tok::Integer;
            return;
        }
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        bool isFloat = false;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            isFloat = true;
            ++pos_;
            while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
                ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            isFloat = true;
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-'))
                ++pos_;
            while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
                ++pos_;
        }
        number_ = text_.substr(text_[start] == '+' ? start + 1 : start, pos_ - start - (text_[start] == '+'));
        suffix_ = 0;
        if (pos_ < text_.size() && std::string("scfdSCFD").find(text_[pos_]) != std::string::npos) {
            suffix_ = char(std::tolower(static_cast<unsigned char>(text_[pos_])));
            ++pos_;
            isFloat = true;
        }
        if (pos_ < text_.size() && IsIdentChar(text_[pos_]))
            Error("invalid number");
        if (isFloat) {
            tok_ = Tok::Float;
            return;
        }
        const auto res = std::from_chars(number_.data(), number_.data() + number_.size(), int_);
        if (res.ec != std::errc() || res.ptr != number_.data() + number_.size())
            Error("integer out of range");
        tok_ = Tok::Integer;
    }

    void StringToken()
    {
        str_.clear();
        for (;;) {
            if (pos_ < text_.size() && text_[pos_] == '\'') {
                ++pos_;
                std::string run;
                for (;;) {
                    if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r')
                        Error("unterminated string");
                    if (text_[pos_] == '\'') {
                        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                            run += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    run += text_[pos_++];
                }
                str_ += FromUtf8(run);
            } else if (pos_ < text_.size() && text_[pos_] == '#') {
                ++pos_;
                int base = 10;
                if (pos_ < text_.size() && text_[pos_] == '$') {
                    base = 16;
                    ++pos_;
                }
                const std::size_t digits = pos_;
                while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_])) &&
                       (base == 16 || std::isdigit(static_cast<unsigned char>(text_[pos_]))))
                    ++pos_;
                unsigned v = 0;
                const auto res = std::from_chars(text_.data() + digits, text_.data() + pos_, v, base);
                if (digits == pos_ || res.ec != std::errc() || v > 0xFFFF)
                    Error("invalid character code");
                str_ += char16_t(v);
            } else {
                // 'a' + 'b' continues the string, also across lines.
                const std::size_t save = pos_;
                const int saveLine = line_;
                SkipSpace();
                if (pos_ < text_.size() && text_[pos_] == '+') {
                    ++pos_;
                    SkipSpace();
                    if (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#'))
                        continue;
                    Error("expected a string after '+'");
                }
                pos_ = save;
                line_ = saveLine;
                break;
            }
        }
        tok_ = Tok::String;
    }

    void HexToken()
    {
        ++pos_;
        hex_.clear();
        int high = -1;
        for (;;) {
            if (pos_ >= text_.size())
                Error("unterminated binary value");
            const char c = text_[pos_++];
            if (c == '}')
                break;
            if (c == '\n')
                ++line_;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                continue;
            int v;
            if (c >= '0' && c <= '9')
                v = c - '0';
            else if (c >= 'A' && c <= 'F')
                v = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                v = c - 'a' + 10;
            else
                Error("invalid hexadecimal digit in a binary value");
            if (high < 0) {
                high = v;
            } else {
                hex_.push_back(Byte(high << 4 | v));
                high = -1;
            }
        }
        if (high >= 0)
            Error("odd number of hexadecimal digits in a binary value");
        tok_ = Tok::Hex;
    }

    void Object()
    {
        Enter();
        Byte flags = 0;
        if (IsKeyword("inherited"))
            flags = ffInherited;
        else if (IsKeyword("inline"))
            flags = ffInline;
        else if (!IsKeyword("object"))
            Error("expected 'object'");
        Next();
        std::string name;
        std::string className = ExpectIdent("a class name");
        if (IsSymbol(':')) {
            Next();
            name = className;
            className = ExpectIdent("a class name");
        }
        Integer childPos = 0;
        if (IsSymbol('[')) {
            Next();
            if (tok_ != Tok::Integer || int_ < std::numeric_limits<Integer>::min() ||
                int_ > std::numeric_limits<Integer>::max())
                Error("expected a position");
            childPos = Integer(int_);
            flags |= ffChildPos;
            Next();
            Expect(']');
        }
        w_.WritePrefix(flags, childPos);
        w_.WriteStr(FromAscii(className));
        w_.WriteStr(FromAscii(name));
        while (tok_ == Tok::Ident && !IsKeyword("end") && !IsKeyword("object") && !IsKeyword("inherited") &&
               !IsKeyword("inline"))
            Property();
        w_.WriteListEnd();
        while (IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline"))
            Object();
        w_.WriteListEnd();
        if (!IsKeyword("end"))
            Error("expected 'end'");
        Next();
        --depth_;
    }

    void Property()
    {
        const std::string name = ExpectIdent("a property name");
        w_.WriteStr(FromAscii(name));
        Expect('=');
        Value();
    }

    void Value()
    {
        switch (tok_) {
        case Tok::Integer:
            w_.WriteInteger(int_);
            Next();
            return;
        case Tok::Float:
            FloatValue();
            Next();
            return;
        case Tok::String:
            w_.WriteString(str_);
            Next();
            return;
        case Tok::Ident:
            if (IsKeyword("end"))
                Error("expected a value");
            w_.WriteIdent(FromAscii(ident_));
            Next();
            return;
        case Tok::Hex:
            w_.WriteBinary(hex_.data(), Int64(hex_.size()));
            Next();
            return;
        case Tok::Symbol:
            break;
        case Tok::End:
            Error("expected a value");
        }
        if (IsSymbol('(')) {
            Enter();
            Next();
            w_.WriteListBegin();
            while (!IsSymbol(')'))
                Value();
            Next();
            w_.WriteListEnd();
            --depth_;
        } else if (IsSymbol('[')) {
            Next();
            std::vector<String> names;
            while (!IsSymbol(']')) {
                names.push_back(FromAscii(ExpectIdent("a set member")));
                if (IsSymbol(','))
                    Next();
                else if (!IsSymbol(']'))
                    Error("expected ',' or ']'");
            }
            Next();
            w_.WriteSet(names);
        } else if (IsSymbol('<')) {
            Enter();
            Next();
            w_.WriteValue(TValueType::vaCollection);
            while (!IsSymbol('>')) {
                if (!IsKeyword("item"))
                    Error("expected 'item'");
                Next();
                if (IsSymbol('[')) {
                    Next();
                    if (tok_ != Tok::Integer)
                        Error("expected an item index");
                    w_.WriteInteger(int_);
                    Next();
                    Expect(']');
                }
                w_.WriteListBegin();
                while (!IsKeyword("end"))
                    Property();
                Next();
                w_.WriteListEnd();
            }
            Next();
            w_.WriteListEnd();
            --depth_;
        } else {
            Error("expected a value");
        }
    }

    void FloatValue()
    {
        const char* first = number_.data();
        const char* last = first + number_.size();
        if (suffix_ == 'c') {
            // Exact: digits before and up to four after the point.
            const std::size_t dot = number_.find('.');
            const std::string whole = number_.substr(0, dot);
            std::string frac = dot == std::string::npos ? "" : number_.substr(dot + 1);
            if (frac.size() > 4 || number_.find_first_of("eE") != std::string::npos)
                Error("invalid currency value");
            frac.append(4 - frac.size(), '0');
            Int64 units = 0, fraction = 0;
            const bool negative = !whole.empty() && whole[0] == '-';
            const std::string digits = negative ? whole.substr(1) : whole;
            if ((!digits.empty() &&
                 std::from_chars(digits.data(), digits.data() + digits.size(), units).ec != std::errc()) ||
                std::from_chars(frac.data(), frac.data() + 4, fraction).ec != std::errc() ||
                units > (std::numeric_limits<Int64>::max() - fraction) / 10000)
                Error("currency value out of range");
            const Int64 scaled = units * 10000 + fraction;
            w_.WriteCurrency(negative ? -scaled : scaled);
            return;
        }
        if (suffix_ == 's') {
            float v = 0;
            if (std::from_chars(first, last, v).ec != std::errc())
                Error("invalid number");
            w_.WriteSingle(v);
        } else if (suffix_ == 'f' || suffix_ == 'd') {
            double v = 0;
            if (std::from_chars(first, last, v).ec != std::errc())
                Error("invalid number");
            suffix_ == 'f' ? w_.WriteDouble(v) : w_.WriteDate(v);
        } else {
            long double v = 0;
            if (std::from_chars(first, last, v).ec != std::errc())
                Error("invalid number");
            w_.WriteFloat(v);
        }
    }

    std::string text_;
    TWriter& w_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::size_t tokStart_ = 0;
    int tokLine_ = 1;
    int depth_ = 0;
    Tok tok_ = Tok::End;
    char sym_ = 0;
    std::string ident_;
    Int64 int_ = 0;
    std::string number_;
    char suffix_ = 0;
    String str_;
    std::vector<Byte> hex_;
};

std::string ReadRest(TStream& input)
{
    const Int64 left = input.Size() - input.Position();
    std::string s(std::size_t(std::max<Int64>(left, 0)), '\0');
    input.ReadBuffer(s.data(), Int64(s.size()));
    return s;
}

} // namespace

void ObjectBinaryToText(TStream& Input, TStream& Output)
{
    std::string text;
    {
        TReader reader(Input);
        text = TextWriter(reader).Convert();
    }
    Output.WriteBuffer(text.data(), Int64(text.size()));
}

void ObjectTextToBinary(TStream& Input, TStream& Output)
{
    // Built apart, so bad text leaves Output untouched.
    TMemoryStream binary;
    {
        TWriter writer(binary);
        TextParser(ReadRest(Input), writer).Convert();
        writer.FlushBuffer();
    }
    Output.WriteBuffer(binary.Memory(), binary.Size());
}

String ComponentToText(TComponent* Instance)
{
    TMemoryStream binary;
    binary.WriteComponent(Instance);
    binary.SetPosition(0);
    TMemoryStream text;
    ObjectBinaryToText(binary, text);
    return FromAscii(std::string(text.Bytes().begin(), text.Bytes().end()));
}

void TextToComponent(const String& Text, TComponent* Instance)
{
    TMemoryStream text;
    const std::string utf8 = ToUtf8(Text);
    text.WriteBuffer(utf8.data(), Int64(utf8.size()));
    text.SetPosition(0);
    TMemoryStream binary;
    ObjectTextToBinary(text, binary);
    binary.SetPosition(0);
    binary.ReadComponent(Instance);
}
