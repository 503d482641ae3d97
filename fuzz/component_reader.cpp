// SPDX-License-Identifier: MIT
// Reads arbitrary bytes as a component stream into a form that publishes every kind of
// property, and lets registered classes be created inside it. Reading may fail with a
// platform exception; it must never crash, leak or read out of bounds.
#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"

#include <cstddef>
#include <cstdint>

namespace {

enum TFuzzKind { fkOne, fkTwo, fkThree };

class TFuzzPart : public TPersistent {
    QVPREV_CLASS(TFuzzPart, TPersistent);

public:
    String Text;
    std::vector<Integer> Values;
    void DefineProperties(TFiler& Filer) override
    {
        Filer.DefineProperty(
            u"Values",
            [this](TReader& r) {
                // A reader that swallows its failures, as settings readers do.
                try {
                    Values.clear();
                    r.ReadListBegin();
                    while (!r.EndOfList())
                        Values.push_back(r.ReadInteger());
                    r.ReadListEnd();
                } catch (const EReadError&) {
                }
            },
            nullptr, false);
    }
};

class TFuzzComponent : public TComponent {
    QVPREV_CLASS(TFuzzComponent, TComponent);

public:
    explicit TFuzzComponent(TComponent* owner) : TComponent(owner) {}
    Integer Number = 0;
    bool Flag = false;
    TFuzzKind Kind = fkOne;
    TSet<TFuzzKind> Kinds;
    TColor Color = clBlack;
    String Text;
    TComponent* Link = nullptr;
    TFuzzPart Part;
    TNotifyEvent OnEvent;
    std::vector<Byte> Blob;

    TFuzzPart* GetPart() const { return const_cast<TFuzzPart*>(&Part); }
    void SetLink(TComponent* c)
    {
        Link = c;
        if (c)
            c->FreeNotification(this);
    }
    void Notification(TComponent* c, TOperation op) override
    {
        TComponent::Notification(c, op);
        if (op == opRemove && c == Link)
            Link = nullptr;
    }
    void DefineProperties(TFiler& Filer) override
    {
        TComponent::DefineProperties(Filer);
        Filer.DefineBinaryProperty(
            u"Blob",
            [this](TStream& s) {
                Blob.resize(std::size_t(s.Size()));
                s.ReadBuffer(Blob.data(), Int64(Blob.size()));
            },
            nullptr, false);
    }
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override
    {
        for (Integer i = 0; i < ComponentCount(); ++i)
            if (Components(i)->Owner() == Root)
                Proc(Components(i));
    }
    void Handler(TObject*) {}
};

} // namespace

QVPREV_REGISTER_CLASS(TFuzzPart)
void TFuzzPart::DeclarePublished(TClassBuilder<TFuzzPart>& c)
{
    c.StrProp(u"Text", &TFuzzPart::Text, &TFuzzPart::Text);
}

QVPREV_REGISTER_CLASS(TFuzzComponent)
void TFuzzComponent::DeclarePublished(TClassBuilder<TFuzzComponent>& c)
{
    const TEnumInfo kinds{u"TFuzzKind", {u"fkOne", u"fkTwo", u"fkThree"}};
    c.IntProp(u"Number", &TFuzzComponent::Number, &TFuzzComponent::Number);
    c.BoolProp(u"Flag", &TFuzzComponent::Flag, &TFuzzComponent::Flag);
    c.EnumProp(u"Kind", &TFuzzComponent::Kind, &TFuzzComponent::Kind, kinds);
    c.SetProp(u"Kinds", &TFuzzComponent::Kinds, &TFuzzComponent::Kinds, kinds);
    c.ColorProp(u"Color", &TFuzzComponent::Color, &TFuzzComponent::Color);
    c.StrProp(u"Text", &TFuzzComponent::Text, &TFuzzComponent::Text);
    c.RefProp(u"Link", &TFuzzComponent::Link, &TFuzzComponent::SetLink);
    c.ObjectProp(u"Part", &TFuzzComponent::GetPart);
    c.EventProp(u"OnEvent", &TFuzzComponent::OnEvent);
    c.Handler(u"Handler", &TFuzzComponent::Handler);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TMemoryStream stream;
    stream.WriteBuffer(data, Int64(size));
    stream.SetPosition(0);
    TFuzzComponent root(nullptr);
    try {
        stream.ReadComponent(&root);
        // What was read writes again.
        TMemoryStream out;
        out.WriteComponent(&root);
    } catch (const Exception&) {
    }
    stream.SetPosition(0);
    try {
        delete stream.ReadComponent(nullptr);
    } catch (const Exception&) {
    }
    return 0;
}
