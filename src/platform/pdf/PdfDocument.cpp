// SPDX-License-Identifier: MIT
#include "platform/pdf/PdfDocument_p.h"

#include "platform/pdf/Deflate_p.h"
#include "platform/pdf/PdfPaintEngine_p.h"
#include "platform/pdf/PdfSyntax_p.h"

#include <QIODevice>

#include <climits>
#include <unordered_map>

namespace platform::pdf {

struct PdfDocument::Parts {
    Parts(QIODevice& out, QSize pixels, int dpiX, int dpiY)
        : file(out), fonts(file), images(file), pixels(pixels), dpiX(dpiX), dpiY(dpiY),
          widthPoints(pixels.width() * 72.0 / dpiX), heightPoints(pixels.height() * 72.0 / dpiY),
          engine(file, fonts, images, QTransform(72.0 / dpiX, 0, 0, -72.0 / dpiY, 0, heightPoints), pixels)
    {
        pageTree = file.Reserve();
    }

    PdfFile file;
    FontEmbedder fonts;
    ImageEmbedder images;
    QSize pixels;
    int dpiX, dpiY;
    double widthPoints, heightPoints;
    PdfPaintEngine engine;
    int pageTree = 0;
    std::vector<int> pages;
    // Resource dictionaries written so far, by their text: pages that use the same fonts and
    // pictures (a report's pages mostly do) name one object.
    std::unordered_map<std::string, int> resources;
    String title;
    bool finished = false;
};

PdfDocument::PdfDocument(QIODevice& out, QSize pixels, int dpiX, int dpiY, const String& title)
    : parts_(std::make_unique<Parts>(out, pixels, std::max(dpiX, 1), std::max(dpiY, 1)))
{
    parts_->title = title;
    parts_->engine.StartPage();
}

PdfDocument::~PdfDocument() = default;

QPaintEngine* PdfDocument::paintEngine() const
{
    return &parts_->engine;
}

int PdfDocument::metric(PaintDeviceMetric metric) const
{
    const Parts& p = *parts_;
    switch (metric) {
    case PdmWidth:
        return p.pixels.width();
    case PdmHeight:
        return p.pixels.height();
    case PdmWidthMM:
        return int(p.pixels.width() * 25.4 / p.dpiX);
    case PdmHeightMM:
        return int(p.pixels.height() * 25.4 / p.dpiY);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return p.dpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return p.dpiY;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

void PdfDocument::EndPage()
{
    Parts& p = *parts_;
    const std::string content = DeflatePage(p.engine.EndContent());
    const int contentObject = p.file.Reserve();
    p.file.WriteStream(contentObject, "/Filter/FlateDecode", content);
    const PageResources& r = p.engine.Resources();
    std::string page("<</Type/Page/Parent ");
    AppendReference(page, p.pageTree);
    page.append("/MediaBox[0 0 ");
    AppendNumber(page, p.widthPoints);
    page.push_back(' ');
    AppendNumber(page, p.heightPoints);
    std::string resources;
    AppendResourceDictionary(resources, r);
    int& resourceObject = p.resources[resources];
    if (resourceObject == 0) {
        resourceObject = p.file.Reserve();
        p.file.WriteObject(resourceObject, resources);
    }
    page.append("]/Resources ");
    AppendReference(page, resourceObject);
    page.append("/Contents ");
    AppendReference(page, contentObject);
    page.append(">>");
    const int pageObject = p.file.Reserve();
    p.file.WriteObject(pageObject, page);
    p.pages.push_back(pageObject);
}

void PdfDocument::NewPage()
{
    EndPage();
    parts_->engine.StartPage();
}

bool PdfDocument::Finish()
{
    Parts& p = *parts_;
    if (p.finished)
        return !p.file.Failed();
    p.finished = true;
    EndPage();
    p.fonts.WriteAll();
    std::string tree("<</Type/Pages/Count ");
    AppendInteger(tree, std::int64_t(p.pages.size()));
    tree.append("/Kids[");
    for (std::size_t i = 0; i < p.pages.size(); ++i) {
        if (i)
            tree.push_back(' ');
        AppendReference(tree, p.pages[i]);
    }
    tree.append("]>>");
    p.file.WriteObject(p.pageTree, tree);
    const int catalog = p.file.Reserve();
    std::string c("<</Type/Catalog/Pages ");
    AppendReference(c, p.pageTree);
    c.append(">>");
    p.file.WriteObject(catalog, c);
    const int info = p.file.Reserve();
    std::string i("<</Producer(qvprev)/Creator(qvprev)");
    if (!p.title.empty()) {
        i.append("/Title");
        AppendTextString(i, p.title);
    }
    i.append(">>");
    p.file.WriteObject(info, i);
    return p.file.Finish(catalog, info);
}

} // namespace platform::pdf
