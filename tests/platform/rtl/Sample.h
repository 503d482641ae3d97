// SPDX-License-Identifier: MIT
// Small component classes with a property of every kind, shared by the form-data tests.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Event.h"
#include "platform/rtl/StringList.h"

enum TSampleShape { ssCircle, ssSquare, ssTriangle };
using TSampleShapes = TSet<TSampleShape>;
using TSamplePageEvent = TEvent<void(TObject* Sender, Integer Page)>;

class TSampleFont : public TPersistent {
    QVPREV_CLASS(TSampleFont, TPersistent);

public:
    String FontName = u"IPAGothic";
    Integer Size = 10;
    void DefineProperties(TFiler& Filer) override;
    std::vector<Integer> Widths; // a list entry: Widths = (1 2 3)
};

class TSample : public TComponent {
    QVPREV_CLASS(TSample, TComponent);

public:
    explicit TSample(TComponent* AOwner);
    ~TSample() override;

    Integer Count = 0;
    bool Visible = true;
    TSampleShape Shape = ssCircle;
    TSampleShapes Shapes;
    TColor Color = clBtnFace;
    Integer Cursor = 0;
    String Caption;
    String Hidden; // stored only when Count is odd
    TComponent* Link = nullptr;
    TSampleFont* Font;
    TStringList Lines;
    TNotifyEvent OnShow;
    TSamplePageEvent OnPage;
    std::vector<Byte> Data; // a binary entry

    Integer LoadedCalls = 0;
    TComponent* LinkAtLoaded = nullptr;
    std::vector<std::string> Notes;

    void Loaded() override;
    void DefineProperties(TFiler& Filer) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    void SetLink(TComponent* value);
    TComponent* GetLink() const { return Link; }
};

// A root that publishes event handlers and writes the components it owns.
class TSampleForm : public TComponent {
    QVPREV_CLASS(TSampleForm, TComponent);

public:
    explicit TSampleForm(TComponent* AOwner) : TComponent(AOwner) {}
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

    std::vector<std::string> Calls;
    void SampleShow(TObject* Sender);
    void SamplePage(TObject* Sender, Integer Page);
};
