#include "support/PdfTools.h"

#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace qvtest {

namespace {

std::string shellQuoted(const std::string& text)
{
    std::string q = "'";
    for (char c : text)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        std::size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            output.append(buffer.data(), n);
        pclose(pipe);
    }
    return output;
}

} // namespace

std::string PdfInfo(const std::string& path) { return run("pdfinfo " + shellQuoted(path) + " 2>&1"); }

int PdfPages(const std::string& path)
{
    std::string info = PdfInfo(path);
    std::size_t at = info.find("\nPages:");
    if (at == std::string::npos)
        at = info.rfind("Pages:", 0) == 0 ? 0 : std::string::npos;
    else
        ++at;
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

QSizeF PdfPageSize(const std::string& path)
{
    std::string info = PdfInfo(path);
    std::size_t at = info.find("Page size:");
    double width = 0;
    double height = 0;
    if (at == std::string::npos || std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height) != 2)
        return {};
    return QSizeF(width, height);
}

std::string PdfText(const std::string& path) { return run("pdftotext " + shellQuoted(path) + " - 2>/dev/null"); }

QImage RenderPdfPage(const std::string& path, int page, int dpi)
{
    QTemporaryDir dir;
    std::string stem = dir.filePath(QStringLiteral("page")).toStdString();
    std::string n = std::to_string(page);
    run("pdftoppm -gray -png -singlefile -r " + std::to_string(dpi) + " -f " + n + " -l " + n + " " + shellQuoted(path) + " "
        + shellQuoted(stem) + " 2>&1");
    return QImage(QString::fromStdString(stem + ".png"));
}

} // namespace qvtest
