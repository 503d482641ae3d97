// SPDX-License-Identifier: MIT
#include "platform/ui/UiRuntime_p.h"

#include "platform/QtRuntime_p.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform {
namespace {

// Watches every key press and release of the application for the keyboard state.
class KeyTracker : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            // A key event reaches every widget up the parent chain; count it once.
            if (watched->isWidgetType() && static_cast<QWidget*>(watched) == QApplication::focusWidget())
                TrackKeyEvent(*static_cast<QKeyEvent*>(event));
            else if (!QApplication::focusWidget() && watched->isWindowType())
                TrackKeyEvent(*static_cast<QKeyEvent*>(event));
        }
        return false;
    }
};

} // namespace

QApplication& EnsureUi()
{
    QApplication& app = EnsureQtApplication();
    static KeyTracker* tracker = [&app] {
        auto* t = new KeyTracker;
        t->setParent(&app);
        app.installEventFilter(t);
        return t;
    }();
    (void)tracker;
    return app;
}

bool HasVisibleDesktop()
{
    EnsureQtApplication();
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

} // namespace platform
