// SPDX-License-Identifier: MIT
// TMetafile: a page image (a recorded list of drawing calls) with its physical size and its
// reference device; TMetafileCanvas records into one.
//
// Copying a metafile (Assign) shares its records: it costs the same for any number of calls.
#pragma once

#include "platform/graphics/Graphic.h"

#include <vector>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TMetafileCanvas;

class TMetafile : public TGraphic {
    QVPREV_CLASS(TMetafile, TGraphic);

public:
    TMetafile();
    ~TMetafile() override;

    bool Empty() const override;
    // The size in pixels of the reference device (the screen until a recording names one).
    Integer Width() const override;
    Integer Height() const override;
    void SetWidth(Integer value) override;
    void SetHeight(Integer value) override;
    // The physical size, in hundredths of a millimetre.
    Integer MMWidth() const;
    Integer MMHeight() const;
    void SetMMWidth(Integer value);
    void SetMMHeight(Integer value);
    bool Enhanced() const { return true; }

    // Empties the image: no records, size 0.
    void Clear();

    // The image's handle, owned by the metafile; it shows the metafile's current content.
    HENHMETAFILE Handle() const { return FHandle; }
    // Takes the image over (the metafile then owns and later deletes the handle).
    void SetHandle(HENHMETAFILE image);

    // Enhanced-metafile data, or Windows-metafile data (placeable or not) read into the
    // same records; saving writes an enhanced metafile.
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;

    void Assign(const TPersistent* Source) override;

protected:
    void Draw(TCanvas& Canvas, const TRect& Rect) override;

private:
    friend class TMetafileCanvas;
    HENHMETAFILE FHandle;
    std::vector<TMetafileCanvas*> FCanvases;
};

// Records every call on its canvas into the metafile. Destroying the canvas finishes the
// recording and replaces the metafile's content; when the metafile has gone first, the
// recording is discarded. The image's frame is the metafile's MMWidth x MMHeight (or the
// reference device's size when they are 0); the reference device gives the caps the calls
// see (the screen when it is null).
class TMetafileCanvas : public TCanvas {
    QVPREV_CLASS(TMetafileCanvas, TCanvas);

public:
    TMetafileCanvas(TMetafile& Metafile, HDC ReferenceDevice);
    ~TMetafileCanvas() override;

private:
    friend class TMetafile;
    TMetafile* FMetafile;
};

#pragma GCC visibility pop
