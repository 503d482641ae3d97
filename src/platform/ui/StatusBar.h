// SPDX-License-Identifier: MIT
// TStatusBar: a bar of panels at the bottom of a form, each with a width and a text; the
// last panel reaches to the right edge. A size grip in the corner resizes the form when
// SizeGrip is on and the bar's form is a sizeable window of its own.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Panel.h"

#include <memory>
#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusBar;

class TStatusPanel : public TPersistent {
    QVPREV_CLASS(TStatusPanel, TPersistent);

public:
    explicit TStatusPanel(TStatusBar& bar) : FBar(bar) {}

    const String& Text() const { return FText; }
    void SetText(const String& Value);
    Integer Width() const { return FWidth; }
    void SetWidth(Integer Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TStatusPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel Value);

private:
    TStatusBar& FBar;
    String FText;
    Integer FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    TStatusPanelBevel FBevel = pbLowered;
};

class TStatusPanels {
public:
    explicit TStatusPanels(TStatusBar& bar) : FBar(bar) {}

    Integer Count() const { return Integer(FPanels.size()); }
    TStatusPanel* Items(Integer Index) const;
    TStatusPanel* operator[](Integer Index) const { return Items(Index); }
    TStatusPanel* Add();
    void Clear();

private:
    TStatusBar& FBar;
    std::vector<std::unique_ptr<TStatusPanel>> FPanels;
};

class TStatusBar : public TWinControl {
    QVPREV_CLASS(TStatusBar, TWinControl);

public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;

    TStatusPanels* Panels() { return &FPanels; }
    const TStatusPanels* Panels() const { return &FPanels; }
    // One panel across the bar with SimpleText instead of the panels.
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    const String& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const String& Value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    // Whether the grip is on the bar now.
    bool SizeGripShown() const;

    // Panel Index's rectangle in the bar (the last one to the right edge).
    TRect PanelRect(Integer Index) const;

    // Repaints after a panel changed.
    void PanelsChanged();

protected:
    void Resize() override;

private:
    TStatusPanels FPanels{*this};
    bool FSimplePanel = false;
    String FSimpleText;
    bool FSizeGrip = true;
};

#pragma GCC visibility pop
