// SPDX-License-Identifier: MIT
#include "support/PdfTools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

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

std::string PdfInfo(const std::string& path)
{
    return run("pdfinfo " + shellQuoted(path) + " 2>&1");
}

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
    if (at == std::string::npos ||
        std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height) != 2)
        return {};
    return QSizeF(width, height);
}

std::string PdfText(const std::string& path)
{
    return run("pdftotext " + shellQuoted(path) + " - 2>/dev/null");
}

std::string PdfFonts(const std::string& path)
{
    return run("pdffonts " + shellQuoted(path) + " 2>&1");
}

int PdfImageCount(const std::string& path)
{
    // Two heading lines, then one line a picture.
    const std::string list = run("pdfimages -list " + shellQuoted(path) + " 2>/dev/null");
    if (list.rfind("page", 0) != 0)
        return -1;
    int lines = 0;
    for (char c : list)
        lines += c == '\n';
    return lines - 2;
}

std::vector<PdfWord> PdfWords(const std::string& path, int page)
{
    const std::string n = std::to_string(page);
    const std::string html =
        run("pdftotext -bbox -f " + n + " -l " + n + " " + shellQuoted(path) + " - 2>/dev/null");
    std::vector<PdfWord> words;
    std::size_t at = 0;
    while ((at = html.find("<word ", at)) != std::string::npos) {
        PdfWord word;
        const std::size_t open = html.find('>', at);
        const std::size_t close = html.find("</word>", open);
        if (open == std::string::npos || close == std::string::npos)
            break;
        if (std::sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"",
                        &word.xMin, &word.yMin, &word.xMax, &word.yMax) == 4) {
            word.text = html.substr(open + 1, close - open - 1);
            words.push_back(word);
        }
        at = close;
    }
    return words;
}

QImage RenderPdfPage(const std::string& path, int page, int dpi, const QRect& area, bool colour)
{
    QTemporaryDir dir;
    std::string stem = dir.filePath(QStringLiteral("page")).toStdString();
    std::string n = std::to_string(page);
    std::string crop;
    if (!area.isEmpty())
        crop = " -x " + std::to_string(area.x()) + " -y " + std::to_string(area.y()) + " -W " +
               std::to_string(area.width()) + " -H " + std::to_string(area.height());
    run(std::string(colour ? "pdftoppm" : "pdftoppm -gray") + " -png -singlefile -r " + std::to_string(dpi) +
        crop + " -f " + n + " -l " + n + " " + shellQuoted(path) + " " + shellQuoted(stem) + " 2>&1");
    return QImage(QString::fromStdString(stem + ".png"));
}

std::string PdfImageList(const std::string& path)
{
    return run("pdfimages -list " + shellQuoted(path) + " 2>&1");
}

std::string PdfCheck(const std::string& path)
{
    return run("qpdf --check " + shellQuoted(path) + " 2>&1");
}

void ExpectSoundPdf(const std::string& path)
{
    const std::string check = PdfCheck(path);
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << path << "\n"
                                                                                          << check;
    EXPECT_EQ(check.find("WARNING"), std::string::npos) << path << "\n" << check;
    EXPECT_EQ(check.find("error"), check.find("errors found")) << path << "\n" << check;
    // Every font row: embedded, a subset, with a Unicode map.
    std::istringstream fonts(PdfFonts(path));
    std::string line;
    int row = 0;
    while (std::getline(fonts, line)) {
        if (++row <= 2 || line.empty())
            continue;
        EXPECT_NE(line.find(" yes yes yes "), std::string::npos) << line;
        EXPECT_EQ(line.find('+'), 6u) << line; // a subset's six-letter tag
    }
}

std::vector<std::string> ExtractPdfImages(const std::string& path, const std::string& folder,
                                          const std::string& options)
{
    run("pdfimages " + options + " " + shellQuoted(path) + " " + shellQuoted(folder + "/img") + " 2>&1");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("img-", 0) == 0)
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace qvtest
