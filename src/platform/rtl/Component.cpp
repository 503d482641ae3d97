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
    c.StrProp(u"Name", &TComponent::name_, &TComponent::SetName).Stored([](const TComponent&) {
        return false;
    });
    c.IntProp(u"Tag", &TComponent::tag_, &TComponent::tag_).Default(0);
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
    if (destructionNotified_)
        return;
    destructionNotified_ = true;
    Destroying();
    NotifyFreeNotifiers();
    if (owner_)
        owner_->RemoveComponent(this);
}

void TComponent::NotifyFreeNotifiers()
{
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        other->RemoveFreeNotifier(this);
        other->Notification(this, opRemove);
    }
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        TComponent* instance = components_.back();
        if (instance->state_.Contains(csFreeNotification))
            RemoveComponent(instance);
        else
            Remove(instance);
        instance->Free();
    }
}

void TComponent::Destroying()
{
    if (state_.Contains(csDestroying))
        return;
    state_.Include(csDestroying);
    for (TComponent* c : components_)
        c->Destroying();
}

TComponent* TComponent::Components(Integer Index) const
{
    if (Index < 0 || Index >= ComponentCount())
        throw EListError(u"List index out of bounds (" + FromAscii(std::to_string(Index)) + u")");
    return components_[std::size_t(Index)];
}

Integer TComponent::ComponentIndex() const
{
    if (!owner_)
        return -1;
    const auto& list = owner_->components_;
    return Integer(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(Integer Value)
{
    if (!owner_)
        return;
    auto& list = owner_->components_;
    const auto it = std::find(list.begin(), list.end(), this);
    list.erase(it);
    Value = std::clamp<Integer>(Value, 0, Integer(list.size()));
    list.insert(list.begin() + Value, this);
}

void TComponent::SetName(const String& NewName)
{
    if (name_ == NewName)
        return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError(u"Component name \"" + NewName + u"\" is not a valid identifier");
    if (owner_)
        owner_->ValidateRename(this, name_, NewName);
    else
        ValidateRename(nullptr, name_, NewName);
    name_ = NewName;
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
        state_.Include(csDesigning);
    else
        state_.Exclude(csDesigning);
    if (SetChildren)
        for (TComponent* c : components_)
            c->SetDesigning(Value, true);
}

TComponent* TComponent::FindComponent(const String& Name) const
{
    if (Name.empty())
        return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, Name))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->owner_ == this)
        return;
    ValidateInsert(AComponent);
    ValidateRename(AComponent, u"", AComponent->name_);
    if (AComponent->owner_)
        AComponent->owner_->RemoveComponent(AComponent);
    Insert(AComponent);
    if (state_.Contains(csDesigning))
        AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->owner_ != this)
        return;
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent)
{
    components_.push_back(AComponent);
    AComponent->owner_ = this;
}

void TComponent::Remove(TComponent* AComponent)
{
    components_.erase(std::find(components_.begin(), components_.end(), AComponent));
    AComponent->owner_ = nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    if (!owner_ || AComponent->owner_ != owner_) {
        AddFreeNotifier(AComponent);
        AComponent->AddFreeNotifier(this);
    }
    state_.Include(csFreeNotification);
    AComponent->state_.Include(csFreeNotification);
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
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
        freeNotifies_.push_back(AComponent);
}

void TComponent::RemoveFreeNotifier(TComponent* AComponent)
{
    const auto it = std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent);
    if (it != freeNotifies_.end())
        freeNotifies_.erase(it);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(AComponent);
    // Last to first; the list may shrink while the owned components react.
    for (std::size_t i = components_.size(); i > 0;) {
        --i;
        if (i >= components_.size()) {
            if (components_.empty())
                break;
            i = components_.size() - 1;
        }
        components_[i]->Notification(AComponent, Operation);
    }
}

void TComponent::GetChildren(const std::function<void(TComponent*)>&, TComponent*) {}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::Loaded()
{
    state_.Exclude(csLoading);
}

void TComponent::DefineProperties(TFiler& Filer)
{
    TPersistent::DefineProperties(Filer);
    // The position of a non-visual component on a designer's form.
    Filer.DefineProperty(
        u"Left", [this](TReader& r) { designInfo_ = (designInfo_ & 0xFFFF0000u) | Word(r.ReadInteger()); },
        [this](TWriter& w) { w.WriteInteger(designInfo_ & 0xFFFFu); }, (designInfo_ & 0xFFFFu) != 0);
    Filer.DefineProperty(
        u"Top",
        [this](TReader& r) {
            designInfo_ = (designInfo_ & 0xFFFFu) | (LongWord(Word(r.ReadInteger())) << 16);
        },
        [this](TWriter& w) { w.WriteInteger(designInfo_ >> 16); }, (designInfo_ >> 16) != 0);
}
