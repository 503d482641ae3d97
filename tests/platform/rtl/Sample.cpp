// SPDX-License-Identifier: MIT
#include "Sample.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"

QVPREV_REGISTER_CLASS(TSampleFont)
void TSampleFont::DeclarePublished(TClassBuilder<TSampleFont>& c)
{
    c.StrProp(u"Name", &TSampleFont::FontName, &TSampleFont::FontName);
    c.IntProp(u"Size", &TSampleFont::Size, &TSampleFont::Size).Default(10);
}

void TSampleFont::DefineProperties(TFiler& Filer)
{
    TPersistent::DefineProperties(Filer);
    Filer.DefineProperty(
        u"Widths",
        [this](TReader& r) {
            Widths.clear();
            r.ReadListBegin();
            while (!r.EndOfList())
                Widths.push_back(r.ReadInteger());
            r.ReadListEnd();
        },
        [this](TWriter& w) {
            w.WriteListBegin();
            for (Integer v : Widths)
                w.WriteInteger(v);
            w.WriteListEnd();
        },
        !Widths.empty());
}

QVPREV_REGISTER_CLASS(TSample)
void TSample::DeclarePublished(TClassBuilder<TSample>& c)
{
    c.IntProp(u"Count", &TSample::Count, &TSample::Count);
    c.BoolProp(u"Visible", &TSample::Visible, &TSample::Visible).Default(true);
    c.EnumProp(u"Shape", &TSample::Shape, &TSample::Shape,
               {u"TSampleShape", {u"ssCircle", u"ssSquare", u"ssTriangle"}})
        .Default(ssCircle);
    c.SetProp(u"Shapes", &TSample::Shapes, &TSample::Shapes,
              {u"TSampleShape", {u"ssCircle", u"ssSquare", u"ssTriangle"}})
        .Default(TSampleShapes{});
    c.ColorProp(u"Color", &TSample::Color, &TSample::Color).Default(clBtnFace);
    c.IntProp(u"Cursor", &TSample::Cursor, &TSample::Cursor)
        .Default(0)
        .Idents({{-11, u"crHourGlass"}, {0, u"crDefault"}});
    c.StrProp(u"Caption", &TSample::Caption, &TSample::Caption);
    c.StrProp(u"Hidden", &TSample::Hidden, &TSample::Hidden).Stored([](const TSample& s) {
        return s.Count % 2 != 0;
    });
    c.RefProp(u"Link", &TSample::GetLink, &TSample::SetLink);
    c.ObjectProp(u"Font", &TSample::Font);
    c.ObjectProp(u"Lines", [](const TSample& s) { return &s.Lines; });
    c.EventProp(u"OnShow", &TSample::OnShow);
    c.EventProp(u"OnPage", &TSample::OnPage);
}

TSample::TSample(TComponent* AOwner) : TComponent(AOwner), Font(new TSampleFont) {}

TSample::~TSample()
{
    delete Font;
}

void TSample::SetLink(TComponent* value)
{
    if (Link == value)
        return;
    Link = value;
    if (value)
        value->FreeNotification(this);
}

void TSample::Loaded()
{
    TComponent::Loaded();
    ++LoadedCalls;
    LinkAtLoaded = Link;
}

void TSample::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Link)
        Link = nullptr;
}

void TSample::DefineProperties(TFiler& Filer)
{
    TComponent::DefineProperties(Filer);
    Filer.DefineBinaryProperty(
        u"Data",
        [this](TStream& s) {
            Data.resize(std::size_t(s.Size()));
            s.ReadBuffer(Data.data(), Int64(Data.size()));
        },
        [this](TStream& s) { s.WriteBuffer(Data.data(), Int64(Data.size())); }, !Data.empty());
}

QVPREV_REGISTER_CLASS(TSampleForm)
void TSampleForm::DeclarePublished(TClassBuilder<TSampleForm>& c)
{
    c.Handler(u"SampleShow", &TSampleForm::SampleShow);
    c.Handler(u"SamplePage", &TSampleForm::SamplePage);
}

void TSampleForm::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    for (Integer i = 0; i < ComponentCount(); ++i)
        if (Components(i)->Owner() == Root)
            Proc(Components(i));
}

void TSampleForm::SampleShow(TObject*)
{
    Calls.push_back("show");
}

void TSampleForm::SamplePage(TObject*, Integer Page)
{
    Calls.push_back("page " + std::to_string(Page));
}
