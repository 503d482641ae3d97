// SPDX-License-Identifier: MIT
// Virtual printers: deterministic printers described in a JSON file (docs/virtual-printers.md).
#include "platform/spool/Spooler_p.h"

#include "platform/rtl/FileRead_p.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <set>

namespace platform::spool {

namespace {

class VirtualDriver : public PrinterDriver {
public:
    VirtualDriver(String name, DriverModel model, std::string folder)
        : PrinterDriver(std::move(name)), model_(std::move(model)), folder_(std::move(folder))
    {
    }

    void Deliver(const FinishedJob& job) override { StoreJobInFolder(folder_, job); }

protected:
    std::optional<DriverModel> Load(String&) override { return model_; }

private:
    DriverModel model_;
    std::string folder_;
};

// A fault in the file: the place (a path like printers[1].papers[0].width) and the reason.
struct FileFault {
    std::string place;
    std::string reason;
};

struct FieldName {
    const char* name;
    DWORD bit;
};
constexpr FieldName kFieldNames[] = {
    {"orientation", DM_ORIENTATION},
    {"paperSize", DM_PAPERSIZE},
    {"paperLength", DM_PAPERLENGTH},
    {"paperWidth", DM_PAPERWIDTH},
    {"scale", DM_SCALE},
    {"copies", DM_COPIES},
    {"defaultSource", DM_DEFAULTSOURCE},
    {"printQuality", DM_PRINTQUALITY},
    {"color", DM_COLOR},
    {"duplex", DM_DUPLEX},
    {"yResolution", DM_YRESOLUTION},
    {"ttOption", DM_TTOPTION},
    {"collate", DM_COLLATE},
    {"formName", DM_FORMNAME},
};

// Reads one JSON object, remembering where it is, and rejects keys it does not know.
class ObjectReader {
public:
    ObjectReader(const QJsonObject& object, std::string place, std::initializer_list<const char*> keys)
        : object_(object), place_(std::move(place))
    {
        std::set<QString> known;
        for (const char* key : keys)
            known.insert(QString::fromLatin1(key));
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!known.count(it.key()))
                throw FileFault{At(it.key().toStdString()), "unknown key"};
    }

    std::string At(const std::string& key) const { return place_.empty() ? key : place_ + "." + key; }
    bool Has(const char* key) const { return object_.contains(QLatin1String(key)); }
    QJsonValue Value(const char* key) const { return object_.value(QLatin1String(key)); }

    String StringField(const char* key, const String& fallback, bool required = false) const
    {
        if (!Has(key)) {
            if (required)
                throw FileFault{At(key), "is missing"};
            return fallback;
        }
        QJsonValue v = Value(key);
        if (!v.isString())
            throw FileFault{At(key), "must be a string"};
        return v.toString().toStdU16String();
    }

    bool BooleanField(const char* key, bool fallback) const
    {
        if (!Has(key))
            return fallback;
        QJsonValue v = Value(key);
        if (!v.isBool())
            throw FileFault{At(key), "must be true or false"};
        return v.toBool();
    }

    LONG IntegerField(const char* key, LONG min, LONG max, std::optional<LONG> fallback) const
    {
        if (!Has(key)) {
            if (!fallback)
                throw FileFault{At(key), "is missing"};
            return *fallback;
        }
        QJsonValue v = Value(key);
        // The range is checked before the value is made whole: a double beyond 64 bits has no
        // integer value.
        const double d = v.toDouble();
        if (!v.isDouble() || !(d >= min && d <= max) || d != std::floor(d))
            throw FileFault{At(key), "must be a whole number from " + std::to_string(min) + " to " +
                                         std::to_string(max)};
        return LONG(d);
    }

    QJsonArray ArrayField(const char* key, bool required) const
    {
        if (!Has(key)) {
            if (required)
                throw FileFault{At(key), "is missing"};
            return {};
        }
        QJsonValue v = Value(key);
        if (!v.isArray())
            throw FileFault{At(key), "must be a list"};
        return v.toArray();
    }

private:
    QJsonObject object_;
    std::string place_;
};

QJsonObject ObjectAt(const QJsonValue& value, const std::string& place)
{
    if (!value.isObject())
        throw FileFault{place, "must be an object"};
    return value.toObject();
}

std::string Indexed(const std::string& place, qsizetype i)
{
    return place + "[" + std::to_string(i) + "]";
}

Paper ReadPaper(const QJsonValue& value, const std::string& place)
{
    ObjectReader r(ObjectAt(value, place), place, {"number", "name", "width", "height", "printable"});
    Paper paper;
    paper.number = WORD(r.IntegerField("number", 1, 0xFFFF, std::nullopt));
    paper.name = r.StringField("name", {}, true);
    if (paper.name.empty())
        throw FileFault{r.At("name"), "must not be empty"};
    constexpr LONG kMaxPixels = 1'000'000;
    paper.width = r.IntegerField("width", 1, kMaxPixels, std::nullopt);
    paper.height = r.IntegerField("height", 1, kMaxPixels, std::nullopt);
    paper.printable = TRect{0, 0, paper.width, paper.height};
    if (r.Has("printable")) {
        std::string at = r.At("printable");
        ObjectReader p(ObjectAt(r.Value("printable"), at), at, {"left", "top", "width", "height"});
        LONG left = p.IntegerField("left", 0, paper.width - 1, std::nullopt);
        LONG top = p.IntegerField("top", 0, paper.height - 1, std::nullopt);
        LONG width = p.IntegerField("width", 1, paper.width - left, std::nullopt);
        LONG height = p.IntegerField("height", 1, paper.height - top, std::nullopt);
        paper.printable = TRect{left, top, left + width, top + height};
    }
    return paper;
}

Bin ReadBin(const QJsonValue& value, const std::string& place)
{
    ObjectReader r(ObjectAt(value, place), place, {"number", "name"});
    Bin bin;
    bin.number = WORD(r.IntegerField("number", 1, 0xFFFF, std::nullopt));
    bin.name = r.StringField("name", {}, true);
    if (bin.name.empty())
        throw FileFault{r.At("name"), "must not be empty"};
    return bin;
}

DWORD ReadFields(const QJsonArray& names, const std::string& place)
{
    DWORD fields = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString name = names[i].toString();
        auto it = std::find_if(std::begin(kFieldNames), std::end(kFieldNames),
                               [&](const FieldName& f) { return name == QLatin1String(f.name); });
        if (!names[i].isString() || it == std::end(kFieldNames))
            throw FileFault{Indexed(place, i), "is not a record member the driver can support"};
        fields |= it->bit;
    }
    return fields;
}

struct VirtualPrinter {
    PrinterEntry entry;
    bool isDefault = false;
};

VirtualPrinter ReadPrinter(const QJsonValue& value, const std::string& place, const QDir& base)
{
    ObjectReader r(ObjectAt(value, place), place,
                   {"name",          "server",      "hidden",      "default", "driver",       "port",
                    "driverVersion", "xResolution", "yResolution", "papers",  "defaultPaper", "bins",
                    "defaultBin",    "privateSize", "fields",      "color",   "duplex",       "copies",
                    "collate",       "forms",       "output"});
    VirtualPrinter printer;
    String name = r.StringField("name", {}, true);
    if (name.empty())
        throw FileFault{r.At("name"), "must not be empty"};

    DriverModel m;
    m.driverName = r.StringField("driver", u"qvprev virtual printer");
    m.driverVersion = WORD(r.IntegerField("driverVersion", 0, 0xFFFF, 1));
    m.unitsPerInchX = r.IntegerField("xResolution", 1, 10000, std::nullopt);
    m.unitsPerInchY = r.IntegerField("yResolution", 1, 10000, m.unitsPerInchX);
    m.resolutions = {Resolution{m.unitsPerInchX, m.unitsPerInchY}};
    m.defaultResolution = m.resolutions.front();

    QJsonArray papers = r.ArrayField("papers", true);
    if (papers.isEmpty())
        throw FileFault{r.At("papers"), "must list at least one paper"};
    std::set<WORD> numbers;
    for (qsizetype i = 0; i < papers.size(); ++i) {
        std::string at = Indexed(r.At("papers"), i);
        Paper paper = ReadPaper(papers[i], at);
        if (!numbers.insert(paper.number).second)
            throw FileFault{at + ".number", "repeats paper number " + std::to_string(paper.number)};
        m.papers.push_back(std::move(paper));
    }
    m.defaultPaper = WORD(r.IntegerField("defaultPaper", 1, 0xFFFF, m.papers.front().number));
    if (std::none_of(m.papers.begin(), m.papers.end(),
                     [&](const Paper& p) { return p.number == m.defaultPaper; }))
        throw FileFault{r.At("defaultPaper"), "names no listed paper"};

    QJsonArray bins = r.ArrayField("bins", false);
    numbers.clear();
    for (qsizetype i = 0; i < bins.size(); ++i) {
        std::string at = Indexed(r.At("bins"), i);
        Bin bin = ReadBin(bins[i], at);
        if (!numbers.insert(bin.number).second)
            throw FileFault{at + ".number", "repeats bin number " + std::to_string(bin.number)};
        m.bins.push_back(std::move(bin));
    }
    if (!m.bins.empty()) {
        m.defaultBin = WORD(r.IntegerField("defaultBin", 1, 0xFFFF, m.bins.front().number));
        if (std::none_of(m.bins.begin(), m.bins.end(),
                         [&](const Bin& b) { return b.number == m.defaultBin; }))
            throw FileFault{r.At("defaultBin"), "names no listed bin"};
    } else if (r.Has("defaultBin")) {
        throw FileFault{r.At("defaultBin"), "names no listed bin"};
    }

    m.privateSize = WORD(r.IntegerField("privateSize", 0, 0xFFFF - LONG(sizeof(DEVMODEW)), 0));
    m.color = r.BooleanField("color", false);
    m.colorByDefault = m.color;
    m.duplex = r.BooleanField("duplex", false);
    m.maxCopies = r.IntegerField("copies", 1, 9999, 1);
    m.collate = r.BooleanField("collate", false);
    m.forms = r.BooleanField("forms", false);
    if (r.Has("fields")) {
        m.fields = ReadFields(r.ArrayField("fields", true), r.At("fields"));
    } else {
        m.fields = DM_ORIENTATION | DM_PAPERSIZE | DM_SCALE | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION |
                   DM_TTOPTION | DM_FORMNAME;
        if (!m.bins.empty())
            m.fields |= DM_DEFAULTSOURCE;
        if (m.color)
            m.fields |= DM_COLOR;
        if (m.duplex)
            m.fields |= DM_DUPLEX;
        if (m.collate)
            m.fields |= DM_COLLATE;
    }

    String output = r.StringField("output", {});
    std::string folder =
        output.empty()
            ? BuiltinPdfFolder()
            : QDir::cleanPath(base.absoluteFilePath(QString::fromStdU16String(output))).toStdString();

    printer.isDefault = r.BooleanField("default", false);
    printer.entry.info.pPrinterName = name;
    printer.entry.info.pServerName = r.StringField("server", {});
    printer.entry.info.Attributes =
        PRINTER_ATTRIBUTE_QUEUED |
        (printer.entry.info.pServerName.empty() ? PRINTER_ATTRIBUTE_LOCAL : PRINTER_ATTRIBUTE_NETWORK) |
        (r.BooleanField("hidden", false) ? PRINTER_ATTRIBUTE_HIDDEN : 0);
    printer.entry.driverName = m.driverName;
    printer.entry.port = r.StringField("port", u"VIRTUAL:");
    printer.entry.driver = std::make_shared<VirtualDriver>(name, std::move(m), std::move(folder));
    return printer;
}

// Line and column of a byte offset, for parse errors.
std::string LineAndColumn(const QByteArray& text, qsizetype offset)
{
    int line = 1;
    int column = 1;
    for (qsizetype i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

PrinterSet LoadVirtualPrinters(const std::string& path)
{
    PrinterSet set;
    auto fail = [&](const std::string& place, const std::string& reason) {
        set = PrinterSet{};
        set.error = FromUtf8(path + ": " + place + ": " + reason);
        return set;
    };
    // A printer file lists a few printers; tens of thousands of papers stay far below this.
    constexpr std::size_t kMaxFile = std::size_t(64) << 20;
    std::vector<Byte> bytes;
    String reason;
    if (!ReadRegularFile(FromUtf8(path), kMaxFile, bytes, reason))
        return fail("file", "cannot be read (" + ToUtf8(reason) + ")");
    const QByteArray text(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(LineAndColumn(text, parseError.offset), parseError.errorString().toStdString());
    try {
        if (!document.isObject())
            throw FileFault{"top level", "must be an object"};
        ObjectReader top(document.object(), {}, {"printers"});
        QJsonArray printers = top.ArrayField("printers", true);
        QDir base = QFileInfo(QString::fromStdString(path)).absoluteDir();
        std::set<String> names;
        for (qsizetype i = 0; i < printers.size(); ++i) {
            std::string place = Indexed("printers", i);
            VirtualPrinter printer = ReadPrinter(printers[i], place, base);
            if (!names.insert(printer.entry.info.pPrinterName).second)
                throw FileFault{place + ".name", "repeats the name of another printer"};
            if (printer.isDefault && set.defaultIndex < 0)
                set.defaultIndex = int(set.printers.size());
            set.printers.push_back(std::move(printer.entry));
        }
    } catch (const FileFault& fault) {
        return fail(fault.place, fault.reason);
    }
    if (set.defaultIndex < 0 && !set.printers.empty()) {
        auto visible = std::find_if(set.printers.begin(), set.printers.end(), [](const PrinterEntry& e) {
            return !(e.info.Attributes & PRINTER_ATTRIBUTE_HIDDEN);
        });
        set.defaultIndex = visible == set.printers.end() ? 0 : int(visible - set.printers.begin());
    }
    return set;
}

} // namespace platform::spool
