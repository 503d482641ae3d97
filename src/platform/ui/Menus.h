// SPDX-License-Identifier: MIT
// Pop-up menus and their items.
//
// A pop-up menu goes through the dialog seam (DialogSeam.h) like a modal dialog: on a
// desktop it is a Qt menu; a test's script picks an item (or none) and reads back what was
// offered. The chosen item's OnClick fires after the menu has closed.
#pragma once

#include "platform/ui/Controls.h"

#include <memory>
#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TBitmap;

class TMenuItem : public TComponent {
    QVPREV_CLASS(TMenuItem, TComponent);

public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    // The text; "&" marks the accelerator letter ("&&" is an ampersand), "-" alone is a
    // separator line.
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value) { FChecked = Value; }
    // The picture shown beside the caption (empty: none); its pixels of the bottom-left
    // pixel's colour are transparent.
    TBitmap* Bitmap() const { return FBitmap.get(); }
    void SetBitmap(const TBitmap* Value);

    // Sub-items, in order. Add takes the item into this one (it keeps its owner).
    Integer Count() const { return Integer(FItems.size()); }
    TMenuItem* Items(Integer Index) const;
    void Add(TMenuItem* Item);
    void Remove(TMenuItem* Item);
    TMenuItem* Parent() const { return FParent; }

    // Fires OnClick.
    virtual void Click();
    TNotifyEvent OnClick;

    // Form data: an item is read inside its parent item or its menu.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

private:
    friend class TPopupMenu;
    String FCaption;
    bool FEnabled = true;
    bool FVisible = true;
    bool FChecked = false;
    std::unique_ptr<TBitmap> FBitmap;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TComponent* FMenu = nullptr; // for a menu's root item: the menu
};

// Whether the menu adds accelerator letters to captions that have none (maAutomatic) or
// shows the captions as they are (maManual).
enum TMenuAutoFlag { maAutomatic, maManual, maParent };

class TPopupMenu : public TComponent {
    QVPREV_CLASS(TPopupMenu, TComponent);

public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    // The root item; its sub-items are the menu.
    TMenuItem* Items() const { return FItems.get(); }
    TMenuAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
    void SetAutoHotkeys(TMenuAutoFlag Value) { FAutoHotkeys = Value; }
    // The control whose right click opened the menu last.
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }

    // Shows the menu with its top-left corner at a screen point, waits for the choice and
    // then fires the chosen item's OnClick. OnPopup fires first.
    virtual void Popup(Integer X, Integer Y);
    TNotifyEvent OnPopup;

    // The captions as shown: with maAutomatic, each caption without an accelerator gets the
    // first letter or digit not yet taken by another item of the same menu.
    std::vector<String> ShownCaptions(const TMenuItem& menu) const;

    // Form data: the menu's items.
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

private:
    std::unique_ptr<TMenuItem> FItems;
    TMenuAutoFlag FAutoHotkeys = maAutomatic;
    TComponent* FPopupComponent = nullptr;
};

#pragma GCC visibility pop
