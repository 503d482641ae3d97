// SPDX-License-Identifier: MIT
#include "platform/graphics/Metafile.h"

#include "platform/gdi/DeviceContext_p.h"
#include "platform/gdi/MetafileFormat_p.h"
#include "platform/gdi/PageImage_p.h"
#include "platform/gdi/SharedImages_p.h"
#include "platform/gdi/WindowsMetafile_p.h"
#include "platform/graphics/GraphicStreams_p.h"
#include "platform/graphics/GraphicsQt_p.h"
#include "platform/pdf/PdfDocument_p.h"
#include "platform/rtl/TypInfo.h"

#include <QBuffer>

#include <algorithm>
#include <span>

QVPREV_REGISTER_CLASS(TMetafile)
void TMetafile::DeclarePublished(TClassBuilder<TMetafile>&) {}

TMetafile::TMetafile() : FHandle(new HENHMETAFILE__)
{
    const platform::DeviceCaps screen = platform::ScreenCaps();
    FHandle->content.dpiX = screen.dpiX;
    FHandle->content.dpiY = screen.dpiY;
}

TMetafile::~TMetafile()
{
    for (TMetafileCanvas* canvas : FCanvases)
        canvas->FMetafile = nullptr;
    DeleteEnhMetaFile(FHandle);
}

bool TMetafile::Empty() const
{
    return FHandle->content.Empty();
}

Integer TMetafile::Width() const
{
    return FHandle->content.Width();
}

Integer TMetafile::Height() const
{
    return FHandle->content.Height();
}

void TMetafile::SetWidth(Integer value)
{
    SetMMWidth(Integer(std::lround(double(value) * 2540.0 / FHandle->content.dpiX)));
}

void TMetafile::SetHeight(Integer value)
{
    SetMMHeight(Integer(std::lround(double(value) * 2540.0 / FHandle->content.dpiY)));
}

Integer TMetafile::MMWidth() const
{
    return FHandle->content.mmWidth;
}

Integer TMetafile::MMHeight() const
{
    return FHandle->content.mmHeight;
}

void TMetafile::SetMMWidth(Integer value)
{
    if (value == FHandle->content.mmWidth || value < 0)
        return;
    FHandle->content.mmWidth = value;
    Changed();
}

void TMetafile::SetMMHeight(Integer value)
{
    if (value == FHandle->content.mmHeight || value < 0)
        return;
    FHandle->content.mmHeight = value;
    Changed();
}

void TMetafile::Clear()
{
    FHandle->content.records.reset();
    FHandle->content.mmWidth = 0;
    FHandle->content.mmHeight = 0;
    Changed();
}

void TMetafile::SetHandle(HENHMETAFILE image)
{
    if (!image || image == FHandle)
        return;
    DeleteEnhMetaFile(FHandle);
    FHandle = image;
    Changed();
}

namespace {

// The page image of a metafile's bytes, its records shared with every metafile loaded from the
// same bytes while one of them is alive: a report that loads its letterhead for every page
// holds it once.
platform::PageContent ReadShared(const QByteArray& bytes)
{
    static platform::SharedByDigest<platform::PageContent> contents;
    const platform::ContentDigest digest =
        platform::DigestOf(std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size()))));
    const std::shared_ptr<const platform::PageContent> shared = contents.Share(digest, [&] {
        return std::make_shared<const platform::PageContent>(platform::IsWindowsMetafile(bytes)
                                                                 ? platform::ReadWindowsMetafile(bytes)
                                                                 : platform::ReadEnhancedMetafile(bytes));
    });
    // The copy's records keep the shared content alive, so the table finds it while they live.
    platform::PageContent content = *shared;
    content.records = std::shared_ptr<const platform::RecordBuffer>(shared, shared->records.get());
    return content;
}

} // namespace

void TMetafile::LoadFromStream(TStream& Stream)
{
    FHandle->content = ReadShared(platform::ReadRest(Stream));
    Changed();
}

void TMetafile::SaveToStream(TStream& Stream)
{
    platform::WriteAll(Stream, platform::WriteEnhancedMetafile(FHandle->content));
}

void TMetafile::Assign(const TPersistent* Source)
{
    if (const auto* metafile = dynamic_cast<const TMetafile*>(Source)) {
        if (metafile != this) {
            FHandle->content = metafile->FHandle->content;
            Changed();
        }
        return;
    }
    TGraphic::Assign(Source);
}

void TMetafile::Draw(TCanvas& canvas, const TRect& rect)
{
    if (HDC dc = canvas.Handle())
        PlayEnhMetaFile(dc, FHandle, &rect);
}

// ---- TMetafileCanvas ---------------------------------------------------------------------

QVPREV_REGISTER_CLASS(TMetafileCanvas)
void TMetafileCanvas::DeclarePublished(TClassBuilder<TMetafileCanvas>&) {}

TMetafileCanvas::TMetafileCanvas(TMetafile& metafile, HDC referenceDevice) : FMetafile(&metafile)
{
    const platform::PageContent& content = metafile.FHandle->content;
    RECT frame{0, 0, content.mmWidth, content.mmHeight};
    SetHandle(CreateEnhMetaFileW(referenceDevice, nullptr,
                                 frame.Right > 0 && frame.Bottom > 0 ? &frame : nullptr, nullptr));
    metafile.FCanvases.push_back(this);
}

TMetafileCanvas::~TMetafileCanvas()
{
    HDC dc = Handle();
    SetHandle(nullptr);
    if (!FMetafile) {
        DeleteDC(dc); // the metafile went first: the recording is discarded
        return;
    }
    auto& list = FMetafile->FCanvases;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    HENHMETAFILE image = CloseEnhMetaFile(dc);
    FMetafile->FHandle->content = image->content;
    DeleteEnhMetaFile(image);
    FMetafile->Changed();
}

// ---- Rendering for Qt --------------------------------------------------------------------

namespace platform {

void PlayMetafile(QPainter& painter, const TMetafile& metafile, const QRectF& target)
{
    if (metafile.Empty())
        return;
    DeviceCaps caps = ScreenCaps();
    if (painter.device()) {
        caps.width = painter.device()->width();
        caps.height = painter.device()->height();
    }
    HDC dc = CreatePainterDC(painter, caps);
    const RECT rect{RoundToPixel(target.left()), RoundToPixel(target.top()), RoundToPixel(target.right()),
                    RoundToPixel(target.bottom())};
    PlayPage(*dc, metafile.Handle()->content, rect);
    DeleteDC(dc);
}

QImage RenderMetafile(const TMetafile& metafile, QSize size, QColor background)
{
    if (size.isEmpty())
        size = QSize(metafile.Width(), metafile.Height());
    if (size.isEmpty() || std::int64_t(size.width()) * size.height() > (std::int64_t(1) << 28))
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    PlayMetafile(painter, metafile, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QByteArray RenderMetafileToPdf(const TMetafile& metafile, int dpi)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const double mmWidth = std::max(metafile.MMWidth(), 1) / 100.0;
    const double mmHeight = std::max(metafile.MMHeight(), 1) / 100.0;
    const QSize pixels(int(std::lround(mmWidth * dpi / 25.4)), int(std::lround(mmHeight * dpi / 25.4)));
    pdf::PdfDocument document(buffer, pixels, dpi, dpi, String());
    {
        QPainter painter(&document);
        PlayMetafile(painter, metafile, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    if (!document.Finish())
        return {};
    return bytes;
}

std::vector<RecordInfo> DescribeRecords(const TMetafile& metafile)
{
    const PageContent& content = metafile.Handle()->content;
    return content.records ? DescribeRecords(*content.records) : std::vector<RecordInfo>{};
}

} // namespace platform
