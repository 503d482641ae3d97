// SPDX-License-Identifier: MIT
// The clipboard.
//
// A picture put on it is offered in the forms other programs of the desktop paste: a bitmap
// or an icon as an image (PNG and the other raster types Qt offers); a page image (metafile)
// as an image at the screen's resolution of its physical size, as a one-page PDF of its
// physical size, and as the enhanced-metafile data itself ("image/emf"). Taken back into a
// bitmap it is the image; into a metafile, the metafile.
#pragma once

#include "platform/rtl/Object.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

constexpr Word CF_TEXT = 1;
constexpr Word CF_BITMAP = 2;
constexpr Word CF_DIB = 8;
constexpr Word CF_UNICODETEXT = 13;
constexpr Word CF_ENHMETAFILE = 14;

class TClipboard : public TPersistent {
    QVPREV_CLASS(TClipboard, TPersistent);

public:
    void Clear();
    // CF_BITMAP / CF_DIB: an image; CF_ENHMETAFILE: a page image; CF_TEXT / CF_UNICODETEXT:
    // text.
    bool HasFormat(Word Format) const;
    String AsText() const;
    void SetAsText(const String& Value);

    // Puts a picture (TPicture) or a graphic (TBitmap, TMetafile, TIcon) on the clipboard,
    // replacing what was there. Nothing else can be put there: EConvertError.
    void Assign(const TPersistent* Source) override;

protected:
    // Into a TBitmap or a TPicture (as a bitmap), or into a TMetafile when the clipboard holds
    // a page image; EInvalidGraphic when it holds no such picture.
    void AssignTo(TPersistent* Dest) const override;
};

TClipboard* Clipboard();

#pragma GCC visibility pop
