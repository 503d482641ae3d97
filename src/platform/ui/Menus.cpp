// SPDX-License-Identifier: MIT
#include "platform/ui/Menus.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/DesktopDialogs_p.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/TransparentColour_p.h"
#include "platform/ui/UiRuntime_p.h"

#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>

#include <algorithm>
#include <cwctype>

QVPREV_REGISTER_CLASS(TMenuItem)
QVPREV_REGISTER_CLASS(TPopupMenu)

void TMenuItem::DeclarePublished(TClassBuilder<TMenuItem>& c)
{
    c.StrProp(u"Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
    c.BoolProp(u"Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
    c.BoolProp(u"Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
    c.BoolProp(u"Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
    c.ObjectProp(u"Bitmap", &TMenuItem::Bitmap);
    c.EventProp(u"OnClick", &TMenuItem::OnClick);
}

void TPopupMenu::DeclarePublished(TClassBuilder<TPopupMenu>& c)
{
    c.EnumProp(u"AutoHotkeys", &TPopupMenu::AutoHotkeys, &TPopupMenu::SetAutoHotkeys,
               {u"TMenuAutoFlag", {u"maAutomatic", u"maManual", u"maParent"}})
        .Default(maAutomatic);
    c.EventProp(u"OnPopup", &TPopupMenu::OnPopup);
}

// ---------------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FBitmap(std::make_unique<TBitmap>()) {}

void TMenuItem::SetBitmap(const TBitmap* Value)
{
    if (Value)
        FBitmap->Assign(Value);
    else
        FBitmap->SetSize(0, 0);
}

TMenuItem::~TMenuItem()
{
    while (!FItems.empty()) {
        TMenuItem* child = FItems.back();
        Remove(child);
        child->Free();
    }
    if (FParent)
        FParent->Remove(this);
}

TMenuItem* TMenuItem::Items(Integer Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(u"Menu index out of range (" + FromAscii(std::to_string(Index)) + u")");
    return FItems[std::size_t(Index)];
}

void TMenuItem::Add(TMenuItem* Item)
{
    if (!Item || Item->FParent == this)
        return;
    for (TMenuItem* p = this; p; p = p->FParent)
        if (p == Item)
            throw EInvalidOperation(u"A menu item cannot contain itself");
    if (Item->FParent)
        Item->FParent->Remove(Item);
    Item->FParent = this;
    FItems.push_back(Item);
}

void TMenuItem::Remove(TMenuItem* Item)
{
    const auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    Item->FParent = nullptr;
}

TComponent* TMenuItem::GetParentComponent() const
{
    if (!FParent)
        return nullptr;
    return FParent->FMenu ? FParent->FMenu : FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value)
{
    if (auto* item = dynamic_cast<TMenuItem*>(Value))
        item->Add(this);
    else if (auto* menu = dynamic_cast<TPopupMenu*>(Value))
        menu->Items()->Add(this);
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    for (TMenuItem* item : std::vector<TMenuItem*>(FItems))
        if (item->Owner() == Root)
            Proc(item);
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

// ---------------------------------------------------------------------------------------

namespace {

// The accelerator letter of a caption (folded to upper case), 0 without one.
char16_t AcceleratorOf(const String& caption)
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == u'&') {
            if (caption[i + 1] == u'&') {
                ++i;
                continue;
            }
            return char16_t(std::towupper(caption[i + 1]));
        }
    return 0;
}

void Flatten(const TMenuItem& menu, const std::vector<String>& captions, Integer level,
             const TPopupMenu& popup, std::vector<TPopupMenuEntry>& entries, std::vector<TMenuItem*>& items)
{
    for (Integer i = 0; i < menu.Count(); ++i) {
        TMenuItem* item = menu.Items(i);
        if (!item->Visible())
            continue;
        TPopupMenuEntry e;
        e.Separator = item->Caption() == u"-";
        e.Caption = e.Separator ? String() : captions[std::size_t(i)];
        e.Enabled = item->Enabled() && !e.Separator;
        e.Checked = item->Checked();
        e.Level = level;
        if (!item->Bitmap()->Empty()) {
            e.HasPicture = true;
            e.Picture = std::make_shared<const QImage>(
                platform::WithTransparentColour(platform::BitmapToImage(*item->Bitmap())));
        }
        entries.push_back(e);
        items.push_back(item);
        if (item->Count() > 0)
            Flatten(*item, popup.ShownCaptions(*item), level + 1, popup, entries, items);
    }
}

} // namespace

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr))
{
    FItems->FMenu = this;
}

void TPopupMenu::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    FItems->GetChildren(Proc, Root);
}

TPopupMenu::~TPopupMenu() = default;

std::vector<String> TPopupMenu::ShownCaptions(const TMenuItem& menu) const
{
    std::vector<String> captions;
    for (Integer i = 0; i < menu.Count(); ++i)
        captions.push_back(menu.Items(i)->Caption());
    if (FAutoHotkeys != maAutomatic)
        return captions;
    std::vector<char16_t> taken;
    for (const String& c : captions)
        if (char16_t a = AcceleratorOf(c))
            taken.push_back(a);
    for (String& c : captions) {
        if (c == u"-" || AcceleratorOf(c))
            continue;
        for (std::size_t i = 0; i < c.size(); ++i) {
            const char16_t up = char16_t(std::towupper(c[i]));
            const bool usable = (up >= u'A' && up <= u'Z') || (up >= u'0' && up <= u'9');
            if (usable && std::find(taken.begin(), taken.end(), up) == taken.end()) {
                taken.push_back(up);
                c.insert(i, 1, u'&');
                break;
            }
        }
    }
    return captions;
}

void TPopupMenu::Popup(Integer X, Integer Y)
{
    if (OnPopup)
        OnPopup(this);
    TPopupMenuRequest request;
    request.X = X;
    request.Y = Y;
    std::vector<TMenuItem*> items;
    Flatten(*FItems, ShownCaptions(*FItems), 0, *this, request.Items, items);
    if (items.empty())
        return;
    platform::EnsureUi();
    const Integer chosen = DialogHandler().PopupMenu(request);
    if (chosen < 0 || chosen >= Integer(items.size()) || !request.Items[std::size_t(chosen)].Enabled)
        return;
    items[std::size_t(chosen)]->Click();
}

// ---------------------------------------------------------------------------------------

namespace platform {

Integer ShowPopupMenuFace(const TPopupMenuRequest& request)
{
    EnsureUi();
    QMenu root;
    std::vector<QMenu*> menus{&root};
    std::vector<QAction*> actions;
    for (std::size_t i = 0; i < request.Items.size(); ++i) {
        const TPopupMenuEntry& e = request.Items[i];
        menus.resize(std::size_t(e.Level) + 1);
        QMenu* menu = menus.back();
        const bool hasSubMenu = i + 1 < request.Items.size() && request.Items[i + 1].Level > e.Level;
        QAction* action = nullptr;
        if (e.Separator) {
            action = menu->addSeparator();
        } else if (hasSubMenu) {
            QMenu* sub = menu->addMenu(QString::fromStdU16String(e.Caption));
            action = sub->menuAction();
            menus.push_back(sub);
        } else {
            action = menu->addAction(QString::fromStdU16String(e.Caption));
            if (e.Picture)
                action->setIcon(QIcon(QPixmap::fromImage(*static_cast<const QImage*>(e.Picture.get()))));
            action->setCheckable(e.Checked);
            action->setChecked(e.Checked);
        }
        action->setEnabled(e.Enabled);
        actions.push_back(action);
    }
    QAction* chosen = root.exec(QPoint(request.X, request.Y));
    const auto it = std::find(actions.begin(), actions.end(), chosen);
    return chosen && it != actions.end() ? Integer(it - actions.begin()) : -1;
}

} // namespace platform
