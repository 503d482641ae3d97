// SPDX-License-Identifier: MIT
#include "platform/rtl/Object.h"

#include "platform/rtl/TypInfo.h"

TObject::~TObject() = default;

TClass TObject::StaticClass()
{
    static const TClass info = new TClassInfo(u"TObject", nullptr, nullptr);
    return info;
}

String TObject::ClassName() const
{
    return ClassType()->ClassName();
}

bool TObject::InheritsFrom(TClass cls) const
{
    return ClassType()->InheritsFrom(cls);
}

QVPREV_REGISTER_CLASS(TPersistent)
void TPersistent::DeclarePublished(TClassBuilder<TPersistent>&) {}

void TPersistent::Assign(const TPersistent* Source)
{
    if (Source)
        Source->AssignTo(this);
    else
        throw EConvertError(u"Cannot assign nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) const
{
    throw EConvertError(u"Cannot assign a " + ClassName() + u" to a " + (Dest ? Dest->ClassName() : u"nil"));
}

void TPersistent::DefineProperties(TFiler&) {}
