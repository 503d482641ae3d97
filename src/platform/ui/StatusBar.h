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
    explicit TStatusPanel(TStatusBar& bar) : bar_(bar) {}

    const String& Text() const { return text_; }
    void SetText(const String& Value);
    Integer Width() const { return width_; }
    void SetWidth(Integer Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TStatusPanelBevel Bevel() const { return bevel_; }
    void SetBevel(TStatusPanelBevel Value);

private:
    TStatusBar& bar_;
    String text_;
    Integer width_ = 50;
    TAlignment alignment_ = taLeftJustify;
    TStatusPanelBevel bevel_ = pbLowered;
};

class TStatusPanels {
public:
    explicit TStatusPanels(TStatusBar& bar) : bar_(bar) {}

    Integer Count() const { return Integer(panels_.size()); }
    TStatusPanel* Items(Integer Index) const;
    TStatusPanel* operator[](Integer Index) const { return Items(Index); }
    TStatusPanel* Add();
    void Clear();

private:
    TStatusBar& bar_;
    std::vector<std::unique_ptr<TStatusPanel>> panels_;
};

class TStatusBar : public TWinControl {
    QVPREV_CLASS(TStatusBar, TWinControl);

public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;

    TStatusPanels* Panels() { return &panels_; }
    const TStatusPanels* Panels() const { return &panels_; }
    // One panel across the bar with SimpleText instead of the panels.
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool Value);
    const String& SimpleText() const { return simpleText_; }
    void SetSimpleText(const String& Value);
    bool SizeGrip() const { return sizeGrip_; }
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
    TStatusPanels panels_{*this};
    bool simplePanel_ = false;
    String simpleText_;
    bool sizeGrip_ = true;
};

#pragma GCC visibility pop
