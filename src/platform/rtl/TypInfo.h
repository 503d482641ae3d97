// SPDX-License-Identifier: MIT
// The class registry and the tables of published properties.
//
// Every class with QVPREV_CLASS / QVPREV_REGISTER_CLASS (Object.h) has one TClassInfo:
// its name, its immediate base, a factory when it is a component class constructible from
// an owner, its published properties (base classes' first, each class's in declaration
// order) and the event handlers it publishes. The class declares them in DeclarePublished:
//
//   void TqvPrev::DeclarePublished(TClassBuilder<TqvPrev>& c)
//   {
//       c.StrProp(u"AboutVCL", &TqvPrev::AboutVCL, nullptr);             // read-only: not written
//       c.RefProp(u"qvSetPrinter", &TqvPrev::qvSetPrinter, &TqvPrev::LinkSetPrinter);
//       c.IntProp(u"LeftMargin", &TqvPrev::LeftMargin,
//                 [](TqvPrev& p, Integer v) { p.StoreMargin(3, v); });
//       c.BoolProp(u"ImageDrag", &TqvPrev::ImageDrag, &TqvPrev::SetImageDrag).Default(true);
//       c.ColorProp(u"FormColor", &TqvPrev::FormColor, &TqvPrev::SetFormColor).Default(clBtnFace);
//       c.EnumProp(u"ZoomType", &TqvPrev::ZoomType, &TqvPrev::SetZoomType,
//                  {u"TqvPrevZoomType", {u"ztWholePage", u"ztPageWidth", u"ztOther"}});
//       c.SetProp(u"BtnOptions", &TqvPrev::BtnOptions, &TqvPrev::SetBtnOptions, BtnOptionInfo());
//       c.IntProp(u"Cursor", &TqvPrev::Cursor, &TqvPrev::StoreCursor).Idents(CursorIdents());
//       c.ObjectProp(u"FormIcon", &TqvPrev::FormIcon);          // nested persistent: FormIcon.Data
//       c.EventProp(u"OnFormShow", &TqvPrev::OnFormShow);       // a TEvent<...> data member
//   }
//
// Getters: a data member pointer, a const member function, or a callable taking const T&.
// Setters: a data member pointer, a member function taking the value, a callable taking
// (T&, value), or nullptr for a read-only property. The value type comes from the getter:
// an integer type for IntProp, String, bool, an enumeration, TSet<E>, TColor, a pointer to a
// TComponent class for RefProp (the reader checks the referenced component's class), a
// pointer to a TPersistent class for ObjectProp.
//
// Writing rule: a property is written when it has a setter (ObjectProp: always considered),
// its Stored rule (default: always) allows it, and its value differs from its default.
// Ordinal properties (integer, Boolean, enumeration, set, colour) have no default unless
// .Default(v) gives one, so they are always written; strings default to empty, references to
// nil and events to unassigned (.NoDefault() writes them even then).
//
// A root class publishes the handlers that form data names for events:
//   c.Handler(u"qvPrev1FormShow", &TqvPrevForm1::qvPrev1FormShow);
// Reading `OnFormShow = qvPrev1FormShow` binds that method of the root being read; the
// handler's signature must match the event's. An event is written (as its handler's name)
// only when the root being written publishes that handler.
//
// Enumeration and identifier tables are copied into the class information; build shared
// ones in a function (static local), not as a namespace-scope object of another file.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Event.h"

#include <any>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

enum class TTypeKind { Integer, String, Boolean, Enumeration, Set, Color, Component, Method, Class };

// An enumeration: its type name and member names; ordinal n = Names[n]. Also the element
// type of a set.
struct TEnumInfo {
    String Name;
    std::vector<String> Names;
    // The member named Name (ASCII case ignored), -1 if none.
    Integer IndexOf(const String& Name) const;
};

// Identifiers that stand for integer values in form data (clBtnFace, crHourGlass...).
using TIdentMap = std::vector<std::pair<Integer, String>>;
// The colour names of System.h: clBlack ... clWhite, clNone, clDefault and the system colours.
const TIdentMap& ColorIdents();
bool IdentToInt(const TIdentMap& map, const String& ident, Integer& value);
bool IntToIdent(const TIdentMap& map, Integer value, String& ident);

// A handler published by a class, bound to an instance of it on request.
struct TMethodInfo {
    String Name;
    std::type_index Signature = typeid(void); // typeid(std::function<Sig>)
    // Returns a std::function<Sig> calling the method on root.
    std::function<std::any(TPersistent& root)> Bind;
};

struct TPropInfo {
    String Name;
    TTypeKind Kind = TTypeKind::Integer;
    std::shared_ptr<const TEnumInfo> EnumType; // Enumeration; Set: the element type
    std::shared_ptr<const TIdentMap> Idents;   // Integer, Color: names written for values
    TClass PropClass = nullptr;                // Component: the class a reference must have
    bool HasDefault = false;                   // ordinal: Default holds it; others: empty/nil
    Int64 Default = 0;
    std::function<bool(const TPersistent&)> Stored; // empty: always stored
    bool ReadOnly = false;

    // The accessors of the property's kind.
    std::function<Int64(const TPersistent&)> GetOrd;
    std::function<void(TPersistent&, Int64)> SetOrd;
    std::function<String(const TPersistent&)> GetStr;
    std::function<void(TPersistent&, const String&)> SetStr;
    std::function<TComponent*(const TPersistent&)> GetComp;
    std::function<void(TPersistent&, TComponent*)> SetComp;
    std::function<TPersistent*(const TPersistent&)> GetObj;
    std::type_index EventSignature = typeid(void);
    std::function<String(const TPersistent&)> GetHandlerName;
    std::function<bool(const TPersistent&)> EventAssigned;
    // Sets the event to the handler (a std::function<Sig> in an any, or empty) named Name.
    std::function<void(TPersistent&, const String& name, const std::any& handler)> SetEvent;

    bool IsStored(const TPersistent& instance) const { return !Stored || Stored(instance); }
    // True when the value equals the property's default (so it is not written).
    bool IsDefaultValue(const TPersistent& instance) const;
};

class TClassInfo {
public:
    using Factory = std::function<TComponent*(TComponent* owner)>;

    TClassInfo(String name, TClass parent, Factory factory);
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const String& ClassName() const { return FName; }
    TClass ClassParent() const { return FParent; }
    bool InheritsFrom(TClass cls) const;
    bool InheritsFrom(const String& className) const;

    // All published properties, base classes' first; a class that redeclares a base class's
    // property replaces it in place.
    const std::vector<const TPropInfo*>& Properties() const { return FAllProperties; }
    const TPropInfo* FindProperty(const String& name) const;
    // A handler published by this class or a base class.
    const TMethodInfo* FindMethod(const String& name) const;

    bool CanCreate() const { return bool(FFactory); }
    // A new component of this class with the given owner; EInvalidOperation when the class
    // cannot be created.
    TComponent* CreateComponent(TComponent* owner) const;

    // Building (TClassBuilder).
    TPropInfo& AddProperty(TPropInfo info);
    void AddMethod(TMethodInfo info);

private:
    String FName;
    TClass FParent;
    Factory FFactory;
    std::vector<std::unique_ptr<TPropInfo>> FOwnProperties;
    std::vector<const TPropInfo*> FAllProperties;
    std::vector<TMethodInfo> FMethods;
};

// The registry. Classes register themselves through QVPREV_REGISTER_CLASS.
void RegisterClass(TClass cls);
void UnRegisterClass(TClass cls);
// The registered class of that name (ASCII case ignored), nullptr if none.
TClass GetClass(const String& className);
// Like GetClass; raises EClassNotFound "Class TX not found" if none.
TClass FindClass(const String& className);

// Chainable settings of a property being declared.
template <class T> class TPropBuilder {
public:
    explicit TPropBuilder(TPropInfo& info) : FInfo(info) {}
    // The stream default of an ordinal property: the value is not written when equal.
    template <class V> TPropBuilder& Default(V value)
    {
        FInfo.HasDefault = true;
        if constexpr (requires { value.Bits(); })
            FInfo.Default = Int64(value.Bits());
        else
            FInfo.Default = Int64(value);
        return *this;
    }
    // Written even when empty, nil or unassigned (or, for ordinals, no default at all).
    TPropBuilder& NoDefault()
    {
        FInfo.HasDefault = false;
        return *this;
    }
    TPropBuilder& Idents(const TIdentMap& map)
    {
        FInfo.Idents = std::make_shared<const TIdentMap>(map);
        return *this;
    }
    // Written only when pred(instance) is true: a const member function or a callable
    // taking const T&.
    template <class Pred> TPropBuilder& Stored(Pred pred)
    {
        FInfo.Stored = [pred](const TPersistent& obj) {
            return bool(std::invoke(pred, static_cast<const T&>(obj)));
        };
        return *this;
    }
    TPropInfo& Info() { return FInfo; }

private:
    TPropInfo& FInfo;
};

namespace platform {

template <class T, class Get> decltype(auto) InvokeGet(const Get& get, const T& obj)
{
    if constexpr (std::is_member_object_pointer_v<Get>)
        return (obj.*get);
    else
        return std::invoke(get, obj);
}

template <class T, class Set, class V> void InvokeSet(const Set& set, T& obj, V&& value)
{
    if constexpr (std::is_member_object_pointer_v<Set>)
        obj.*set = std::forward<V>(value);
    else
        std::invoke(set, obj, std::forward<V>(value));
}

template <class T, class Get>
using GetResult =
    std::remove_cvref_t<decltype(InvokeGet<T>(std::declval<const Get&>(), std::declval<const T&>()))>;

template <class Sig> struct EventTraits;
template <class R, class... A> struct EventTraits<TEvent<R(A...)>> {
    using Function = std::function<R(A...)>;
};

} // namespace platform

template <class T> class TClassBuilder {
public:
    explicit TClassBuilder(TClassInfo& info) : FInfo(info) {}

    template <class Get, class Set> TPropBuilder<T> IntProp(const String& name, Get get, Set set)
    {
        return Ordinal<Get, Set>(name, TTypeKind::Integer, get, set);
    }
    template <class Get, class Set> TPropBuilder<T> BoolProp(const String& name, Get get, Set set)
    {
        return Ordinal<Get, Set>(name, TTypeKind::Boolean, get, set);
    }
    template <class Get, class Set> TPropBuilder<T> ColorProp(const String& name, Get get, Set set)
    {
        TPropBuilder<T> b = Ordinal<Get, Set>(name, TTypeKind::Color, get, set);
        b.Idents(ColorIdents());
        return b;
    }
    template <class Get, class Set>
    TPropBuilder<T> EnumProp(const String& name, Get get, Set set, TEnumInfo type)
    {
        TPropBuilder<T> b = Ordinal<Get, Set>(name, TTypeKind::Enumeration, get, set);
        b.Info().EnumType = std::make_shared<const TEnumInfo>(std::move(type));
        return b;
    }
    template <class Get, class Set>
    TPropBuilder<T> SetProp(const String& name, Get get, Set set, TEnumInfo elementType)
    {
        TPropBuilder<T> b = Ordinal<Get, Set>(name, TTypeKind::Set, get, set);
        b.Info().EnumType = std::make_shared<const TEnumInfo>(std::move(elementType));
        return b;
    }
    template <class Get, class Set> TPropBuilder<T> StrProp(const String& name, Get get, Set set)
    {
        TPropInfo p = Base(name, TTypeKind::String);
        p.HasDefault = true;
        p.GetStr = [get](const TPersistent& obj) {
            return String(platform::InvokeGet<T>(get, static_cast<const T&>(obj)));
        };
        if constexpr (std::is_null_pointer_v<Set>)
            p.ReadOnly = true;
        else
            p.SetStr = [set](TPersistent& obj, const String& v) {
                platform::InvokeSet(set, static_cast<T&>(obj), v);
            };
        return TPropBuilder<T>(FInfo.AddProperty(std::move(p)));
    }
    template <class Get, class Set> TPropBuilder<T> RefProp(const String& name, Get get, Set set)
    {
        using P = platform::GetResult<T, Get>;
        static_assert(std::is_pointer_v<P> && std::is_base_of_v<TComponent, std::remove_pointer_t<P>>,
                      "RefProp: the getter returns a pointer to a component class");
        using C = std::remove_cv_t<std::remove_pointer_t<P>>;
        TPropInfo p = Base(name, TTypeKind::Component);
        p.HasDefault = true;
        p.PropClass = C::StaticClass();
        p.GetComp = [get](const TPersistent& obj) -> TComponent* {
            return const_cast<C*>(platform::InvokeGet<T>(get, static_cast<const T&>(obj)));
        };
        if constexpr (std::is_null_pointer_v<Set>)
            p.ReadOnly = true;
        else
            p.SetComp = [set](TPersistent& obj, TComponent* v) {
                platform::InvokeSet(set, static_cast<T&>(obj), static_cast<C*>(v));
            };
        return TPropBuilder<T>(FInfo.AddProperty(std::move(p)));
    }
    template <class Get> TPropBuilder<T> ObjectProp(const String& name, Get get)
    {
        using P = platform::GetResult<T, Get>;
        static_assert(std::is_pointer_v<P> && std::is_base_of_v<TPersistent, std::remove_pointer_t<P>>,
                      "ObjectProp: the getter returns a pointer to a persistent class");
        TPropInfo p = Base(name, TTypeKind::Class);
        p.PropClass = std::remove_cv_t<std::remove_pointer_t<P>>::StaticClass();
        p.GetObj = [get](const TPersistent& obj) -> TPersistent* {
            return const_cast<std::remove_cv_t<std::remove_pointer_t<P>>*>(
                platform::InvokeGet<T>(get, static_cast<const T&>(obj)));
        };
        return TPropBuilder<T>(FInfo.AddProperty(std::move(p)));
    }
    template <class C, class E> TPropBuilder<T> EventProp(const String& name, E C::*member)
    {
        static_assert(std::is_base_of_v<C, T>);
        using F = typename platform::EventTraits<E>::Function;
        TPropInfo p = Base(name, TTypeKind::Method);
        p.HasDefault = true;
        p.EventSignature = typeid(F);
        p.GetHandlerName = [member](const TPersistent& obj) {
            return (static_cast<const T&>(obj).*member).HandlerName();
        };
        p.EventAssigned = [member](const TPersistent& obj) {
            return (static_cast<const T&>(obj).*member).Assigned();
        };
        p.SetEvent = [member](TPersistent& obj, const String& handlerName, const std::any& handler) {
            F fn;
            if (handler.has_value())
                fn = std::any_cast<F>(handler);
            static_cast<T&>(obj).*member = E(handlerName, std::move(fn));
        };
        return TPropBuilder<T>(FInfo.AddProperty(std::move(p)));
    }
    template <class C, class R, class... A> void Handler(const String& name, R (C::*method)(A...))
    {
        static_assert(std::is_base_of_v<C, T>);
        using F = std::function<R(A...)>;
        FInfo.AddMethod(TMethodInfo{name, typeid(F), [method](TPersistent& root) -> std::any {
                                        T* self = &static_cast<T&>(root);
                                        return F([self, method](A... args) -> R {
                                            return (self->*method)(std::forward<A>(args)...);
                                        });
                                    }});
    }

private:
    TPropInfo Base(const String& name, TTypeKind kind)
    {
        TPropInfo p;
        p.Name = name;
        p.Kind = kind;
        return p;
    }

    template <class Get, class Set>
    TPropBuilder<T> Ordinal(const String& name, TTypeKind kind, Get get, Set set)
    {
        using V = platform::GetResult<T, Get>;
        TPropInfo p = Base(name, kind);
        p.GetOrd = [get](const TPersistent& obj) -> Int64 {
            const V v = platform::InvokeGet<T>(get, static_cast<const T&>(obj));
            if constexpr (requires { v.Bits(); })
                return Int64(v.Bits());
            else
                return Int64(v);
        };
        if constexpr (std::is_null_pointer_v<Set>) {
            p.ReadOnly = true;
        } else {
            p.SetOrd = [set](TPersistent& obj, Int64 ord) {
                if constexpr (requires { V::FromBits(0); })
                    platform::InvokeSet(set, static_cast<T&>(obj), V::FromBits(std::uint64_t(ord)));
                else if constexpr (std::is_same_v<V, bool>)
                    platform::InvokeSet(set, static_cast<T&>(obj), ord != 0);
                else
                    platform::InvokeSet(set, static_cast<T&>(obj), static_cast<V>(ord));
            };
        }
        return TPropBuilder<T>(FInfo.AddProperty(std::move(p)));
    }

    TClassInfo& FInfo;
};

namespace platform {

template <class T> TClass BuildClassInfo(const char16_t* name, void (*declare)(TClassBuilder<T>&))
{
    TClassInfo::Factory factory;
    if constexpr (std::is_base_of_v<TComponent, T> && std::is_constructible_v<T, TComponent*> &&
                  !std::is_abstract_v<T>)
        factory = [](TComponent* owner) -> TComponent* { return new T(owner); };
    // Lives for the whole program, like the class it describes.
    auto* info = new TClassInfo(name, T::inherited::StaticClass(), std::move(factory));
    TClassBuilder<T> builder(*info);
    declare(builder);
    return info;
}

// Registers a class by name at load time; its information is built on first use.
class ClassRegistrar {
public:
    ClassRegistrar(const char16_t* name, TClass (*staticClass)());
};

} // namespace platform

#pragma GCC visibility pop
