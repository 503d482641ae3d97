// SPDX-License-Identifier: MIT
// TObject and TPersistent, the roots of the component model, and the two macros with which
// a class takes part in the class registry and in form data.
//
// In the header, first thing in the class body:
//
//   class TqvSetPrinter : public TComponent {
//       QVPREV_CLASS(TqvSetPrinter, TComponent);   // leaves the access at private
//   public:
//       explicit TqvSetPrinter(TComponent* AOwner);
//       ...
//   };
//
// In the .cpp (see TypInfo.h for the builder):
//
//   QVPREV_REGISTER_CLASS(TqvSetPrinter)
//   void TqvSetPrinter::DeclarePublished(TClassBuilder<TqvSetPrinter>& c)
//   {
//       c.StrProp(u"PrinterName", &TqvSetPrinter::PrinterName, &TqvSetPrinter::SetPrinterName);
//       c.EventProp(u"OnPrinterChange", &TqvSetPrinter::OnPrinterChange);
//   }
//
// QVPREV_CLASS gives `inherited`, StaticClass() and the ClassType() override;
// QVPREV_REGISTER_CLASS registers the class by name (FindClass, GetClass) and builds its
// class information on first use. A component class that has a constructor taking the owner
// can be created by the reader from its name.
#pragma once

#include "platform/rtl/System.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TClassInfo;
// A class reference: the registry's information about one class.
using TClass = const TClassInfo*;
template <class T> class TClassBuilder;
class TFiler;

#define QVPREV_CLASS(Self, Base)                                                                             \
public:                                                                                                      \
    using inherited = Base;                                                                                  \
    static TClass StaticClass();                                                                             \
    TClass ClassType() const override                                                                        \
    {                                                                                                        \
        return StaticClass();                                                                                \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    static void DeclarePublished(TClassBuilder<Self>& c)

// Defined in TypInfo.h; the .cpp that uses it includes TypInfo.h.
#define QVPREV_REGISTER_CLASS(Self)                                                                          \
    TClass Self::StaticClass()                                                                               \
    {                                                                                                        \
        static const TClass info = platform::BuildClassInfo<Self>(u"" #Self, &Self::DeclarePublished);       \
        return info;                                                                                         \
    }                                                                                                        \
    static const platform::ClassRegistrar qvprevClassRegistrar_##Self(u"" #Self, &Self::StaticClass);

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();

    static TClass StaticClass();
    virtual TClass ClassType() const { return StaticClass(); }
    String ClassName() const;
    // True when this object's class is `cls` or derives from it.
    bool InheritsFrom(TClass cls) const;
};

// An object with published properties that can be assigned and streamed.
class TPersistent : public TObject {
    QVPREV_CLASS(TPersistent, TObject);

public:
    // Copies Source into this object. The default asks Source->AssignTo(this); when neither
    // side knows the other, raises EConvertError "Cannot assign a TX to a TY".
    virtual void Assign(const TPersistent* Source);

    // Declares the entries of form data that are not published properties, with
    // Filer.DefineProperty / Filer.DefineBinaryProperty (see Filer.h). Call the inherited one
    // first.
    virtual void DefineProperties(TFiler& Filer);

protected:
    virtual void AssignTo(TPersistent* Dest) const;
};

#pragma GCC visibility pop
