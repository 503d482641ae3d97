// SPDX-License-Identifier: MIT
#include "platform/rtl/Component.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"

#include <algorithm>

namespace {

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool IsAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
char16_t UpperAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

} // namespace

bool IsValidIdent(const String& ident)
{
    if (ident.empty() || !(IsAsciiLetter(ident[0]) || ident[0] == u'_'))
        return false;
    return std::all_of(ident.begin() + 1, ident.end(),
                       [](char16_t c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'_'; });
}

bool SameText(const String& a, const String& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return UpperAscii(x) == UpperAscii(y);
           });
}

QVPREV_REGISTER_CLASS(TComponent)
void TComponent::DeclarePublished(TClassBuilder<TComponent>& c)
{
    c.StrProp(u"Name", &TComponent::FName, &TComponent::SetName).Stored([](const TComponent&) {
        return false;
    });
    c.IntProp(u"Tag", &TComponent::FTag, &TComponent::FTag).Default(0);
}

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    BeforeDestruction();
    DestroyComponents();
}

void TComponent::Free()
{
    delete this;
}

void TComponent::operator delete(TComponent* Self, std::destroying_delete_t)
{
    Self->BeforeDestruction();
    void* storage = dynamic_cast<void*>(Self); // the start of the most derived object
    Self->~TComponent();
    TComponent::operator delete(storage);
}

void* TComponent::operator new(std::size_t Size)
{
    return ::operator new(Size);
}

void TComponent::operator delete(void* Memory) noexcept
{
    ::operator delete(Memory);
}

void TComponent::BeforeDestruction()
{
    if (FDestructionNotified)
        return;
    FDestructionNotified = true;
    Destroying();
    NotifyFreeNotifiers();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::NotifyFreeNotifiers()
{
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        other->RemoveFreeNotifier(this);
        other->Notification(this, opRemove);
    }
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* instance = FComponents.back();
        if (instance->FComponentState.Contains(csFreeNotification))
            RemoveComponent(instance);
        else
            Remove(instance);
        instance->Free();
    }
}

void TComponent::Destroying()
{
    if (FComponentState.Contains(csDestroying))
        return;
    FComponentState.Include(csDestroying);
    for (TComponent* c : FComponents)
        c->Destroying();
}

TComponent* TComponent::Components(Integer Index) const
{
    if (Index < 0 || Index >= ComponentCount())
        throw EListError(u"List index out of bounds (" + FromAscii(std::to_string(Index)) + u")");
    return FComponents[std::size_t(Index)];
}

Integer TComponent::ComponentIndex() const
{
    if (!FOwner)
        return -1;
    const auto& list = FOwner->FComponents;
    return Integer(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(Integer Value)
{
    if (!FOwner)
        return;
    auto& list = FOwner->FComponents;
    const auto it = std::find(list.begin(), list.end(), this);
    list.erase(it);
    Value = std::clamp<Integer>(Value, 0, Integer(list.size()));
    list.insert(list.begin() + Value, this);
}

void TComponent::SetName(const String& NewName)
{
    if (FName == NewName)
        return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError(u"Component name \"" + NewName + u"\" is not a valid identifier");
    if (FOwner)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    FName = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName)
{
    if (AComponent && !SameText(CurName, NewName)) {
        const TComponent* other = FindComponent(NewName);
        if (other && other != AComponent)
            throw EComponentError(u"A component named " + NewName + u" already exists");
    }
}

void TComponent::ValidateInsert(TComponent*) {}

void TComponent::SetDesigning(bool Value, bool SetChildren)
{
    if (Value)
        FComponentState.Include(csDesigning);
    else
        FComponentState.Exclude(csDesigning);
    if (SetChildren)
        for (TComponent* c : FComponents)
            c->SetDesigning(Value, true);
}

TComponent* TComponent::FindComponent(const String& Name) const
{
    if (Name.empty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, Name))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->FOwner == this)
        return;
    ValidateInsert(AComponent);
    ValidateRename(AComponent, u"", AComponent->FName);
    if (AComponent->FOwner)
        AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    if (FComponentState.Contains(csDesigning))
        AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->FOwner != this)
        return;
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent)
{
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent)
{
    FComponents.erase(std::find(FComponents.begin(), FComponents.end(), AComponent));
    AComponent->FOwner = nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    if (!FOwner || AComponent->FOwner != FOwner) {
        AddFreeNotifier(AComponent);
        AComponent->AddFreeNotifier(this);
    }
    FComponentState.Include(csFreeNotification);
    AComponent->FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (!AComponent)
        return;
    RemoveFreeNotifier(AComponent);
    AComponent->RemoveFreeNotifier(this);
}

void TComponent::AddFreeNotifier(TComponent* AComponent)
{
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
}

void TComponent::RemoveFreeNotifier(TComponent* AComponent)
{
    const auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
    if (it != FFreeNotifies.end())
        FFreeNotifies.erase(it);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(AComponent);
    // Last to first; the list may shrink while the owned components react.
    for (std::size_t i = FComponents.size(); i > 0;) {
        --i;
        if (i >= FComponents.size()) {
            if (FComponents.empty())
                break;
            i = FComponents.size() - 1;
        }
        FComponents[i]->Notification(AComponent, Operation);
    }
}

void TComponent::GetChildren(const std::function<void(TComponent*)>&, TComponent*) {}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::Loaded()
{
    FComponentState.Exclude(csLoading);
}

void TComponent::DefineProperties(TFiler& Filer)
{
    TPersistent::DefineProperties(Filer);
    // The position of a non-visual component on a designer's form.
    Filer.DefineProperty(
        u"Left", [this](TReader& r) { FDesignInfo = (FDesignInfo & 0xFFFF0000u) | Word(r.ReadInteger()); },
        [this](TWriter& w) { w.WriteInteger(FDesignInfo & 0xFFFFu); }, (FDesignInfo & 0xFFFFu) != 0);
    Filer.DefineProperty(
        u"Top",
        [this](TReader& r) {
            FDesignInfo = (FDesignInfo & 0xFFFFu) | (LongWord(Word(r.ReadInteger())) << 16);
        },
        [this](TWriter& w) { w.WriteInteger(FDesignInfo >> 16); }, (FDesignInfo >> 16) != 0);
}
