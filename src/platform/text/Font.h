// SPDX-License-Identifier: MIT
// TFont: the font of a canvas, as a description (name, height, style, character set, pitch,
// orientation, colour) and the GDI font made from it on demand.
//
// Height and Size: Height is in the logical units of the canvas (negative: character height,
// positive: cell height); Size is the same in points at PixelsPerInch:
// Height = -Size * PixelsPerInch / 72 and Size = -Height * 72 / PixelsPerInch, both rounded
// to the nearest integer (halves away from zero).
//
// A font given by handle (SetHandle) keeps all of its description, an explicit width
// included, until a property changes; the font is then made afresh from the properties.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GraphicsObjects.h"
#include "platform/rtl/Set.h"
#include "platform/text/FontRecords.h"

#include <optional>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

using TFontName = String;
using TFontCharset = Byte;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

enum TFontPitch { fpDefault, fpVariable, fpFixed };

// OnChange is raised after every change.
class TFont : public TGraphicsObject {
    QVPREV_CLASS(TFont, TGraphicsObject);

public:
    TFont();
    ~TFont() override;

    TFontName Name() const { return FName; }
    void SetName(const TFontName& value);
    Integer Height() const { return FHeight; }
    void SetHeight(Integer value);
    Integer Size() const;
    void SetSize(Integer value);
    // The resolution Size converts with; the screen's at first.
    Integer PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(Integer value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles value);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch value);
    // The angle of the baseline in tenths of a degree, counter-clockwise.
    Integer Orientation() const { return FOrientation; }
    void SetOrientation(Integer value);

    // The GDI font (owned by this object, valid until the next change).
    HFONT Handle() const;
    // Adopts a font: the properties are read from its description, and this object owns
    // and deletes it from now on. A null or unknown handle changes nothing.
    void SetHandle(HFONT value);

    // The description the handle is made from.
    LOGFONTW LogFont() const;

    // From another TFont: every property and the colour; a font adopted by handle comes
    // along as a copy. When the two resolutions differ the point size is kept, so the
    // height is converted to this font's resolution.
    void Assign(const TPersistent* Source) override;

private:
    void Modified(bool keepAdopted = false);
    void Release();

    TFontName FName;
    Integer FHeight = -12;
    Integer FPixelsPerInch = 96;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
    TFontCharset FCharset = SHIFTJIS_CHARSET;
    TFontPitch FPitch = fpDefault;
    Integer FOrientation = 0;
    std::optional<LOGFONTW> FAdopted; // the description of an adopted handle
    mutable HFONT FHandle = nullptr;  // made when Handle() is first asked for
};

#pragma GCC visibility pop
