// SPDX-License-Identifier: MIT
#include "platform/spool/PrinterDriver_p.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace platform::spool {

namespace {

constexpr std::size_t kHeaderBytes = offsetof(DEVMODEW, dmFields) + sizeof(DWORD);
constexpr DWORD kSelectorFields = DM_PAPERLENGTH | DM_PAPERWIDTH; // read, never reported set

// Each member's dmFields bit and the offset where the member ends: a record shorter than
// that (an older, smaller public part) does not carry it.
struct MemberEnd {
    DWORD bit;
    std::size_t end;
};
constexpr MemberEnd kMemberEnds[] = {
    {DM_ORIENTATION, offsetof(DEVMODEW, dmOrientation) + 2},
    {DM_PAPERSIZE, offsetof(DEVMODEW, dmPaperSize) + 2},
    {DM_PAPERLENGTH, offsetof(DEVMODEW, dmPaperLength) + 2},
    {DM_PAPERWIDTH, offsetof(DEVMODEW, dmPaperWidth) + 2},
    {DM_SCALE, offsetof(DEVMODEW, dmScale) + 2},
    {DM_COPIES, offsetof(DEVMODEW, dmCopies) + 2},
    {DM_DEFAULTSOURCE, offsetof(DEVMODEW, dmDefaultSource) + 2},
    {DM_PRINTQUALITY, offsetof(DEVMODEW, dmPrintQuality) + 2},
    {DM_COLOR, offsetof(DEVMODEW, dmColor) + 2},
    {DM_DUPLEX, offsetof(DEVMODEW, dmDuplex) + 2},
    {DM_YRESOLUTION, offsetof(DEVMODEW, dmYResolution) + 2},
    {DM_TTOPTION, offsetof(DEVMODEW, dmTTOption) + 2},
    {DM_COLLATE, offsetof(DEVMODEW, dmCollate) + 2},
    {DM_FORMNAME, offsetof(DEVMODEW, dmFormName) + sizeof(DEVMODEW::dmFormName)},
};

struct InputRecord {
    DEVMODEW pub{};
    DWORD fields = 0; // dmFields, limited to the members the record carries
    std::optional<std::span<const BYTE>> privatePart;
};

// The public part of `bytes` as far as it is there, and its private part when it is whole.
std::optional<InputRecord> ReadRecord(std::span<const BYTE> bytes)
{
    if (bytes.size() < kHeaderBytes)
        return std::nullopt;
    WORD size = 0;
    WORD extra = 0;
    std::memcpy(&size, bytes.data() + offsetof(DEVMODEW, dmSize), sizeof size);
    std::memcpy(&extra, bytes.data() + offsetof(DEVMODEW, dmDriverExtra), sizeof extra);
    if (size < kHeaderBytes || size > bytes.size())
        return std::nullopt;
    InputRecord record;
    std::size_t publicBytes = std::min<std::size_t>(size, sizeof(DEVMODEW));
    std::memcpy(&record.pub, bytes.data(), publicBytes);
    record.fields = 0;
    for (const MemberEnd& member : kMemberEnds)
        if ((record.pub.dmFields & member.bit) && member.end <= publicBytes)
            record.fields |= member.bit;
    if (std::size_t(size) + extra <= bytes.size())
        record.privatePart = bytes.subspan(size, extra);
    return record;
}

void SetFixedField(WCHAR* field, std::size_t capacity, std::u16string_view text)
{
    std::fill(field, field + capacity, u'\0');
    std::size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), n, field);
}

LONG ToTenthsOfMm(LONG units, LONG unitsPerInch)
{
    return LONG((std::int64_t(units) * 254 + unitsPerInch / 2) / unitsPerInch);
}

LONG MicronsToUnits(LONG microns, LONG unitsPerInch)
{
    return LONG((std::int64_t(microns) * unitsPerInch + 12700) / 25400);
}

const Paper* FindPaper(const DriverModel& model, WORD number)
{
    for (const Paper& paper : model.papers)
        if (paper.number == number)
            return &paper;
    return nullptr;
}

const Paper* FindPaperByName(const DriverModel& model, std::u16string_view name)
{
    for (const Paper& paper : model.papers)
        if (FixedField(paper.name, CCHFORMNAME - 1) == name)
            return &paper;
    return nullptr;
}

// A paper whose portrait size matches a length and width in 0.1 mm within 0.2 mm.
const Paper* FindPaperBySize(const DriverModel& model, LONG widthTenths, LONG lengthTenths)
{
    for (const Paper& paper : model.papers) {
        LONG w = ToTenthsOfMm(paper.width, model.unitsPerInchX);
        LONG h = ToTenthsOfMm(paper.height, model.unitsPerInchY);
        if (std::abs(w - widthTenths) <= 2 && std::abs(h - lengthTenths) <= 2)
            return &paper;
    }
    return nullptr;
}

const Bin* FindBin(const DriverModel& model, WORD number)
{
    for (const Bin& bin : model.bins)
        if (bin.number == number)
            return &bin;
    return nullptr;
}

std::optional<Resolution> ChooseResolution(const DriverModel& model, SHORT quality, SHORT y, bool haveY)
{
    const auto& all = model.resolutions;
    if (quality > 0) {
        for (const Resolution& r : all)
            if (r.x == quality && (!haveY || r.y == y))
                return r;
        for (const Resolution& r : all)
            if (r.x == quality)
                return r;
        return std::nullopt;
    }
    auto byX = [](const Resolution& a, const Resolution& b) { return a.x * a.y < b.x * b.y; };
    switch (quality) {
    case DMRES_HIGH:
        return *std::max_element(all.begin(), all.end(), byX);
    case DMRES_DRAFT:
    case DMRES_LOW:
        return *std::min_element(all.begin(), all.end(), byX);
    case DMRES_MEDIUM:
        return model.defaultResolution;
    default:
        return std::nullopt;
    }
}

void SetPaper(DEVMODEW& record, const DriverModel& model, const Paper& paper)
{
    record.dmPaperSize = SHORT(paper.number);
    if (model.fields & DM_PAPERLENGTH)
        record.dmPaperLength = SHORT(ToTenthsOfMm(paper.height, model.unitsPerInchY));
    if (model.fields & DM_PAPERWIDTH)
        record.dmPaperWidth = SHORT(ToTenthsOfMm(paper.width, model.unitsPerInchX));
    if (model.fields & DM_FORMNAME)
        SetFixedField(record.dmFormName, CCHFORMNAME, paper.name);
}

void SetResolution(DEVMODEW& record, const DriverModel& model, Resolution resolution)
{
    if (model.fields & DM_PRINTQUALITY)
        record.dmPrintQuality = SHORT(resolution.x);
    if (model.fields & DM_YRESOLUTION)
        record.dmYResolution = SHORT(resolution.y);
}

DEVMODEW DefaultPublicPart(const String& printerName, const DriverModel& model)
{
    DEVMODEW record{};
    SetFixedField(record.dmDeviceName, CCHDEVICENAME, printerName);
    record.dmSpecVersion = DM_SPECVERSION;
    record.dmDriverVersion = model.driverVersion;
    record.dmSize = sizeof(DEVMODEW);
    record.dmDriverExtra = model.privateSize;
    record.dmFields = model.fields & ~kSelectorFields;
    const DWORD f = model.fields;
    if (f & DM_ORIENTATION)
        record.dmOrientation = DMORIENT_PORTRAIT;
    if (f & DM_PAPERSIZE)
        SetPaper(record, model, *FindPaper(model, model.defaultPaper));
    if (f & DM_SCALE)
        record.dmScale = 100;
    if (f & DM_COPIES)
        record.dmCopies = 1;
    if ((f & DM_DEFAULTSOURCE) && !model.bins.empty())
        record.dmDefaultSource = SHORT(model.defaultBin);
    SetResolution(record, model, model.defaultResolution);
    if (f & DM_COLOR)
        record.dmColor = model.colorByDefault ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    if (f & DM_DUPLEX)
        record.dmDuplex = model.duplexByDefault;
    if (f & DM_TTOPTION)
        record.dmTTOption = DMTT_DOWNLOAD;
    if (f & DM_COLLATE)
        record.dmCollate = DMCOLLATE_FALSE;
    return record;
}

std::vector<BYTE> WholeRecord(const DEVMODEW& pub, const std::vector<BYTE>& privatePart)
{
    std::vector<BYTE> bytes(sizeof(DEVMODEW) + privatePart.size());
    std::memcpy(bytes.data(), &pub, sizeof pub);
    std::copy(privatePart.begin(), privatePart.end(), bytes.begin() + sizeof pub);
    return bytes;
}

} // namespace

LONG UnitsToPixels(LONG units, LONG dpi, LONG unitsPerInch)
{
    std::int64_t scaled = std::int64_t(units) * dpi;
    return LONG((scaled + (scaled >= 0 ? unitsPerInch / 2 : -unitsPerInch / 2)) / unitsPerInch);
}

String FixedField(std::u16string_view text, std::size_t limit)
{
    std::size_t end = std::min({text.size(), limit, text.find(u'\0')});
    return String(text.substr(0, end));
}

PrinterDriver::PrinterDriver(String printerName) : name_(std::move(printerName)) {}

PrinterDriver::~PrinterDriver() = default;

const DriverModel* PrinterDriver::Model()
{
    if (!loaded_) {
        loaded_ = true;
        String error;
        model_ = Load(error);
        if (model_ && (model_->papers.empty() || model_->resolutions.empty() ||
                       !FindPaper(*model_, model_->defaultPaper))) {
            model_.reset();
            error = u"the printer describes no usable paper or resolution";
        }
        if (!model_)
            loadError_ = u"Printer \"" + name_ + u"\": " + error;
        else
            ownPapers_ = model_->papers;
    }
    if (model_ && model_->forms)
        ListForms();
    return model_ ? &*model_ : nullptr;
}

std::size_t PrinterDriver::RecordSize()
{
    const DriverModel* model = Model();
    return model ? sizeof(DEVMODEW) + model->privateSize : 0;
}

std::vector<BYTE> PrinterDriver::DefaultPrivatePart(const DriverModel& model)
{
    return std::vector<BYTE>(model.privateSize, 0);
}

std::vector<BYTE> PrinterDriver::ValidPrivatePart(const DriverModel&, std::span<const BYTE> input)
{
    return std::vector<BYTE>(input.begin(), input.end());
}

std::vector<BYTE> PrinterDriver::DefaultRecord()
{
    const DriverModel* model = Model();
    if (!model)
        return {};
    return WholeRecord(DefaultPublicPart(name_, *model), DefaultPrivatePart(*model));
}

std::vector<BYTE> PrinterDriver::Merge(std::span<const BYTE> input)
{
    const DriverModel* model = Model();
    if (!model)
        return {};
    const DriverModel& m = *model;
    DEVMODEW out = DefaultPublicPart(name_, m);
    std::optional<InputRecord> in = ReadRecord(input);
    if (!in)
        return WholeRecord(out, DefaultPrivatePart(m));

    const DEVMODEW& r = in->pub;
    const DWORD f = in->fields & m.fields;
    if ((f & DM_ORIENTATION) &&
        (r.dmOrientation == DMORIENT_PORTRAIT || r.dmOrientation == DMORIENT_LANDSCAPE))
        out.dmOrientation = r.dmOrientation;

    const Paper* paper = nullptr;
    if ((f & DM_PAPERLENGTH) && (f & DM_PAPERWIDTH))
        paper = FindPaperBySize(m, r.dmPaperWidth, r.dmPaperLength);
    if (!paper && (f & DM_PAPERSIZE))
        paper = FindPaper(m, WORD(r.dmPaperSize));
    if (!paper && (f & DM_FORMNAME))
        paper = FindPaperByName(m, FixedField(std::u16string_view(r.dmFormName, CCHFORMNAME), CCHFORMNAME));
    if (paper && (m.fields & DM_PAPERSIZE))
        SetPaper(out, m, *paper);

    if ((f & DM_SCALE) && r.dmScale >= 1 && r.dmScale <= 1000)
        out.dmScale = r.dmScale;
    if (f & DM_COPIES)
        out.dmCopies = SHORT(std::clamp<LONG>(r.dmCopies, 1, m.maxCopies));
    if ((f & DM_DEFAULTSOURCE) && FindBin(m, WORD(r.dmDefaultSource)))
        out.dmDefaultSource = r.dmDefaultSource;
    if (f & DM_PRINTQUALITY) {
        if (auto resolution =
                ChooseResolution(m, r.dmPrintQuality, r.dmYResolution, (f & DM_YRESOLUTION) != 0))
            SetResolution(out, m, *resolution);
    }
    if ((f & DM_COLOR) && (r.dmColor == DMCOLOR_MONOCHROME || (r.dmColor == DMCOLOR_COLOR && m.color)))
        out.dmColor = r.dmColor;
    if ((f & DM_DUPLEX) && (r.dmDuplex == DMDUP_SIMPLEX ||
                            (m.duplex && (r.dmDuplex == DMDUP_VERTICAL || r.dmDuplex == DMDUP_HORIZONTAL))))
        out.dmDuplex = r.dmDuplex;
    if ((f & DM_TTOPTION) && r.dmTTOption >= DMTT_BITMAP && r.dmTTOption <= DMTT_DOWNLOAD_OUTLINE)
        out.dmTTOption = r.dmTTOption;
    if ((f & DM_COLLATE) && (r.dmCollate == DMCOLLATE_FALSE || (r.dmCollate == DMCOLLATE_TRUE && m.collate)))
        out.dmCollate = r.dmCollate;

    std::vector<BYTE> privatePart = in->privatePart && r.dmDriverExtra == m.privateSize
                                        ? ValidPrivatePart(m, *in->privatePart)
                                        : DefaultPrivatePart(m);
    return WholeRecord(out, privatePart);
}

JobSettings PrinterDriver::Settings(std::span<const BYTE> record)
{
    JobSettings settings;
    const DriverModel* model = Model();
    if (!model)
        return settings;
    const DriverModel& m = *model;
    std::vector<BYTE> valid = Merge(record);
    DEVMODEW pub;
    std::memcpy(&pub, valid.data(), sizeof pub);
    const Paper* paper = (m.fields & DM_PAPERSIZE) ? FindPaper(m, WORD(pub.dmPaperSize)) : nullptr;
    settings.paper = paper ? *paper : *FindPaper(m, m.defaultPaper);
    settings.landscape = (m.fields & DM_ORIENTATION) && pub.dmOrientation == DMORIENT_LANDSCAPE;
    if (const Bin* bin = (m.fields & DM_DEFAULTSOURCE) ? FindBin(m, WORD(pub.dmDefaultSource)) : nullptr)
        settings.bin = *bin;
    settings.resolution = m.defaultResolution;
    if (m.fields & DM_PRINTQUALITY)
        if (auto r =
                ChooseResolution(m, pub.dmPrintQuality, pub.dmYResolution, (m.fields & DM_YRESOLUTION) != 0))
            settings.resolution = *r;
    settings.copies = (m.fields & DM_COPIES) ? pub.dmCopies : 1;
    settings.collate = (m.fields & DM_COLLATE) && pub.dmCollate == DMCOLLATE_TRUE;
    settings.duplex = (m.fields & DM_DUPLEX) ? pub.dmDuplex : DMDUP_SIMPLEX;
    settings.color = (m.fields & DM_COLOR) ? pub.dmColor == DMCOLOR_COLOR : m.colorByDefault;
    settings.privatePart.assign(valid.begin() + sizeof pub, valid.end());
    return settings;
}

DeviceGeometry PrinterDriver::Geometry(std::span<const BYTE> record)
{
    DeviceGeometry g;
    const DriverModel* model = Model();
    if (!model)
        return g;
    JobSettings s = Settings(record);
    const LONG dpiX = s.resolution.x;
    const LONG dpiY = s.resolution.y;
    const LONG width = UnitsToPixels(s.paper.width, dpiX, model->unitsPerInchX);
    const LONG height = UnitsToPixels(s.paper.height, dpiY, model->unitsPerInchY);
    const LONG left = UnitsToPixels(s.paper.printable.Left, dpiX, model->unitsPerInchX);
    const LONG right = UnitsToPixels(s.paper.printable.Right, dpiX, model->unitsPerInchX);
    const LONG top = UnitsToPixels(s.paper.printable.Top, dpiY, model->unitsPerInchY);
    const LONG bottom = UnitsToPixels(s.paper.printable.Bottom, dpiY, model->unitsPerInchY);
    if (!s.landscape) {
        g = {dpiX, dpiY, width, height, left, top, right - left, bottom - top};
    } else {
        // The sheet turned 90 degrees counter-clockwise: its portrait top edge is now on the
        // left and its portrait right edge on top.
        g = {dpiY, dpiX, height, width, top, width - right, bottom - top, right - left};
    }
    return g;
}

namespace {

bool SoundForm(const FORM_INFO_1W& form)
{
    const TRect& a = form.ImageableArea;
    return form.Size.cx > 0 && form.Size.cy > 0 && form.Size.cx <= kMaxFormMicrons &&
           form.Size.cy <= kMaxFormMicrons && a.Left >= 0 && a.Top >= 0 && a.Right <= form.Size.cx &&
           a.Bottom <= form.Size.cy && a.Left < a.Right && a.Top < a.Bottom;
}

bool SoundName(const String& name)
{
    return !name.empty() && name.size() < std::size_t(CCHFORMNAME) && name.find(u'\0') == String::npos;
}

void ApplyForm(Paper& paper, const DriverModel& model, const SIZE& size, const RECT& area)
{
    paper.width = MicronsToUnits(size.cx, model.unitsPerInchX);
    paper.height = MicronsToUnits(size.cy, model.unitsPerInchY);
    paper.printable = TRect{
        MicronsToUnits(area.Left, model.unitsPerInchX), MicronsToUnits(area.Top, model.unitsPerInchY),
        MicronsToUnits(area.Right, model.unitsPerInchX), MicronsToUnits(area.Bottom, model.unitsPerInchY)};
}

} // namespace

bool PrinterDriver::TakesSize(const SIZE& size) const
{
    const DriverModel& m = *model_;
    return (m.formMin.cx == 0 || size.cx >= m.formMin.cx) && (m.formMin.cy == 0 || size.cy >= m.formMin.cy) &&
           (m.formMax.cx == 0 || size.cx <= m.formMax.cx) && (m.formMax.cy == 0 || size.cy <= m.formMax.cy);
}

void PrinterDriver::ListForms()
{
    std::shared_ptr<const StoredForms> forms = CurrentForms();
    if (forms == formsListed_)
        return;
    formsListed_ = forms;
    DriverModel& m = *model_;
    m.papers = ownPapers_;
    for (const StoredForm& form : *forms) {
        // Another program's form that this driver cannot take, or that a paper of its own
        // shadows, is not listed.
        if (form.printer != name_ || !TakesSize(form.size))
            continue;
        if (std::any_of(ownPapers_.begin(), ownPapers_.end(),
                        [&](const Paper& p) { return p.name == form.name || p.number == form.number; }))
            continue;
        Paper paper;
        paper.number = form.number;
        paper.name = form.name;
        paper.form = true;
        ApplyForm(paper, m, form.size, form.area);
        DescribeForm(paper);
        m.papers.push_back(std::move(paper));
    }
}

bool PrinterDriver::AddForm(const FORM_INFO_1W& form)
{
    if (!Model() || !model_->forms || !SoundForm(form) || !SoundName(form.pName) || !TakesSize(form.Size))
        return false;
    const String& name = form.pName;
    if (std::any_of(ownPapers_.begin(), ownPapers_.end(), [&](const Paper& p) { return p.name == name; }))
        return false;
    const bool added = ChangeForms([&](StoredForms& forms) {
        std::set<WORD> used;
        for (const Paper& paper : ownPapers_)
            used.insert(paper.number);
        for (const StoredForm& stored : forms)
            if (stored.printer == name_) {
                if (stored.name == name)
                    return false;
                used.insert(stored.number);
            }
        // The first free number from DMPAPER_USER up.
        DWORD number = DMPAPER_USER;
        while (used.count(WORD(number)))
            if (++number > 0xFFFF)
                return false;
        forms.push_back(StoredForm{name_, name, WORD(number), form.Size, form.ImageableArea});
        return true;
    });
    if (added)
        ListForms();
    return added;
}

bool PrinterDriver::SetForm(const String& name, const FORM_INFO_1W& form)
{
    if (!Model() || !model_->forms || !SoundForm(form) || !TakesSize(form.Size))
        return false;
    const bool changed = ChangeForms([&](StoredForms& forms) {
        for (StoredForm& stored : forms)
            if (stored.printer == name_ && stored.name == name) {
                stored.size = form.Size;
                stored.area = form.ImageableArea;
                return true;
            }
        return false;
    });
    if (changed)
        ListForms();
    return changed;
}

bool PrinterDriver::DeleteForm(const String& name)
{
    if (!Model() || !model_->forms)
        return false;
    const bool deleted = ChangeForms([&](StoredForms& forms) {
        auto it = std::find_if(forms.begin(), forms.end(),
                               [&](const StoredForm& f) { return f.printer == name_ && f.name == name; });
        if (it == forms.end())
            return false;
        forms.erase(it);
        return true;
    });
    if (deleted)
        ListForms();
    return deleted;
}

} // namespace platform::spool
