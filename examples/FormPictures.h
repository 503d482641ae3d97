// SPDX-License-Identifier: MIT
// Pictures on the business form: the issuer's logo (a PNG file) in its block and its red
// seal (an enhanced metafile, a vector picture) stamped over the end of it.
//
// A program would ship its own logo and seal files; this example makes both when it starts,
// with the toolkit's own bitmap and metafile canvases, so that it needs no files of its own.
// Both are then drawn from their files as any picture file is, chosen by extension:
//
//   prev.StretchDrawPict(left, right, top, bottom, false, u"logo.png");  // kept in proportion
#pragma once

#include "BusinessForm.h"

#include "platform/graphics/Graphics.h"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace businessform {

// A 360 x 200 pixel logo: a green disc and the issuer's short name beside it.
inline void MakeLogo(const String& FileName)
{
    TBitmap bitmap(360, 200);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen().SetStyle(psClear);
    canvas.Brush().SetColor(TColor(0x00407A1F)); // deep green
    canvas.Ellipse(10, 30, 150, 170);
    canvas.Brush().SetColor(clWhite);
    canvas.Ellipse(45, 65, 115, 135);
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().SetName(u"ＭＳ Ｐゴシック");
    canvas.Font().SetHeight(-64);
    canvas.Font().SetColor(TColor(0x00407A1F));
    canvas.TextOut(165, 60, u"青葉");
    canvas.Font().SetHeight(-28);
    canvas.TextOut(168, 130, u"AOBA SYSTEM");
    TPngImage png;
    png.Assign(&bitmap);
    png.SaveToFile(FileName);
}

// A round seal 15 mm across: a red ring and the name in two stacked characters, recorded in
// hundredths of a millimetre, so that it stays sharp at every zoom and on paper.
inline void MakeSeal(const String& FileName)
{
    TMetafile seal;
    seal.SetMMWidth(1500);
    seal.SetMMHeight(1500);
    {
        TMetafileCanvas canvas(seal, nullptr);
        HDC dc = canvas.Handle();
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 1500, 1500, nullptr);
        SetViewportExtEx(dc, seal.Width(), seal.Height(), nullptr);
        canvas.Pen().SetColor(clRed);
        canvas.Pen().SetWidth(70);
        canvas.Brush().SetStyle(bsClear);
        canvas.Ellipse(60, 60, 1440, 1440);
        canvas.Font().SetName(u"ＭＳ 明朝");
        canvas.Font().SetHeight(-520);
        canvas.Font().SetColor(clRed);
        canvas.TextOut(490, 210, u"青");
        canvas.TextOut(490, 760, u"葉");
    }
    seal.SaveToFile(FileName);
}

// Where the picture files are made: a new folder of the system's temporary one that no other
// program shares (a fixed name there could be anyone's), removed with this object.
class PictureFolder {
public:
    PictureFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qvprev-business-form-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::filesystem::filesystem_error("cannot make a folder for the pictures", pattern,
                                                    std::error_code(errno, std::generic_category()));
        path_ = pattern;
    }
    ~PictureFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The logo left of the issuer's name, and the seal over kSealBox, on the open page.
inline void DrawPictures(TqvPrev& prev, const String& LogoFile, const String& SealFile)
{
    prev.StretchDrawPict(1080, 1230, 320, 420, false, LogoFile);
    prev.StretchDrawPict(kSealBox[0], kSealBox[1], kSealBox[2], kSealBox[3], false, SealFile);
}

} // namespace businessform
