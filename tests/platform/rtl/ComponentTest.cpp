// SPDX-License-Identifier: MIT
#include "platform/rtl/Component.h"
#include "platform/rtl/TypInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every notification it receives as "receiver:op:subject".
class TRecorder : public TComponent {
public:
    TRecorder(TComponent* owner, const String& name, std::vector<std::string>& log)
        : TComponent(owner), log_(log)
    {
        SetName(name);
    }
    ~TRecorder() override { log_.push_back("destroy:" + ToUtf8(Name())); }
    void Notification(TComponent* c, TOperation op) override
    {
        TComponent::Notification(c, op);
        log_.push_back(ToUtf8(Name()) + (op == opInsert ? ":insert:" : ":remove:") + ToUtf8(c->Name()));
    }

private:
    // The log must outlive the recorders, since their destructors still write to it.
    std::vector<std::string>& log_;
};

} // namespace

TEST(Component, OwnerKeepsOrderAndFreesOwnedLastFirst)
{
    std::vector<std::string> log;
    auto* root = new TRecorder(nullptr, u"Root", log);
    auto* a = new TRecorder(root, u"A", log);
    auto* b = new TRecorder(root, u"B", log);
    ASSERT_EQ(root->ComponentCount(), 2);
    EXPECT_EQ(root->Components(0), a);
    EXPECT_EQ(root->Components(1), b);
    EXPECT_EQ(b->Owner(), root);
    EXPECT_EQ(b->ComponentIndex(), 1);
    EXPECT_EQ(root->FindComponent(u"b"), b);
    EXPECT_THROW(root->Components(2), EListError);
    // B's insertion reached the owner and, through it, A.
    EXPECT_EQ(log, (std::vector<std::string>{"Root:insert:", "A:insert:", "Root:insert:"}));

    log.clear();
    root->Free();
    // The owner's own destructor runs first, then its components go.
    EXPECT_EQ(log, (std::vector<std::string>{"destroy:Root", "destroy:B", "destroy:A"}));
}

TEST(Component, DestroyingAComponentTellsItsSiblingsAndFreeNotifiers)
{
    std::vector<std::string> log;
    auto* form = new TRecorder(nullptr, u"Form", log);
    auto* engine = new TRecorder(form, u"Engine", log);
    auto* settings = new TRecorder(form, u"Settings", log);
    auto* other = new TRecorder(nullptr, u"Other", log);
    other->FreeNotification(engine);

    log.clear();
    settings->Free();
    // The owner hears of the removal and passes it on to its components, last first (the
    // leaving component included).
    EXPECT_EQ(log, (std::vector<std::string>{"Settings:remove:Settings", "Engine:remove:Settings",
                                             "Form:remove:Settings", "destroy:Settings"}));

    log.clear();
    delete other; // a plain delete tells the free notifier first, as Free() does
    EXPECT_EQ(log, (std::vector<std::string>{"Engine:remove:Other", "destroy:Other"}));

    log.clear();
    {
        // One that was not made with new tells it from ~TComponent, after its own destructor.
        TRecorder local(nullptr, u"Local", log);
        local.FreeNotification(engine);
    }
    // Engine's entry still shows the name, so the name has to survive until ~TComponent has told
    // the free notifiers.
    EXPECT_EQ(log, (std::vector<std::string>{"destroy:Local", "Engine:remove:Local"}));

    log.clear();
    auto* third = new TRecorder(nullptr, u"Third", log);
    third->FreeNotification(engine);
    third->RemoveFreeNotification(engine);
    third->Free();
    EXPECT_EQ(log, (std::vector<std::string>{"destroy:Third"}));
    form->Free();
}

TEST(Component, FreeNotificationWhileTheOwnerIsFreed)
{
    std::vector<std::string> log;
    auto* form = new TRecorder(nullptr, u"Form", log);
    auto* watched = new TRecorder(form, u"Watched", log);
    auto* watcher = new TRecorder(nullptr, u"Watcher", log);
    watched->FreeNotification(watcher);
    log.clear();
    form->Free();
    EXPECT_EQ(log, (std::vector<std::string>{"destroy:Form", "Watched:remove:Watched",
                                             "Watcher:remove:Watched", "destroy:Watched"}));
    watcher->Free();
}

TEST(Component, NamesMustBeIdentifiersUniqueAmongTheOwnersComponents)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName(u"qvPrev1");
    b->SetName(u"");
    EXPECT_EQ(a->Name(), u"qvPrev1");

    struct Case {
        const char16_t* name;
        const char* message;
    };
    for (const Case& c : {Case{u"1abc", "Component name \"1abc\" is not a valid identifier"},
                          Case{u"a b", "Component name \"a b\" is not a valid identifier"},
                          Case{u"印刷", "Component name \"印刷\" is not a valid identifier"},
                          Case{u"QVPREV1", "A component named QVPREV1 already exists"}}) {
        // Names are compared without regard to case, so QVPREV1 clashes with qvPrev1. A refused
        // name must leave the old one in place, here the empty one.
        try {
            b->SetName(c.name);
            ADD_FAILURE() << c.message;
        } catch (const EComponentError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(b->Name(), u"");
    }
    // Renaming to itself in another case, several unnamed components, and a free-standing
    // component are all fine.
    a->SetName(u"QVPREV1");
    b->SetName(u"_x2");
    TComponent loose(nullptr);
    loose.SetName(u"QVPREV1");
    EXPECT_EQ(owner.FindComponent(u"qvprev1"), a);

    // Moving a component into an owner that already has its name is refused.
    TComponent other(nullptr);
    auto* clash = new TComponent(&other);
    clash->SetName(u"_X2");
    // The clash is with b, named _x2. The refusal has to come before the component leaves its old
    // owner, which still frees it at the end.
    EXPECT_THROW(owner.InsertComponent(clash), EComponentError);
    EXPECT_EQ(clash->Owner(), &other);
}

TEST(Component, DesigningReachesOwnedComponentsAndNewOnes)
{
    TComponent form(nullptr);
    auto* a = new TComponent(&form);
    form.SetDesigning(true);
    EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
    auto* b = new TComponent(&form);
    EXPECT_TRUE(b->ComponentState().Contains(csDesigning));
    // The false second argument stops the change at the form itself, so a keeps the state it was
    // given earlier.
    form.SetDesigning(false, false);
    EXPECT_FALSE(form.ComponentState().Contains(csDesigning));
    EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
}

TEST(Component, RemoveAndInsertMoveAComponentBetweenOwners)
{
    TComponent first(nullptr);
    TComponent second(nullptr);
    auto* c = new TComponent(&first);
    // No RemoveComponent is needed first: inserting also takes the component out of its previous
    // owner's list.
    second.InsertComponent(c);
    EXPECT_EQ(c->Owner(), &second);
    EXPECT_EQ(first.ComponentCount(), 0);
    second.RemoveComponent(c);
    EXPECT_EQ(c->Owner(), nullptr);
    // After RemoveComponent no owner is left to free it.
    delete c;
    EXPECT_EQ(second.ComponentCount(), 0);
}

TEST(Component, FreeLetsReceiversSeeTheClassOfWhatGoes)
{
    // An engine that drops its link when any settings component goes, recognised by class.
    struct TSettings : TComponent {
        using TComponent::TComponent;
    };
    struct TEngine : TComponent {
        using TComponent::TComponent;
        int settingsRemoved = 0;
        void Notification(TComponent* c, TOperation op) override
        {
            TComponent::Notification(c, op);
            // The cast succeeds only while the object is still a TSettings. From ~TComponent it
            // would give null, and the count would stay too low.
            if (op == opRemove && dynamic_cast<TSettings*>(c))
                ++settingsRemoved;
        }
    };
    TComponent form(nullptr);
    auto* engine = new TEngine(&form);
    auto* sibling = new TSettings(&form);
    auto* external = new TSettings(nullptr);
    external->FreeNotification(engine);
    sibling->Free();
    external->Free();
    // One removal arrives through the common owner, the other through the free notification.
    EXPECT_EQ(engine->settingsRemoved, 2);
}
