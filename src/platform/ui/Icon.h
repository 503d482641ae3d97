// SPDX-License-Identifier: MIT
// TIcon: a window icon or a small picture with transparency, read from and written to the
// icon file format.
#pragma once

#include "platform/graphics/Graphic.h"

#include <memory>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

namespace platform {
struct [[gnu::visibility("hidden")]] IconData;
}

class TIcon : public TGraphic {
    QVPREV_CLASS(TIcon, TGraphic);

public:
    TIcon();
    ~TIcon() override;

    bool Empty() const override;
    Integer Width() const override;
    Integer Height() const override;
    // An icon keeps the size of its picture: EInvalidGraphic.
    void SetWidth(Integer value) override;
    void SetHeight(Integer value) override;

    // Icon-file data (the largest picture of the file is kept); EInvalidGraphic for data that
    // is not an icon.
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;

    void Assign(const TPersistent* Source) override;

protected:
    void Draw(TCanvas& Canvas, const TRect& Rect) override;

private:
    friend struct platform::IconData;
    std::shared_ptr<const void> FImage; // a QImage, shared between copies
};

#pragma GCC visibility pop
