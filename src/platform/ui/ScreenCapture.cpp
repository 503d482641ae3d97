// SPDX-License-Identifier: MIT
#include "platform/ui/ScreenCapture_p.h"

#include "platform/ui/ControlWidget_p.h"
#include "platform/ui/Forms_p.h"
#include "platform/ui/UiRuntime_p.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace platform {
namespace {

QWidget* ActiveWindow()
{
    if (QWidget* w = QApplication::activeWindow())
        return w;
    for (TCustomForm* form : FormsTopFirst())
        if (!form->Parent() && form->Showing())
            return ControlAccess::Widget(*form);
    return nullptr;
}

} // namespace

void CaptureScreenToClipboard(bool activeWindowOnly)
{
    EnsureUi();
    QImage picture;
    if (QWidget* window = activeWindowOnly ? ActiveWindow() : nullptr) {
        picture = window->grab().toImage();
    } else {
        QScreen* screen = QGuiApplication::primaryScreen();
        picture = screen->grabWindow(0).toImage();
        if (picture.isNull() && QGuiApplication::platformName() == QStringLiteral("offscreen")) {
            // A screen without pixels of its own to read (Qt's offscreen platform): the
            // application's shown windows, each where it stands.
            picture = QImage(screen->geometry().size(), QImage::Format_RGB32);
            picture.fill(Qt::black);
            QPainter painter(&picture);
            const auto forms = FormsTopFirst();
            for (auto it = forms.rbegin(); it != forms.rend(); ++it)
                if (!(*it)->Parent() && (*it)->Showing()) {
                    QWidget* w = ControlAccess::Widget(**it);
                    painter.drawPixmap(w->geometry().topLeft(), w->grab());
                }
        } else if (picture.isNull()) {
            // The compositor lets no program read its screen (Wayland): the application's
            // own active window, as the toolkit draws it.
            if (QWidget* window = ActiveWindow())
                picture = window->grab().toImage();
        }
    }
    QGuiApplication::clipboard()->setImage(picture);
}

} // namespace platform
