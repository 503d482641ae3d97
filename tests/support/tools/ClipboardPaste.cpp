// SPDX-License-Identifier: MIT
// Pastes from the clipboard as another program on the desktop would: prints the formats on
// offer, one a line, and writes the picture offered as image/png to the file named. Under
// Wayland a program sees the clipboard only while it has the keyboard focus, so there it
// shows a small window first and waits until the compositor gives it the focus.
//
//   x_clipboard_paste OUT.png      exit 0 when a PNG picture was there and written
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: x_clipboard_paste OUT.png\n");
        return 2;
    }
    QWidget window;
    if (QGuiApplication::platformName() == QStringLiteral("wayland")) {
        window.resize(40, 40);
        window.show();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000 &&
               !(window.isActiveWindow() && QGuiApplication::clipboard()->mimeData() &&
                 !QGuiApplication::clipboard()->mimeData()->formats().isEmpty()))
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return 1;
    for (const QString& format : data->formats())
        std::printf("%s\n", format.toUtf8().constData());
    const QByteArray png = data->data(QStringLiteral("image/png"));
    if (png.isEmpty())
        return 1;
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(png) != png.size())
        return 1;
    return 0;
}
