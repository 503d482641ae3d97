// SPDX-License-Identifier: MIT
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogSeam, MessageBoxesAreAnsweredByScriptAndRecorded)
{
    TScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(IDNO);
    EXPECT_EQ(Application->MessageBox(u"保存しますか．　　", u"確認", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(Application->MessageBox(u"Canvasへの描画コードが見つかりません．　　",
                                      u"印刷プレビュー制御コンポーネント", MB_OK | MB_ICONWARNING),
              IDOK);

    ASSERT_EQ(dialogs.Shown().size(), 2u);
    const TShownDialog& first = dialogs.Shown()[0];
    EXPECT_EQ(first.Kind, dkMessageBox);
    EXPECT_TRUE(first.Answered);
    EXPECT_EQ(first.MessageBox.Buttons(), MB_YESNO);
    EXPECT_EQ(first.MessageBox.Icon(), MB_ICONQUESTION);
    const TShownDialog& second = dialogs.Shown()[1];
    EXPECT_FALSE(second.Answered);
    EXPECT_EQ(second.MessageBox.Text, u"Canvasへの描画コードが見つかりません．　　");
    EXPECT_EQ(second.MessageBox.Caption, u"印刷プレビュー制御コンポーネント");
    EXPECT_EQ(second.MessageBox.Icon(), MB_ICONWARNING);
    EXPECT_EQ(dialogs.PendingAnswers(), 0u);
}

TEST(DialogSeam, UnansweredBoxGivesItsDefaultButton)
{
    const struct {
        UINT flags;
        Integer result;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
    };
    TScriptedDialogs dialogs;
    for (const auto& c : cases)
        EXPECT_EQ(Application->MessageBox(u"?", u"", c.flags), c.result) << c.flags;
}

TEST(DialogSeam, ScriptsNestAndRestoreTheHandler)
{
    TScriptedDialogs outer;
    {
        TScriptedDialogs inner;
        Application->MessageBox(u"inner", u"");
        EXPECT_EQ(inner.Shown().size(), 1u);
    }
    Application->MessageBox(u"outer", u"");
    ASSERT_EQ(outer.Shown().size(), 1u);
    EXPECT_EQ(outer.Shown()[0].MessageBox.Text, u"outer");
}

TEST(DialogSeam, ErrorsOfEventHandlersBecomeErrorBoxes)
{
    TScriptedDialogs dialogs;
    Application->SetTitle(u"Farrowin");
    try {
        throw EFOpenError(u"Cannot open file \"x.txt\"");
    } catch (...) {
        Application->HandleException(nullptr);
    }
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].MessageBox.Text, u"Cannot open file \"x.txt\"");
    EXPECT_EQ(dialogs.Shown()[0].MessageBox.Caption, u"Farrowin");
    EXPECT_EQ(dialogs.Shown()[0].MessageBox.Icon(), MB_ICONSTOP);

    // An error raised in a queued call (as from Qt's event loop) takes the same way.
    Application->QueueCall([] { throw EInvalidOperation(u"queued failure"); });
    Application->ProcessMessages();
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(dialogs.Shown()[1].MessageBox.Text, u"queued failure");
}

} // namespace
