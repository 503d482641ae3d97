// SPDX-License-Identifier: MIT
#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiServices.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(UiServices, ScreenMetricsAndTheWorkArea)
{
    Application->Initialize();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.width());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.height());
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_EQ(Screen->Width(), screen.width());

    TRect work{-1, -1, -1, -1};
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, Screen->WorkAreaRect());
    EXPECT_GT(work.Width(), 0);
    TRect untouched{1, 2, 3, 4};
    EXPECT_FALSE(SystemParametersInfoW(0x0999, 0, &untouched, 0));
    EXPECT_EQ(untouched, (TRect{1, 2, 3, 4}));
    EXPECT_FALSE(ThemeServices().ThemesEnabled()) << "off unless set";
}

TEST(UiServices, LockWindowUpdateFreezesOneWindowAtATime)
{
    std::unique_ptr<TForm> a(TCustomForm::Create<TForm>(nullptr));
    std::unique_ptr<TForm> b(TCustomForm::Create<TForm>(nullptr));
    QWidget* wa = platform::ControlAccess::Widget(*a);
    EXPECT_TRUE(LockWindowUpdate(a->Handle()));
    EXPECT_FALSE(wa->updatesEnabled());
    EXPECT_FALSE(LockWindowUpdate(b->Handle())) << "one window at a time";
    EXPECT_TRUE(LockWindowUpdate(nullptr));
    EXPECT_TRUE(wa->updatesEnabled());
    EXPECT_TRUE(LockWindowUpdate(b->Handle()));
    EXPECT_TRUE(LockWindowUpdate(nullptr));

    const HWND stale = a->Handle();
    a.reset();
    EXPECT_FALSE(LockWindowUpdate(stale));
    EXPECT_FALSE(LockWindowUpdate(Application->Handle())) << "the application has no window to freeze";
}

TEST(UiServices, TheScreenCursorOverridesEveryWindow)
{
    Application->Initialize();
    ASSERT_EQ(Screen->Cursor(), crDefault);
    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen->SetCursor(crHandPoint);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
