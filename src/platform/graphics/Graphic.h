// SPDX-License-Identifier: MIT
// TGraphic: a picture that a canvas can draw (bitmap, metafile, and the picture kinds built on
// them), loaded from and saved to streams and files.
#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/rtl/Event.h"
#include "platform/rtl/Object.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TStream;

class TGraphic : public TPersistent {
    QVPREV_CLASS(TGraphic, TPersistent);

public:
    virtual bool Empty() const = 0;
    // The natural size, in pixels (of the reference device for a metafile).
    virtual Integer Width() const = 0;
    virtual Integer Height() const = 0;
    virtual void SetWidth(Integer value) = 0;
    virtual void SetHeight(Integer value) = 0;

    // Reading raises EInvalidGraphic for data that is not a picture of this kind; the graphic
    // is unchanged then.
    virtual void LoadFromStream(TStream& Stream) = 0;
    virtual void SaveToStream(TStream& Stream) = 0;
    void LoadFromFile(const String& FileName);
    // Replaces the file atomically.
    void SaveToFile(const String& FileName);

    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    TNotifyEvent OnChange;

protected:
    friend class TCanvas;
    // Draws the graphic stretched into Rect (logical units of Canvas).
    virtual void Draw(TCanvas& Canvas, const TRect& Rect) = 0;
    void Changed();

private:
    bool FModified = false;
};

#pragma GCC visibility pop
