// SPDX-License-Identifier: MIT
#include "WindowFixture.h"

#include "platform/spool/Printers.h"
#include "support/UiInput.h"

#include <algorithm>
#include <filesystem>

namespace windowtest {

namespace {

const char* const kOfficeA4 = R"(
  {"name": "Office A4", "default": true, "xResolution": 600,
   "papers": [{"number": 9, "name": "A4 210 x 297 mm", "width": 4960, "height": 7016,
               "printable": {"left": 120, "top": 90, "width": 4700, "height": 6800}}],
   "bins": [{"number": 7, "name": "Auto"}],
   "output": "@OUT@"})";

} // namespace

std::string OfficePrinter()
{
    return std::string(R"({"printers": [)") + kOfficeA4 + "]}";
}

std::string AcrobatPrinters()
{
    return std::string(R"({"printers": [
  {"name": "Acrobat Distiller", "default": true, "xResolution": 600,
   "papers": [{"number": 9, "name": "A4", "width": 4960, "height": 7016}],
   "output": "@OUT@"},)") +
           kOfficeA4 + "]}";
}

std::string NoPrinters()
{
    return R"({"printers": []})";
}

Printers::Printers(const std::string& json) : printers_(json)
{
    Printer()->Refresh();
    if (!Printer()->Printers().empty())
        Printer()->SetPrinterIndex(-1);
}

Printers::~Printers() = default;

std::vector<std::string> Printers::Jobs() const
{
    std::vector<std::filesystem::directory_entry> entries;
    for (const auto& e : std::filesystem::directory_iterator(OutputFolder()))
        entries.push_back(e);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.last_write_time() < b.last_write_time(); });
    std::vector<std::string> paths;
    for (const auto& e : entries)
        paths.push_back(e.path().string());
    return paths;
}

HostedWindow::HostedWindow(TComponent* owner, const std::function<void(CountingPrev&)>& setup)
    : TqvPrevForm(owner)
{
    SetName(u"TestPrevForm");
    Prev = new CountingPrev(this);
    Prev->SetName(u"qvPrev1");
    Prev->SetFormWidth(878);
    Prev->SetFormHeight(521);
    if (setup)
        setup(*Prev);
}

std::unique_ptr<HostedWindow> MakeHostedWindow(const std::function<void(CountingPrev&)>& setup)
{
    auto window = std::make_unique<HostedWindow>(nullptr, setup);
    window->AfterConstruction();
    return window;
}

void RecordPages(TqvPrev& prev, int pages)
{
    prev.BeginDoc();
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            prev.NewPage();
        TCanvas* canvas = prev.Canvas();
        canvas->Brush().SetStyle(bsSolid);
        canvas->Brush().SetColor(clBlack);
        for (int i = 0; i < p; ++i)
            canvas->FillRect(Rect(100 + 100 * i, 100, 150 + 100 * i, 150));
    }
    prev.EndDoc();
}

void ClickButton(TSpeedButton* button)
{
    uitest::Click(*button, TPoint{button->Width() / 2, button->Height() / 2});
}

Bounds Of(const TControl* c)
{
    return {c->Left(), c->Top(), c->Width(), c->Height()};
}

std::unique_ptr<HostedWindow> ShownA4(int pages, const std::function<void(CountingPrev&)>& setup)
{
    auto w = MakeHostedWindow([&](CountingPrev& p) {
        RecordPages(p, pages);
        p.SetViewWidth(2099);
        p.SetViewHeight(2969);
        if (setup)
            setup(p);
    });
    w->Show();
    return w;
}

} // namespace windowtest
