// SPDX-License-Identifier: MIT
// A first pass over a Windows metafile's records: the enhanced metafile some files carry in
// their comments (the picture the records were converted from), and the bounds of the
// drawing, for a file that states no window.
#pragma once

#include "platform/gdi/WindowsMetafile_p.h"

#include <QByteArray>

#include <optional>

namespace platform {

class WmfSurvey {
public:
    void Visit(WORD function, const WmfParams& params);
    // The enhanced metafile the comments carry, when they carry all of it.
    std::optional<QByteArray> EmbeddedEmf() const;
    // The logical bounds of what the records draw (text by its font's height), when they draw.
    std::optional<RECT> Bounds() const;

private:
    void Extend(int x, int y);
    void Comment(std::span<const std::byte> data);

    QByteArray emf_;
    std::size_t emfSize_ = 0;
    bool emfBroken_ = false;
    bool drew_ = false;
    RECT bounds_{};
    int textHeight_ = 0; // the largest font's, logical units
};

} // namespace platform
