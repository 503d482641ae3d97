// SPDX-License-Identifier: MIT
// Shared pieces of the preview window's tests: virtual printers, a window that carries its
// own engine (as a host's does), and documents recorded on an engine.
#pragma once

#include "support/VirtualPrinters.h"
#include "window/QVPREVFRM.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace windowtest {

// "Office A4" (default): 600 dpi, paper 9 "A4 210 x 297 mm" 4960 x 7016 pixels printable
// from (120, 90), 4700 x 6800; jobs into the output folder.
std::string OfficePrinter();
// "Acrobat Distiller" (default) beside "Office A4".
std::string AcrobatPrinters();
std::string NoPrinters();

// Installs printers for the object's life, with the platform printer on the default one.
class Printers {
public:
    explicit Printers(const std::string& json);
    ~Printers();
    const std::string& OutputFolder() const { return printers_.OutputFolder(); }
    // The PDFs written so far, oldest first.
    std::vector<std::string> Jobs() const;

private:
    qvtest::ScopedVirtualPrinters printers_;
};

// An engine whose Prepare calls are counted.
class CountingPrev : public TqvPrev {
public:
    using TqvPrev::TqvPrev;
    int PrepareCalls = 0;

protected:
    bool Prepare() override
    {
        ++PrepareCalls;
        return TqvPrev::Prepare();
    }
};

// A preview window with an engine on it, set up by `setup` before the window binds it. The
// engine's window takes the designed size (878 x 521), so the display area is 878 x 441.
class HostedWindow : public TqvPrevForm {
public:
    explicit HostedWindow(TComponent* owner, const std::function<void(CountingPrev&)>& setup = {});
    CountingPrev* Prev;
};
std::unique_ptr<HostedWindow> MakeHostedWindow(const std::function<void(CountingPrev&)>& setup = {});

// Records `pages` pages; page p carries a black 5 mm square at (100, 100) paper units and,
// for p > 1, p - 1 more squares to its right, 10 mm apart.
void RecordPages(TqvPrev& prev, int pages);

// A control's bounds, comparable and printable.
struct Bounds {
    Integer left, top, width, height;
    friend bool operator==(const Bounds&, const Bounds&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Bounds& b)
    {
        return os << "(" << b.left << ", " << b.top << ", " << b.width << " x " << b.height << ")";
    }
};
Bounds Of(const TControl* c);

// A mouse click in the middle of a tool-bar button (a disabled one takes none).
void ClickButton(TSpeedButton* button);

// A shown window with a document of `pages` pages, viewed at A4's proportions 2099 x 2969
// (the whole page fits at 294, 15, 290 x 411).
std::unique_ptr<HostedWindow> ShownA4(int pages, const std::function<void(CountingPrev&)>& setup = {});

} // namespace windowtest
