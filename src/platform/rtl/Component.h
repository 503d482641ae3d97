// SPDX-License-Identifier: MIT
// TComponent: ownership, names, component state, free notification and the hooks of
// form data.
//
// Ownership. `new TX(owner)` inserts the component at the end of owner->Components(); the
// owner frees it when it is destroyed (last to first). Owned components are always made
// with new. Destroying a component (delete, or better Free(), see below) removes it from its
// owner and sends Notification(c, opRemove) to every component that asked for free
// notification and, through the owner, to the owner's components. The components it owns
// are freed after its own destructor body has run.
//
// Destruction in C++ runs the derived destructors first. So `delete` of a component (and
// Free(), which is the same) first sends the removal notifications while the object is
// still whole (a receiver may ask its class, a form's OnDestroy handler may use the derived
// form), then destroys and frees it: TComponent has a destroying operator delete. Only a
// component that was not made with new (a local or a member) sends them from ~TComponent,
// when only the TComponent part is left: receivers compare the pointer with what they
// hold. Likewise the owner's Notification(c, opInsert) is sent from
// TComponent's constructor, before the derived part exists; a receiver records the pointer
// and does not ask its class there.
//
// Names follow the component rules: empty, or an identifier (a letter or '_', then letters,
// digits or '_'), unique (ignoring ASCII case) among the owner's components; otherwise
// SetName raises EComponentError.
#pragma once

#include "platform/rtl/Object.h"
#include "platform/rtl/Set.h"

#include <functional>
#include <new>
#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TReader;
class TWriter;

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag {
    csLoading,    // being loaded from form data, until its Loaded has run
    csReading,    // its properties are being read
    csWriting,    // its properties are being written
    csDestroying, // being destroyed
    csDesigning,  // being designed (a designer edits it)
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification, // it takes part in free notification
    csInline,
    csDesignInstance,
};
using TComponentState = TSet<TComponentStateFlag>;

// True for an identifier: a letter or '_' first, then letters, digits or '_' (ASCII).
bool IsValidIdent(const String& ident);
// ASCII case-insensitive equality, the rule for component, class and property names.
bool SameText(const String& a, const String& b);

class TComponent : public TPersistent {
    QVPREV_CLASS(TComponent, TPersistent);

public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    // Sends the removal notifications while the object is whole, then deletes it.
    void Free();
    // `delete` does what Free() does: notifications first, then destruction. The usual pair
    // of allocation functions serves `new` (and frees the memory when a constructor throws).
    void operator delete(TComponent* Self, std::destroying_delete_t);
    static void* operator new(std::size_t Size);
    static void operator delete(void* Memory) noexcept;

    TComponent* Owner() const { return FOwner; }
    Integer ComponentCount() const { return Integer(FComponents.size()); }
    // The owned component at Index, in order of insertion; EListError when out of range.
    TComponent* Components(Integer Index) const;
    // Position of this component in its owner's list, -1 without owner.
    Integer ComponentIndex() const;
    void SetComponentIndex(Integer Value);

    const String& Name() const { return FName; }
    virtual void SetName(const String& NewName);

    TComponentState ComponentState() const { return FComponentState; }
    // Marks this component and, when SetChildren, every component it owns as being designed.
    void SetDesigning(bool Value, bool SetChildren = true);

    // The owned component named Name (ASCII case ignored), nullptr if none or Name is empty.
    TComponent* FindComponent(const String& Name) const;

    // Takes AComponent from its current owner (if any) into this one; opInsert notification.
    void InsertComponent(TComponent* AComponent);
    // Releases AComponent, which keeps living without owner; opRemove notification.
    void RemoveComponent(TComponent* AComponent);
    // Frees every owned component, last first.
    void DestroyComponents();
    // Marks this component and the components it owns as being destroyed.
    void Destroying();

    // AComponent and this component tell each other (Notification with opRemove) when one of
    // them is destroyed. Components of the same owner are told through it anyway.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Position on a designer's form (Left in the low word, Top in the high word), written to
    // form data as Left and Top when not zero.
    Integer Tag() const { return FTag; }
    void SetTag(Integer Value) { FTag = Value; }

    LongWord DesignInfo() const { return FDesignInfo; }
    void SetDesignInfo(LongWord Value) { FDesignInfo = Value; }

    void DefineProperties(TFiler& Filer) override;

    // Form data: the components written after this one's properties (by default none; a
    // form writes the components it owns), the owner of components read inside this one, and
    // the parent a component read inside another one is given.
    virtual void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root);
    virtual TComponent* GetChildOwner() { return nullptr; }
    virtual TComponent* GetChildParent() { return this; }
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* Value);

    // Called once after form data was read and every reference in it resolved. The base
    // clears csLoading; overrides call it first.
    virtual void Loaded();

    // Insertion or removal of AComponent: the owner is told, and passes it on to every
    // component it owns; components in free notification are told of removals. The base
    // forgets AComponent's free notification on opRemove and passes the call to the owned
    // components; overrides call it.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

protected:
    // Raises EComponentError when AComponent (owned by this) cannot be renamed to NewName.
    virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);
    virtual void ValidateInsert(TComponent* AComponent);

private:
    friend class TReader;
    friend class TWriter;

    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void BeforeDestruction();
    void NotifyFreeNotifiers();
    void AddFreeNotifier(TComponent* AComponent);
    void RemoveFreeNotifier(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    String FName;
    TComponentState FComponentState;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    Integer FTag = 0;
    LongWord FDesignInfo = 0;
    bool FDestructionNotified = false;
};

#pragma GCC visibility pop
