// SPDX-License-Identifier: MIT
// TPicture: holds one graphic of any kind (bitmap, metafile, icon, JPEG, PNG or GIF image) and
// loads a picture file by its extension.
#pragma once

#include "platform/graphics/Graphic.h"

#include <functional>
#include <memory>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TBitmap;
class TMetafile;
class TIcon;
class TStream;

class TPicture : public TPersistent {
    QVPREV_CLASS(TPicture, TPersistent);

public:
    TPicture();
    ~TPicture() override;

    // The graphic held, nullptr when empty.
    TGraphic* Graphic() const { return FGraphic.get(); }
    // Holds a copy of Value (nullptr empties the picture).
    void SetGraphic(const TGraphic* Value);
    // The graphic as that kind; a picture holding another kind (or none) is emptied and given
    // a new empty one.
    TBitmap* Bitmap();
    TMetafile* Metafile();
    TIcon* Icon();

    Integer Width() const;
    Integer Height() const;

    // .bmp: bitmap; .emf and .wmf (enhanced or Windows metafile, placeable or not): metafile;
    // .ico: icon; .jpg and .jpeg: JPEG image; .png: PNG image; .gif: GIF image (extensions in
    // any case). Another extension, or a file that is not such a picture, raises
    // EInvalidGraphic (a file that cannot be read: EFOpenError) and leaves the picture as it
    // was.
    void LoadFromFile(const String& FileName);
    // The same from Stream's position, the kind named by Extension (".png", ".ico", ...).
    void LoadFromStream(const String& Extension, TStream& Stream);
    void SaveToFile(const String& FileName);

    // From a picture, a graphic or nullptr (empties).
    void Assign(const TPersistent* Source) override;

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    void Replace(std::unique_ptr<TGraphic> graphic);
    template <class T> T* As();

    std::unique_ptr<TGraphic> FGraphic;
};

// The picture in FileName as Load makes it, shared with the earlier calls for the same file
// while the file is unchanged (same file, size and times): a report that draws its logo on
// every page reads and decodes it once. The few pictures loaded last stay loaded; a file
// changed since is loaded again. What Load raises passes to the caller.
std::shared_ptr<const TPicture>
LoadSharedPicture(const String& FileName,
                  const std::function<std::unique_ptr<TPicture>(const String&)>& Load);

#pragma GCC visibility pop
