// SPDX-License-Identifier: MIT
// The files given on the command line as the pages of a static document: page n of the
// engine plays file n, fitted into the paper with its proportions kept and centred.
#pragma once

#include "platform/graphics/Metafile.h"
#include "preview/qvPrev.h"

#include <memory>
#include <string>
#include <vector>

namespace viewer {

class MetafilePages {
public:
    // Reads every file before anything is drawn; false after telling on stderr which file
    // cannot be read and why.
    bool Load(const std::vector<std::string>& files);
    int Count() const { return int(pages_.size()); }
    // The title for the window and the print job: the first file's name, and how many more.
    const String& Title() const { return title_; }

    // Makes prev a static document of these pages. Set the printer settings first: the
    // paper is the one they give.
    void Attach(TqvPrev& prev);

    // The largest rectangle of the picture's proportions (width x height) centred in the
    // paper; the whole paper for a picture without a size.
    static TRect Fit(Integer width, Integer height, Integer paperWidth, Integer paperHeight);

private:
    std::vector<std::unique_ptr<TMetafile>> pages_;
    String title_;
};

} // namespace viewer
