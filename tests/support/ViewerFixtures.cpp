// SPDX-License-Identifier: MIT
#include "support/ViewerFixtures.h"

#include "platform/gdi/WindowsMetafile_p.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsQt_p.h"

#include "support/WmfBytes.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStringList>

#include <cstdlib>
#include <stdexcept>

namespace qvtest {

namespace {

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

void WriteEmfFixture(const std::filesystem::path& file)
{
    TMetafile page;
    page.SetMMWidth(21000);
    page.SetMMHeight(29700);
    {
        // Screen pixels (96 dpi): the page is about 794 x 1123 of them.
        TMetafileCanvas canvas(page, nullptr);
        canvas.Pen().SetWidth(4);
        canvas.Brush().SetStyle(bsClear);
        canvas.Rectangle(40, 40, 754, 1083);
        canvas.Pen().SetWidth(1);
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(clRed);
        canvas.Ellipse(100, 150, 400, 450);
        canvas.Brush().SetColor(clBlue);
        canvas.FillRect(TRect{450, 600, 700, 1000});
        canvas.Brush().SetStyle(bsClear);
        canvas.Font().SetName(u"IPAGothic");
        canvas.Font().SetHeight(-40);
        canvas.TextOut(100, 500, u"qvprev-view 変換");
    }
    page.SaveToFile(file.u16string());
}

void WriteWmfFixture(const std::filesystem::path& file)
{
    namespace wmf = platform::wmf;
    WmfBuilder b;
    b.Placeable(0, 0, 2000, 1000, 1000);
    b.Add(wmf::SETWINDOWORG, {0, 0});
    b.Add(wmf::SETWINDOWEXT, {1000, 2000});
    b.Add(wmf::CREATEPENINDIRECT, Concat({5, 0, 0}, WmfBuilder::Color(0))); // slot 0: null pen
    b.Add(wmf::CREATEBRUSHINDIRECT, Concat({0}, Concat(WmfBuilder::Color(0x0000FF), {0}))); // slot 1: red
    b.Add(wmf::SELECTOBJECT, {0});
    b.Add(wmf::SELECTOBJECT, {1});
    b.Add(wmf::RECTANGLE, {1000, 1000, 0, 0}); // bottom, right, top, left
    b.Add(wmf::DELETEOBJECT, {1});
    b.Add(wmf::CREATEBRUSHINDIRECT, Concat({0}, Concat(WmfBuilder::Color(0xFF0000), {0}))); // slot 1: blue
    b.Add(wmf::SELECTOBJECT, {1});
    b.Add(wmf::POLYGON, {3, 1100, 900, 1500, 100, 1900, 900});
    QFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly) || out.write(b.Bytes()) < 0)
        throw std::runtime_error("cannot write " + file.string());
}

QImage RenderFixture(const std::filesystem::path& file, QSize size, const QRectF& target)
{
    TMetafile picture;
    picture.LoadFromFile(file.u16string());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::PlayMetafile(painter, picture, target);
    return image;
}

namespace {

// Grey values as poppler's greyscale output has them (ITU-R 601 weights), for any image.
std::vector<int> Greys(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<int> greys;
    greys.reserve(std::size_t(rgb.width()) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            greys.push_back((299 * qRed(p) + 587 * qGreen(p) + 114 * qBlue(p) + 500) / 1000);
        }
    return greys;
}

} // namespace

double DifferingShare(const QImage& a, const QImage& b, int tolerance)
{
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    if (w <= 0 || h <= 0)
        return 1;
    const std::vector<int> ga = Greys(a), gb = Greys(b);
    // A pixel differs when no pixel of b next to it (edges land half a pixel apart between
    // a raster and a vector path) comes within the tolerance.
    long differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int grey = ga[std::size_t(y * a.width() + x)];
            bool near = false;
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1) && !near; ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1) && !near; ++nx)
                    near = std::abs(grey - gb[std::size_t(ny * b.width() + nx)]) <= tolerance;
            differing += !near;
        }
    return double(differing) / (double(w) * h);
}

double InkShare(const QImage& image)
{
    long ink = 0;
    for (int grey : Greys(image))
        ink += grey < 200;
    return image.isNull() ? 0 : double(ink) / (double(image.width()) * image.height());
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env)
{
    QStringList list;
    for (const std::string& arg : args)
        list << QString::fromStdString(arg);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const std::string& variable : env) {
        const std::size_t equals = variable.find('=');
        environment.insert(QString::fromStdString(variable.substr(0, equals)),
                           QString::fromStdString(variable.substr(equals + 1)));
    }
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(program), list);
    ProgramRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.err = "did not finish";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

} // namespace qvtest
