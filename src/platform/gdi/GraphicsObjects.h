// SPDX-License-Identifier: MIT
// Pens and brushes of a canvas: what the next drawing call paints with. Each owns a GDI
// handle made on demand and remade after a change.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/rtl/Event.h"
#include "platform/rtl/Object.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

enum TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

// A drawing attribute that tells its owner when it changes.
class TGraphicsObject : public TPersistent {
    QVPREV_CLASS(TGraphicsObject, TPersistent);

public:
    TNotifyEvent OnChange;

protected:
    void Changed();
};

class TPen : public TGraphicsObject {
    QVPREV_CLASS(TPen, TGraphicsObject);

public:
    TPen() = default;
    ~TPen() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle value);
    // Logical units of the canvas; 0 = one device pixel. Negative values are ignored.
    Integer Width() const { return FWidth; }
    void SetWidth(Integer value);

    // The pen as a GDI object; owned by this pen, valid until the next change.
    HPEN Handle() const;

    void Assign(const TPersistent* Source) override;

private:
    void Release();
    TColor FColor = clBlack;
    TPenStyle FStyle = psSolid;
    Integer FWidth = 1;
    mutable HPEN FHandle = nullptr; // made when Handle() is first asked for
};

class TBrush : public TGraphicsObject {
    QVPREV_CLASS(TBrush, TGraphicsObject);

public:
    TBrush() = default;
    ~TBrush() override;

    TColor Color() const { return FColor; }
    // Giving a clear brush a colour makes it solid.
    void SetColor(TColor value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle value);

    HBRUSH Handle() const;

    void Assign(const TPersistent* Source) override;

private:
    void Release();
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    mutable HBRUSH FHandle = nullptr; // made when Handle() is first asked for
};

#pragma GCC visibility pop
