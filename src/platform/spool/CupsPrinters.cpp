// SPDX-License-Identifier: MIT
// CUPS queues as printers: their papers, bins, resolutions, sides, colour and copies from the
// scheduler's IPP answers (names from the queue's PPD where it has one), and jobs submitted to
// the scheduler as PDF with the options the record says.
#include "platform/rtl/Component.h"
#include "platform/spool/CupsConnection_p.h"
#include "platform/spool/CupsCustomMedia_p.h"
#include "platform/spool/CupsOptions_p.h"
#include "platform/spool/CupsPpdNames_p.h"
#include "platform/spool/CupsSubmission_p.h"
#include "platform/spool/PaperTable_p.h"
#include "platform/spool/Spooler_p.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace platform::spool {

namespace {

constexpr LONG kMaxMediaHundredths = 1'000'000; // 10 m

std::string DestOption(const cups_dest_t* dest, const char* name)
{
    const char* value = cupsGetOption(name, dest->num_options, dest->options);
    return value ? value : "";
}

// A destination and its information, owned.
class Destination {
public:
    Destination(http_t* http, const std::string& queue)
    {
        dest_ = cupsGetNamedDest(http, queue.c_str(), nullptr);
        if (dest_)
            info_ = cupsCopyDestInfo(http, dest_);
    }
    ~Destination()
    {
        if (info_)
            cupsFreeDestInfo(info_);
        if (dest_)
            cupsFreeDests(1, dest_);
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    explicit operator bool() const { return dest_ && info_; }
    cups_dest_t* Dest() const { return dest_; }
    cups_dinfo_t* Info() const { return info_; }

private:
    cups_dest_t* dest_ = nullptr;
    cups_dinfo_t* info_ = nullptr;
};

std::vector<std::string> StringValues(ipp_attribute_t* attr)
{
    std::vector<std::string> values;
    for (int i = 0; attr && i < ippGetCount(attr); ++i)
        if (const char* value = ippGetString(attr, i, nullptr); value && *value)
            values.emplace_back(value);
    return values;
}

bool Contains(const std::vector<std::string>& values, const char* value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

std::string FirstString(ipp_attribute_t* attr)
{
    const char* value = attr ? ippGetString(attr, 0, nullptr) : nullptr;
    return value ? value : "";
}

// A default for a job option: the destination's own (the user's lpoptions, the queue's
// defaults as listed), else the queue's answer.
std::string DestDefault(http_t* http, const Destination& d, const char* option)
{
    std::string value = DestOption(d.Dest(), option);
    return value.empty() ? FirstString(cupsFindDestDefault(http, d.Dest(), d.Info(), option)) : value;
}

// Numbers from DMPAPER_USER / DMBIN_USER up for what has no platform number.
class NumberPool {
public:
    bool Take(WORD number) { return used_.insert(number).second; }
    WORD Next()
    {
        while (used_.count(next_))
            ++next_;
        used_.insert(next_);
        return next_;
    }

private:
    std::set<WORD> used_;
    WORD next_ = 256;
};

struct Media {
    cups_size_t size;
    bool borderless;
    const StandardPaper* standard;
};

void ReadPapers(http_t* http, const Destination& d, const PpdNames& ppd, DriverModel& m)
{
    std::vector<Media> media;
    std::set<std::string> seen;
    int count = cupsGetDestMediaCount(http, d.Dest(), d.Info(), 0);
    for (int i = 0; i < count; ++i) {
        cups_size_t s{};
        if (!cupsGetDestMediaByIndex(http, d.Dest(), d.Info(), i, 0, &s))
            continue;
        s.media[sizeof s.media - 1] = '\0';
        // What the scheduler answers is checked before use: a size it cannot mean is left out.
        bool sound = s.media[0] && s.width > 0 && s.length > 0 && s.width <= kMaxMediaHundredths &&
                     s.length <= kMaxMediaHundredths && s.left >= 0 && s.right >= 0 && s.top >= 0 &&
                     s.bottom >= 0 && s.left + s.right < s.width && s.top + s.bottom < s.length;
        if (!sound || !seen.insert(s.media).second)
            continue;
        bool borderless = s.left == 0 && s.right == 0 && s.top == 0 && s.bottom == 0;
        media.push_back({s, borderless, StandardPaperFor(s.media, s.width, s.length)});
    }

    NumberPool numbers;
    std::vector<WORD> assigned(media.size(), 0);
    for (std::size_t i = 0; i < media.size(); ++i)
        if (media[i].standard && !media[i].borderless && numbers.Take(media[i].standard->number))
            assigned[i] = media[i].standard->number;
    for (std::size_t i = 0; i < media.size(); ++i) {
        const Media& e = media[i];
        const cups_size_t& s = e.size;
        Paper paper;
        paper.number = assigned[i] ? assigned[i] : numbers.Next();
        paper.media = s.media;
        // The scheduler rounds a PPD's sizes through points; a standard size keeps its own.
        paper.width = e.standard ? e.standard->width : s.width;
        paper.height = e.standard ? e.standard->height : s.length;
        paper.printable = TRect{s.left, s.top, paper.width - s.right, paper.height - s.bottom};
        char col[256];
        std::snprintf(
            col, sizeof col,
            "{media-size={x-dimension=%d y-dimension=%d} media-bottom-margin=%d media-left-margin=%d "
            "media-right-margin=%d media-top-margin=%d}",
            s.width, s.length, s.bottom, s.left, s.right, s.top);
        paper.mediaCol = col;
        paper.name = ppd.PaperText(s.width, s.length, e.borderless);
        if (paper.name.empty() && e.standard)
            paper.name = String(e.standard->name) + (e.borderless ? u" (Borderless)" : u"");
        if (paper.name.empty()) {
            cups_size_t copy = s;
            const char* localized = cupsLocalizeDestMedia(http, d.Dest(), d.Info(), 0, &copy);
            paper.name = FromUtf8(localized && *localized ? localized : s.media);
        }
        m.papers.push_back(std::move(paper));
    }

    // The user's default (lpoptions) first, then the queue's. A value may be a PWG keyword
    // ("iso_a5_148x210mm") or, from older tools, a PPD size name ("A5").
    std::string wanted = DestDefault(http, d, "media");
    auto byKeyword = [&](const Paper& p) { return p.media == wanted; };
    auto it = std::find_if(m.papers.begin(), m.papers.end(), byKeyword);
    if (it == m.papers.end())
        if (const StandardPaper* standard = StandardPaperFor(wanted, 0, 0))
            it = std::find_if(m.papers.begin(), m.papers.end(),
                              [&](const Paper& p) { return p.number == standard->number; });
    if (it == m.papers.end()) {
        const String name = FromUtf8(wanted);
        if (!name.empty())
            it = std::find_if(m.papers.begin(), m.papers.end(),
                              [&](const Paper& p) { return SameText(p.name, name); });
    }
    if (it == m.papers.end())
        it = m.papers.begin();
    if (it != m.papers.end())
        m.defaultPaper = it->number;
}

String BinName(http_t* http, const Destination& d, const PpdNames& ppd, const std::string& source,
               const StandardBin* standard)
{
    if (String text = ppd.SlotText(source); !text.empty())
        return text;
    if (standard)
        return standard->name;
    if (source.rfind("tray-", 0) == 0)
        return u"Tray " + FromUtf8(source.substr(5));
    const char* localized = cupsLocalizeDestValue(http, d.Dest(), d.Info(), "media-source", source.c_str());
    return FromUtf8(localized && *localized ? localized : source.c_str());
}

void ReadBins(http_t* http, const Destination& d, const PpdNames& ppd, DriverModel& m)
{
    std::vector<std::string> sources =
        StringValues(cupsFindDestSupported(http, d.Dest(), d.Info(), "media-source"));
    NumberPool numbers;
    std::vector<const StandardBin*> standards;
    for (const std::string& source : sources) {
        const StandardBin* standard = StandardBinFor(source);
        standards.push_back(standard && numbers.Take(standard->number) ? standard : nullptr);
    }
    std::set<std::string> seen;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!seen.insert(sources[i]).second)
            continue;
        Bin bin;
        bin.number = standards[i] ? standards[i]->number : numbers.Next();
        bin.source = sources[i];
        bin.name = BinName(http, d, ppd, sources[i], StandardBinFor(sources[i]));
        m.bins.push_back(std::move(bin));
    }
    if (m.bins.empty())
        return;
    std::string wanted = DestDefault(http, d, "media-source");
    auto it = std::find_if(m.bins.begin(), m.bins.end(), [&](const Bin& b) {
        return wanted.empty() ? SlotKey(b.source) == ppd.defaultSlotKey : b.source == wanted;
    });
    m.defaultBin = it == m.bins.end() ? m.bins.front().number : it->number;
}

std::optional<Resolution> ResolutionAt(ipp_attribute_t* attr, int i)
{
    ipp_res_t units = IPP_RES_PER_INCH;
    int y = 0;
    int x = ippGetResolution(attr, i, &y, &units);
    if (units == IPP_RES_PER_CM) {
        x = int(std::lround(x * 2.54));
        y = int(std::lround(y * 2.54));
    }
    if (x < 1 || y < 1 || x > 10000 || y > 10000)
        return std::nullopt;
    return Resolution{x, y};
}

// Whether the scheduler reported resolutions, so that a job may ask for one.
bool ReadResolutions(http_t* http, const Destination& d, DriverModel& m)
{
    ipp_attribute_t* supported = cupsFindDestSupported(http, d.Dest(), d.Info(), "printer-resolution");
    for (int i = 0;
         supported && ippGetValueTag(supported) == IPP_TAG_RESOLUTION && i < ippGetCount(supported); ++i)
        if (auto r = ResolutionAt(supported, i);
            r && std::find(m.resolutions.begin(), m.resolutions.end(), *r) == m.resolutions.end())
            m.resolutions.push_back(*r);
    if (m.resolutions.empty()) {
        m.resolutions = {Resolution{600, 600}};
        m.defaultResolution = m.resolutions.front();
        return false;
    }
    m.defaultResolution = m.resolutions.front();
    ipp_attribute_t* def = cupsFindDestDefault(http, d.Dest(), d.Info(), "printer-resolution");
    if (def && ippGetValueTag(def) == IPP_TAG_RESOLUTION)
        if (auto r = ResolutionAt(def, 0);
            r && std::find(m.resolutions.begin(), m.resolutions.end(), *r) != m.resolutions.end())
            m.defaultResolution = *r;
    return true;
}

// What the scheduler says of a queue.
struct QueueDescription {
    DriverModel model;
    bool resolutions = false; // reported, so that a job may ask for one
    bool colorModes = false;
    // Job options the queue takes, with the values it lists for them (empty: any value).
    std::map<std::string, std::vector<std::string>> otherOptions;
    // Those of them that a user chooses among (two or more values), as the queue presents them.
    std::vector<PRINTER_CHOICE> choices;
};

struct QueueAnswer {
    std::optional<QueueDescription> description;
    String error;
};

QueueAnswer DescribeQueue(const std::string& queue)
{
    QueueAnswer answer;
    CupsConnection http;
    if (!http) {
        answer.error = u"the CUPS scheduler does not answer";
        return answer;
    }
    Destination d(http.Get(), queue);
    if (!d) {
        answer.error = u"the CUPS scheduler cannot describe the queue (" + FromUtf8(CupsLastError()) + u")";
        return answer;
    }
    PpdNames ppd = ReadPpdNames(http.Get(), queue.c_str());
    QueueDescription q;
    DriverModel& m = q.model;
    m.driverName = FromUtf8(DestOption(d.Dest(), "printer-make-and-model"));
    ReadPapers(http.Get(), d, ppd, m);
    // A queue that takes sizes it does not list lists the user's forms of those sizes.
    if (std::optional<CustomSizeRange> custom = CustomSizes(http.Get(), d.Dest(), d.Info())) {
        m.forms = true;
        m.formMin = SIZE{custom->min.cx * 10, custom->min.cy * 10};
        m.formMax = SIZE{custom->max.cx * 10, custom->max.cy * 10};
    }
    ReadBins(http.Get(), d, ppd, m);
    q.resolutions = ReadResolutions(http.Get(), d, m);

    std::vector<std::string> colorModes =
        StringValues(cupsFindDestSupported(http.Get(), d.Dest(), d.Info(), "print-color-mode"));
    q.colorModes = !colorModes.empty();
    m.color = Contains(colorModes, "color");
    std::string colorDefault = DestDefault(http.Get(), d, "print-color-mode");
    m.colorByDefault = m.color && (colorDefault.empty() || colorDefault == "color");

    std::vector<std::string> sides =
        StringValues(cupsFindDestSupported(http.Get(), d.Dest(), d.Info(), "sides"));
    m.duplex = Contains(sides, "two-sided-long-edge") && Contains(sides, "two-sided-short-edge");
    std::string sidesDefault = DestDefault(http.Get(), d, "sides");
    m.duplexByDefault = !m.duplex                                ? DMDUP_SIMPLEX
                        : sidesDefault == "two-sided-long-edge"  ? DMDUP_VERTICAL
                        : sidesDefault == "two-sided-short-edge" ? DMDUP_HORIZONTAL
                                                                 : DMDUP_SIMPLEX;

    if (ipp_attribute_t* copies = cupsFindDestSupported(http.Get(), d.Dest(), d.Info(), "copies");
        copies && ippGetValueTag(copies) == IPP_TAG_RANGE) {
        int upper = 1;
        ippGetRange(copies, 0, &upper);
        m.maxCopies = std::clamp(upper, 1, 9999);
    }
    std::vector<std::string> handling =
        StringValues(cupsFindDestSupported(http.Get(), d.Dest(), d.Info(), "multiple-document-handling"));
    m.collate = m.maxCopies > 1 && Contains(handling, "separate-documents-collated-copies") &&
                Contains(handling, "separate-documents-uncollated-copies");

    m.fields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_FORMNAME;
    if (!m.bins.empty())
        m.fields |= DM_DEFAULTSOURCE;
    if (q.resolutions)
        m.fields |= DM_PRINTQUALITY | DM_YRESOLUTION;
    if (q.colorModes)
        m.fields |= DM_COLOR;
    if (m.duplex)
        m.fields |= DM_DUPLEX;
    if (m.collate)
        m.fields |= DM_COLLATE;
    m.privateSize = kCupsPrivateSize;

    ipp_attribute_t* creation =
        cupsFindDestSupported(http.Get(), d.Dest(), d.Info(), "job-creation-attributes");
    for (const std::string& name : StringValues(creation)) {
        if (IsRecordOption(name))
            continue;
        ipp_attribute_t* values = cupsFindDestSupported(http.Get(), d.Dest(), d.Info(), name.c_str());
        std::vector<std::string> listed;
        for (int i = 0; values && i < ippGetCount(values); ++i) {
            ipp_tag_t tag = ippGetValueTag(values);
            if (tag == IPP_TAG_KEYWORD || tag == IPP_TAG_NAME)
                listed.emplace_back(ippGetString(values, i, nullptr));
            else if (tag == IPP_TAG_ENUM)
                listed.emplace_back(ippEnumString(name.c_str(), ippGetInteger(values, i)));
        }
        // A setting of the document (not of the job: its hold, banner sheets, priority) with
        // values to choose among.
        if (listed.size() >= 2 && name.rfind("job-", 0) != 0) {
            PRINTER_CHOICE choice;
            choice.key = name;
            const char* label = cupsLocalizeDestOption(http.Get(), d.Dest(), d.Info(), name.c_str());
            choice.label = FromUtf8(label && *label ? label : name.c_str());
            for (const std::string& value : listed) {
                const char* text =
                    cupsLocalizeDestValue(http.Get(), d.Dest(), d.Info(), name.c_str(), value.c_str());
                choice.values.push_back(value);
                choice.valueLabels.push_back(FromUtf8(text && *text ? text : value.c_str()));
            }
            q.choices.push_back(std::move(choice));
        }
        q.otherOptions[name] = std::move(listed);
    }
    answer.description = std::move(q);
    return answer;
}

class CupsDriver : public PrinterDriver {
public:
    CupsDriver(String name, std::string queue) : PrinterDriver(std::move(name)), queue_(std::move(queue)) {}

    void Deliver(const FinishedJob& job) override;

protected:
    std::optional<DriverModel> Load(String& error) override;
    std::vector<BYTE> DefaultPrivatePart(const DriverModel&) override { return EncodeCupsOptions({}); }
    std::vector<BYTE> ValidPrivatePart(const DriverModel&, std::span<const BYTE> input) override;
    void DescribeForm(Paper& paper) override;

public:
    std::vector<PRINTER_CHOICE> Choices() override
    {
        return Model() ? choices_ : std::vector<PRINTER_CHOICE>();
    }
    std::string Choice(std::span<const BYTE> record, const std::string& key) override;
    std::optional<std::vector<BYTE>> WithChoice(std::span<const BYTE> record, const std::string& key,
                                                const std::string& value) override;

private:
    std::string queue_;
    std::vector<PRINTER_CHOICE> choices_;
    bool resolutions_ = false;
    bool colorModes_ = false;
    std::map<std::string, std::vector<std::string>> otherOptions_;
};

std::optional<DriverModel> CupsDriver::Load(String& error)
{
    std::string server = cupsServer();
    std::optional<QueueAnswer> answer = AskWithin2Seconds([queue = queue_, server] {
        cupsSetServer(server.c_str());
        return DescribeQueue(queue);
    });
    if (!answer) {
        error = u"the CUPS scheduler did not answer within 2 seconds";
        return std::nullopt;
    }
    if (!answer->description) {
        error = answer->error;
        return std::nullopt;
    }
    resolutions_ = answer->description->resolutions;
    colorModes_ = answer->description->colorModes;
    otherOptions_ = std::move(answer->description->otherOptions);
    choices_ = std::move(answer->description->choices);
    return std::move(answer->description->model);
}

std::string CupsDriver::Choice(std::span<const BYTE> record, const std::string& key)
{
    if (record.size() < sizeof(DEVMODEW))
        return {};
    for (const auto& [name, value] : DecodeCupsOptions(record.subspan(sizeof(DEVMODEW))))
        if (name == key)
            return value;
    return {};
}

std::optional<std::vector<BYTE>> CupsDriver::WithChoice(std::span<const BYTE> record, const std::string& key,
                                                        const std::string& value)
{
    auto choice =
        std::find_if(choices_.begin(), choices_.end(), [&](const PRINTER_CHOICE& c) { return c.key == key; });
    if (record.size() < sizeof(DEVMODEW) || choice == choices_.end() ||
        (!value.empty() && !Contains(choice->values, value.c_str())))
        return std::nullopt;
    CupsOptionList options;
    for (auto& [name, current] : DecodeCupsOptions(record.subspan(sizeof(DEVMODEW))))
        if (name != key)
            options.emplace_back(name, current);
    if (!value.empty())
        options.emplace_back(key, value);
    std::vector<BYTE> changed(record.begin(), record.begin() + sizeof(DEVMODEW));
    const std::vector<BYTE> privatePart = EncodeCupsOptions(options);
    changed.insert(changed.end(), privatePart.begin(), privatePart.end());
    changed.resize(record.size());
    return changed;
}

std::vector<BYTE> CupsDriver::ValidPrivatePart(const DriverModel&, std::span<const BYTE> input)
{
    CupsOptionList kept;
    for (auto& [name, value] : DecodeCupsOptions(input)) {
        auto it = otherOptions_.find(name);
        if (it != otherOptions_.end() && (it->second.empty() || Contains(it->second, value.c_str())))
            kept.emplace_back(name, value);
    }
    return EncodeCupsOptions(kept);
}

// A user form is printed on a custom size, named as PWG names one; sizes in 0.01 mm.
void CupsDriver::DescribeForm(Paper& paper)
{
    paper.media = CustomMediaName(paper.name, paper.width, paper.height);
    char col[256];
    std::snprintf(col, sizeof col,
                  "{media-size={x-dimension=%d y-dimension=%d} media-bottom-margin=%d media-left-margin=%d "
                  "media-right-margin=%d media-top-margin=%d}",
                  int(paper.width), int(paper.height), int(paper.height - paper.printable.Bottom),
                  int(paper.printable.Left), int(paper.width - paper.printable.Right),
                  int(paper.printable.Top));
    paper.mediaCol = col;
}

void CupsDriver::Deliver(const FinishedJob& job)
{
    const DriverModel* model = Model();
    if (!model)
        throw EPrinter(LoadError());

    CupsSubmission submission;
    submission.queue = queue_;
    submission.title = job.title.empty() ? std::string("Untitled") : ToUtf8(job.title);
    submission.pdfPath = job.pdfPath;
    auto add = [&](std::string name, std::string value) {
        submission.options.emplace_back(std::move(name), std::move(value));
    };
    const JobSettings& s = job.settings;
    std::string mediaCol = s.paper.mediaCol;
    if (s.bin && !mediaCol.empty())
        mediaCol.insert(mediaCol.size() - 1, " media-source=" + s.bin->source);
    if (!mediaCol.empty())
        add("media-col", mediaCol);
    // The keyword and the source as attributes of their own too: the scheduler keeps them in
    // the job's attributes, where it turns media-col into the queue's own options.
    if (!s.paper.media.empty() && !s.paper.media.ends_with("_borderless"))
        add("media", s.paper.media);
    if (s.bin)
        add("media-source", s.bin->source);
    add("orientation-requested", s.landscape ? "4" : "3");
    if (model->duplex)
        add("sides", s.duplex == DMDUP_VERTICAL     ? "two-sided-long-edge"
                     : s.duplex == DMDUP_HORIZONTAL ? "two-sided-short-edge"
                                                    : "one-sided");
    if (colorModes_)
        add("print-color-mode", s.color ? "color" : "monochrome");
    add("copies", std::to_string(s.copies));
    if (model->collate && s.copies > 1)
        add("multiple-document-handling",
            s.collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies");
    if (resolutions_)
        add("printer-resolution",
            s.resolution.x == s.resolution.y
                ? std::to_string(s.resolution.x) + "dpi"
                : std::to_string(s.resolution.x) + "x" + std::to_string(s.resolution.y) + "dpi");
    for (const auto& [name, value] : DecodeCupsOptions(s.privatePart))
        add(name, value);

    SubmitToCups(std::move(submission));
}

// A device URI without the user name and password it may carry (smb://user:secret@host/...).
std::string WithoutCredentials(const std::string& uri)
{
    char scheme[32], user[256], host[256], resource[1024], clean[2048];
    int port = 0;
    if (uri.find('@') == std::string::npos)
        return uri;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
        return {};
    if (httpAssembleURI(HTTP_URI_CODING_ALL, clean, sizeof clean, scheme, nullptr, host, port, resource) <
        HTTP_URI_STATUS_OK)
        return {};
    return clean;
}

std::optional<PrinterSet> ListQueues()
{
    CupsConnection http;
    if (!http)
        return std::nullopt;
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests2(http.Get(), &dests);
    if (count <= 0) {
        ipp_status_t status = cupsLastError();
        cupsFreeDests(count, dests);
        // No queues is an answer; a failure to answer is no scheduler.
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND)
            return std::nullopt;
        return PrinterSet{};
    }
    PrinterSet set;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        if (dest.instance || !dest.name || !*dest.name)
            continue;
        PrinterEntry entry;
        entry.info.pPrinterName = FromUtf8(dest.name);
        unsigned long type = std::strtoul(DestOption(&dest, "printer-type").c_str(), nullptr, 10);
        bool remote = (type & CUPS_PRINTER_REMOTE) != 0;
        std::string printerUri = DestOption(&dest, "printer-uri-supported");
        if (remote && !printerUri.empty()) {
            char scheme[32], user[256], host[256], resource[1024];
            int port = 0;
            if (httpSeparateURI(HTTP_URI_CODING_ALL, printerUri.c_str(), scheme, sizeof scheme, user,
                                sizeof user, host, sizeof host, &port, resource,
                                sizeof resource) >= HTTP_URI_STATUS_OK)
                entry.info.pServerName = FromUtf8(host);
        }
        entry.info.Attributes =
            PRINTER_ATTRIBUTE_QUEUED | (remote ? PRINTER_ATTRIBUTE_NETWORK : PRINTER_ATTRIBUTE_LOCAL) |
            (DestOption(&dest, "printer-is-shared") == "true" ? PRINTER_ATTRIBUTE_SHARED : 0) |
            (dest.is_default ? PRINTER_ATTRIBUTE_DEFAULT : 0);
        entry.driverName = FromUtf8(DestOption(&dest, "printer-make-and-model"));
        std::string port = WithoutCredentials(DestOption(&dest, "device-uri"));
        entry.port = FromUtf8(port.empty() ? printerUri : port);
        entry.driver = std::make_shared<CupsDriver>(entry.info.pPrinterName, dest.name);
        if (dest.is_default && set.defaultIndex < 0)
            set.defaultIndex = int(set.printers.size());
        set.printers.push_back(std::move(entry));
    }
    cupsFreeDests(count, dests);
    return set;
}

} // namespace

std::optional<PrinterSet> LoadCupsPrinters()
{
    cupsSetServer(nullptr); // the scheduler the environment names now
    std::string server = cupsServer();
    std::optional<std::optional<PrinterSet>> answer = AskWithin2Seconds([server] {
        cupsSetServer(server.c_str());
        return ListQueues();
    });
    return answer ? std::move(*answer) : std::nullopt;
}

} // namespace platform::spool
