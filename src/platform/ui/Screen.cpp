// SPDX-License-Identifier: MIT
#include "platform/ui/Screen.h"

#include "platform/rtl/TypInfo.h"
#include "platform/ui/Forms_p.h"
#include "platform/ui/UiRuntime_p.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>

#include <cmath>

QVPREV_REGISTER_CLASS(TScreen)

void TScreen::DeclarePublished(TClassBuilder<TScreen>&) {}

TScreen* TScreenRef::Get()
{
    static TScreen* screen = new TScreen(nullptr);
    return screen;
}

namespace {

QScreen& Primary()
{
    platform::EnsureUi();
    return *QGuiApplication::primaryScreen();
}

TRect ToRect(const QRect& r)
{
    return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

} // namespace

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

Integer TScreen::Width() const
{
    return Primary().geometry().width();
}

Integer TScreen::Height() const
{
    return Primary().geometry().height();
}

TRect TScreen::WorkAreaRect() const
{
    return ToRect(Primary().availableGeometry());
}

TRect TScreen::DesktopRect() const
{
    return ToRect(Primary().virtualGeometry());
}

Integer TScreen::PixelsPerInch() const
{
    return Integer(std::lround(Primary().logicalDotsPerInchY()));
}

void TScreen::SetCursor(TCursor Value)
{
    platform::EnsureUi();
    if (Value == FCursor)
        return;
    const bool had = FCursor != crDefault;
    FCursor = Value;
    if (Value == crDefault) {
        if (had)
            QApplication::restoreOverrideCursor();
    } else if (had) {
        QApplication::changeOverrideCursor(platform::QCursorOf(Value));
    } else {
        QApplication::setOverrideCursor(platform::QCursorOf(Value));
    }
}

Integer TScreen::FormCount() const
{
    return Integer(platform::AllForms().size());
}

TCustomForm* TScreen::Forms(Integer Index) const
{
    const auto forms = platform::AllForms();
    if (Index < 0 || Index >= Integer(forms.size()))
        throw EListError(u"List index out of bounds (" + FromAscii(std::to_string(Index)) + u")");
    return forms[std::size_t(Index)];
}

TCustomForm* TScreen::ActiveForm() const
{
    return platform::ActiveForm();
}

namespace platform {

QCursor QCursorOf(TCursor cursor)
{
    switch (cursor) {
    case crNone:
        return QCursor(Qt::BlankCursor);
    case crCross:
        return QCursor(Qt::CrossCursor);
    case crIBeam:
        return QCursor(Qt::IBeamCursor);
    case crSizeNESW:
        return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS:
        return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE:
        return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE:
        return QCursor(Qt::SizeHorCursor);
    case crUpArrow:
        return QCursor(Qt::UpArrowCursor);
    case crHourGlass:
    case crSQLWait:
        return QCursor(Qt::WaitCursor);
    case crDrag:
    case crMultiDrag:
        return QCursor(Qt::DragMoveCursor);
    case crNoDrop:
    case crNo:
        return QCursor(Qt::ForbiddenCursor);
    case crHSplit:
        return QCursor(Qt::SplitHCursor);
    case crVSplit:
        return QCursor(Qt::SplitVCursor);
    case crAppStart:
        return QCursor(Qt::BusyCursor);
    case crHelp:
        return QCursor(Qt::WhatsThisCursor);
    case crHandPoint:
        return QCursor(Qt::PointingHandCursor);
    case crSizeAll:
        return QCursor(Qt::SizeAllCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

} // namespace platform
