// SPDX-License-Identifier: MIT
#include "platform/rtl/TypInfo.h"

#include <map>
#include <mutex>

namespace {

String UpperAscii(const String& s)
{
    String out = s;
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - 32);
    return out;
}

struct Registry {
    std::mutex mutex;
    // Classes by upper-cased name: built ones, and ones known by their StaticClass function.
    std::map<String, TClass> classes;
    std::map<String, TClass (*)()> pending;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

Integer TEnumInfo::IndexOf(const String& name) const
{
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (SameText(Names[i], name))
            return Integer(i);
    return -1;
}

const TIdentMap& ColorIdents()
{
    static const TIdentMap map = {
        {clBlack, u"clBlack"},
        {clMaroon, u"clMaroon"},
        {clGreen, u"clGreen"},
        {clOlive, u"clOlive"},
        {clNavy, u"clNavy"},
        {clPurple, u"clPurple"},
        {clTeal, u"clTeal"},
        {clGray, u"clGray"},
        {clSilver, u"clSilver"},
        {clRed, u"clRed"},
        {clLime, u"clLime"},
        {clYellow, u"clYellow"},
        {clBlue, u"clBlue"},
        {clFuchsia, u"clFuchsia"},
        {clAqua, u"clAqua"},
        {clWhite, u"clWhite"},
        {clNone, u"clNone"},
        {clDefault, u"clDefault"},
        {clScrollBar, u"clScrollBar"},
        {clBackground, u"clBackground"},
        {clActiveCaption, u"clActiveCaption"},
        {clWindow, u"clWindow"},
        {clWindowFrame, u"clWindowFrame"},
        {clWindowText, u"clWindowText"},
        {clAppWorkSpace, u"clAppWorkSpace"},
        {clHighlight, u"clHighlight"},
        {clHighlightText, u"clHighlightText"},
        {clBtnFace, u"clBtnFace"},
        {clBtnShadow, u"clBtnShadow"},
        {clGrayText, u"clGrayText"},
        {clBtnText, u"clBtnText"},
        {clBtnHighlight, u"clBtnHighlight"},
        {clInfoText, u"clInfoText"},
        {clInfoBk, u"clInfoBk"},
    };
    return map;
}

bool IdentToInt(const TIdentMap& map, const String& ident, Integer& value)
{
    for (const auto& [v, name] : map)
        if (SameText(name, ident)) {
            value = v;
            return true;
        }
    return false;
}

bool IntToIdent(const TIdentMap& map, Integer value, String& ident)
{
    for (const auto& [v, name] : map)
        if (v == value) {
            ident = name;
            return true;
        }
    return false;
}

bool TPropInfo::IsDefaultValue(const TPersistent& instance) const
{
    if (!HasDefault)
        return false;
    switch (Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Boolean:
    case TTypeKind::Enumeration:
    case TTypeKind::Set:
    case TTypeKind::Color:
        return GetOrd(instance) == Default;
    case TTypeKind::String:
        return GetStr(instance).empty();
    case TTypeKind::Component:
        return GetComp(instance) == nullptr;
    case TTypeKind::Method:
        return !EventAssigned(instance);
    case TTypeKind::Class:
        return false;
    }
    return false;
}

TClassInfo::TClassInfo(String name, TClass parent, Factory factory)
    : FName(std::move(name)), FParent(parent), FFactory(std::move(factory))
{
    if (FParent)
        FAllProperties = FParent->FAllProperties;
}

bool TClassInfo::InheritsFrom(TClass cls) const
{
    for (TClass c = this; c; c = c->FParent)
        if (c == cls)
            return true;
    return false;
}

bool TClassInfo::InheritsFrom(const String& className) const
{
    for (TClass c = this; c; c = c->FParent)
        if (SameText(c->FName, className))
            return true;
    return false;
}

const TPropInfo* TClassInfo::FindProperty(const String& name) const
{
    for (const TPropInfo* p : FAllProperties)
        if (SameText(p->Name, name))
            return p;
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(const String& name) const
{
    for (TClass c = this; c; c = c->FParent)
        for (const TMethodInfo& m : c->FMethods)
            if (SameText(m.Name, name))
                return &m;
    return nullptr;
}

TComponent* TClassInfo::CreateComponent(TComponent* owner) const
{
    if (!FFactory)
        throw EInvalidOperation(u"Cannot create an instance of " + FName);
    return FFactory(owner);
}

TPropInfo& TClassInfo::AddProperty(TPropInfo info)
{
    FOwnProperties.push_back(std::make_unique<TPropInfo>(std::move(info)));
    TPropInfo* added = FOwnProperties.back().get();
    for (const TPropInfo*& p : FAllProperties)
        if (SameText(p->Name, added->Name)) {
            p = added;
            return *added;
        }
    FAllProperties.push_back(added);
    return *added;
}

void TClassInfo::AddMethod(TMethodInfo info)
{
    FMethods.push_back(std::move(info));
}

void RegisterClass(TClass cls)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.classes[UpperAscii(cls->ClassName())] = cls;
}

void UnRegisterClass(TClass cls)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const String key = UpperAscii(cls->ClassName());
    const auto it = r.classes.find(key);
    if (it != r.classes.end() && it->second == cls)
        r.classes.erase(it);
    r.pending.erase(key);
}

TClass GetClass(const String& className)
{
    Registry& r = TheRegistry();
    TClass (*build)() = nullptr;
    {
        std::lock_guard lock(r.mutex);
        const String key = UpperAscii(className);
        if (const auto it = r.classes.find(key); it != r.classes.end())
            return it->second;
        const auto it = r.pending.find(key);
        if (it == r.pending.end())
            return nullptr;
        build = it->second;
    }
    // Built outside the lock: building a class builds its base classes first.
    const TClass cls = build();
    std::lock_guard lock(r.mutex);
    r.classes[UpperAscii(className)] = cls;
    return cls;
}

TClass FindClass(const String& className)
{
    if (const TClass cls = GetClass(className))
        return cls;
    throw EClassNotFound(u"Class " + className + u" not found");
}

namespace platform {

ClassRegistrar::ClassRegistrar(const char16_t* name, TClass (*staticClass)())
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.pending[UpperAscii(name)] = staticClass;
}

} // namespace platform
