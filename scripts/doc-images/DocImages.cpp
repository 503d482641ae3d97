// SPDX-License-Identifier: MIT
// Draws one small picture per drawing call of the engine, each through the engine itself on
// a page of the built-in PDF printer's A4 paper, and saves the part of the page that the
// call drew on as a PNG; also writes the pages of a three-page report as enhanced metafiles.
//
//   doc_images DRAWING_DIR JAPANESE_DIR REPORT_DIR
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/RasterImage.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Application.h"
#include "preview/qvPrev.h"
#include "printer/qvSetPrinter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Pixels per paper unit: 0.4 is about 100 dots per inch.
constexpr double kScale = 0.4;

// Guides in the pictures: where an anchor point is, where a box is.
constexpr TColor kGuide = TColor(RGB(120, 170, 255));

fs::path gOut;

void Cross(TqvPrev& p, Integer x, Integer y)
{
    p.PenColor(kGuide);
    p.PenStyle(psSolid);
    p.PenWidth(0);
    p.Line(x - 25, x + 25, y, y);
    p.Line(x, x, y - 25, y + 25);
    p.PenColor(clBlack);
}

void Box(TqvPrev& p, Integer x1, Integer x2, Integer y1, Integer y2)
{
    p.PenColor(kGuide);
    p.PenStyle(psSolid);
    p.PenWidth(0);
    p.RectLine(x1, x2, y1, y2);
    p.PenColor(clBlack);
}

// Saves the part (x0, y0) .. (x0 + w, y0 + h) of page 1 as name.png in gOut.
void SaveArea(TqvPrev& prev, const std::string& name, Integer x0, Integer y0, Integer w, Integer h)
{
    const Integer pw = Integer(w * kScale + 0.5), ph = Integer(h * kScale + 0.5);
    TBitmap bitmap;
    bitmap.SetSize(pw, ph);
    TCanvas& c = bitmap.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, pw, ph});
    c.StretchDraw(TRect{Integer(-x0 * kScale), Integer(-y0 * kScale),
                        Integer((prev.PaperWidth() - x0) * kScale),
                        Integer((prev.PaperHeight() - y0) * kScale)},
                  prev.GetMetaImage(1));
    c.Brush().SetStyle(bsClear);
    c.Pen().SetColor(TColor(RGB(200, 200, 200)));
    c.Rectangle(0, 0, pw, ph);
    TPngImage png;
    png.Assign(&bitmap);
    png.SaveToFile((gOut / (name + ".png")).u16string());
}

// One picture: a document of one page drawn by `draw` in the area w x h at the paper's corner.
void Shot(TqvPrev& prev, const std::string& name, Integer w, Integer h,
          const std::function<void(TqvPrev&)>& draw)
{
    prev.BeginDoc();
    prev.FontName(u"IPAPGothic");
    prev.FontHeight(-45);
    draw(prev);
    prev.EndDoc();
    SaveArea(prev, name, 0, 0, w, h);
}

void Shapes(TqvPrev& prev)
{
    Shot(prev, "FontSize", 700, 160, [](TqvPrev& p) {
        p.FontSize(9);
        p.TextOut(30, 30, u"9 pt");
        p.FontSize(14);
        p.TextOut(200, 20, u"14 pt");
        p.FontSize(20);
        p.TextOut(430, 10, u"20 pt");
    });
    Shot(prev, "FontHeight", 800, 160, [](TqvPrev& p) {
        p.FontHeight(-40);
        p.TextOut(30, 40, u"-40");
        p.FontHeight(-80);
        p.TextOut(150, 30, u"-80 高さ");
        p.FontHeight(80);
        p.TextOut(520, 30, u"80 セル");
    });
    Shot(prev, "FontName", 700, 220, [](TqvPrev& p) {
        p.FontName(u"ＭＳ 明朝");
        p.TextOut(30, 20, u"ＭＳ 明朝　見積書");
        p.FontName(u"ＭＳ ゴシック");
        p.TextOut(30, 85, u"ＭＳ ゴシック　請求書");
        p.FontName(u"Arial");
        p.TextOut(30, 150, u"Arial  Invoice");
    });
    Shot(prev, "FontColor", 700, 120, [](TqvPrev& p) {
        p.FontColor(clRed);
        p.TextOut(30, 35, u"赤 red");
        p.FontColor(clBlue);
        p.TextOut(300, 35, u"青 blue");
    });
    Shot(prev, "FontStyle", 700, 120, [](TqvPrev& p) {
        p.FontName(u"Arial");
        p.FontStyle({fsBold});
        p.TextOut(20, 35, u"Bold");
        p.FontStyle({fsItalic});
        p.TextOut(170, 35, u"Italic");
        p.FontStyle({fsUnderline});
        p.TextOut(320, 35, u"Underline");
        p.FontStyle({fsStrikeOut});
        p.TextOut(530, 35, u"Strike");
    });
    Shot(prev, "FontCharset", 700, 120, [](TqvPrev& p) {
        p.FontCharset(SHIFTJIS_CHARSET);
        p.TextOut(30, 35, u"SHIFTJIS_CHARSET 日本語");
    });
    Shot(prev, "FontAssign", 700, 120, [](TqvPrev& p) {
        TFont font;
        font.SetName(u"IPAMincho");
        font.SetHeight(-60);
        font.SetColor(TColor(RGB(0, 120, 0)));
        font.SetStyle({fsBold});
        p.FontAssign(&font);
        p.TextOut(30, 30, u"TFont 一式");
    });
    Shot(prev, "PenColor", 600, 120, [](TqvPrev& p) {
        p.PenWidth(8);
        p.PenColor(clRed);
        p.Line(30, 280, 60, 60);
        p.PenColor(clBlue);
        p.Line(320, 570, 60, 60);
    });
    Shot(prev, "PenStyle", 600, 200, [](TqvPrev& p) {
        const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
        for (int i = 0; i < 5; ++i) {
            p.PenStyle(styles[i]);
            p.PenWidth(1);
            p.Line(30, 570, 25 + 35 * i, 25 + 35 * i);
        }
    });
    Shot(prev, "PenWidth", 600, 200, [](TqvPrev& p) {
        const Integer widths[] = {0, 3, 6, 12};
        for (int i = 0; i < 4; ++i) {
            p.PenWidth(widths[i]);
            p.Line(30, 570, 30 + 45 * i, 30 + 45 * i);
        }
    });
    Shot(prev, "BrushColor", 600, 160, [](TqvPrev& p) {
        p.BrushStyle(bsSolid); // the page's brush is clear: BrushColor sets the colour only
        p.BrushColor(TColor(RGB(255, 220, 120)));
        p.Rectangle(30, 270, 30, 130);
        p.BrushColor(TColor(RGB(150, 210, 255)));
        p.Rectangle(330, 570, 30, 130);
    });
    Shot(prev, "BrushStyle", 700, 160, [](TqvPrev& p) {
        const TBrushStyle styles[] = {bsSolid,     bsHorizontal, bsVertical, bsFDiagonal,
                                      bsBDiagonal, bsCross,      bsDiagCross};
        p.BrushColor(TColor(RGB(0, 90, 200)));
        for (int i = 0; i < 7; ++i) {
            p.BrushStyle(styles[i]);
            p.Rectangle(20 + 95 * i, 100 + 95 * i, 30, 130);
        }
    });
    Shot(prev, "MoveTo_LineTo", 600, 200, [](TqvPrev& p) {
        p.PenWidth(4);
        p.MoveTo(40, 160);
        p.LineTo(200, 40);
        p.LineTo(360, 160);
        p.LineTo(560, 40);
        Cross(p, 40, 160);
    });
    Shot(prev, "Line", 600, 200, [](TqvPrev& p) {
        p.PenWidth(4);
        p.Line(40, 560, 40, 160);
        p.Line(40, 560, 160, 40);
    });
    Shot(prev, "Rectangle", 600, 200, [](TqvPrev& p) {
        p.PenWidth(6);
        p.BrushStyle(bsSolid);
        p.BrushColor(TColor(RGB(255, 230, 160)));
        p.Rectangle(40, 560, 40, 160);
    });
    Shot(prev, "FillRect", 600, 200, [](TqvPrev& p) {
        p.BrushStyle(bsSolid);
        p.BrushColor(TColor(RGB(120, 190, 120)));
        p.FillRect(40, 560, 40, 160);
    });
    Shot(prev, "RectLine", 600, 200, [](TqvPrev& p) {
        p.PenWidth(6);
        p.BrushColor(TColor(RGB(255, 230, 160))); // not used: RectLine never fills
        p.RectLine(40, 560, 40, 160);
    });
    Shot(prev, "FrameRect", 600, 200, [](TqvPrev& p) {
        p.BrushStyle(bsSolid);
        p.BrushColor(clRed);
        p.FrameRect(40, 560, 40, 160);
    });
    Shot(prev, "Circle", 600, 220, [](TqvPrev& p) {
        p.PenWidth(4);
        p.BrushStyle(bsSolid);
        p.BrushColor(TColor(RGB(255, 200, 200)));
        p.Circle(150, 110, 180);
        p.BrushStyle(bsDiagCross);
        p.BrushColor(clRed);
        p.PenStyle(psDash);
        p.PenWidth(1);
        p.Circle(420, 110, 180);
        Cross(p, 150, 110);
        Cross(p, 420, 110);
    });
    Shot(prev, "Ellipse", 600, 220, [](TqvPrev& p) {
        p.PenWidth(4);
        p.BrushStyle(bsSolid);
        p.BrushColor(TColor(RGB(200, 220, 255)));
        p.Ellipse(300, 110, 500, 160);
        Cross(p, 300, 110);
    });
}

void AnchoredText(TqvPrev& prev)
{
    const char* anchors[] = {"LT", "CT", "RT", "LC", "CC", "RC", "LB", "CB", "RB"};
    using Call = void (TCustomqvPrev::*)(Integer, Integer, const String&);
    const Call outs[] = {&TqvPrev::TextOutLT, &TqvPrev::TextOutCT, &TqvPrev::TextOutRT,
                         &TqvPrev::TextOutLC, &TqvPrev::TextOutCC, &TqvPrev::TextOutRC,
                         &TqvPrev::TextOutLB, &TqvPrev::TextOutCB, &TqvPrev::TextOutRB};
    Shot(prev, "TextOut", 500, 140, [](TqvPrev& p) {
        Cross(p, 60, 50);
        p.TextOut(60, 50, u"TextOut 文字");
    });
    for (int i = 0; i < 9; ++i)
        Shot(prev, std::string("TextOut") + anchors[i], 500, 140, [&, i](TqvPrev& p) {
            Cross(p, 250, 70);
            (p.*outs[i])(250, 70, u"Hg 文字");
        });
    using Rect = void (TCustomqvPrev::*)(Integer, Integer, Integer, Integer, const String&);
    const Rect rects[] = {&TqvPrev::TextRectLT, &TqvPrev::TextRectCT, &TqvPrev::TextRectRT,
                          &TqvPrev::TextRectLC, &TqvPrev::TextRectCC, &TqvPrev::TextRectRC,
                          &TqvPrev::TextRectLB, &TqvPrev::TextRectCB, &TqvPrev::TextRectRB};
    for (int i = 0; i < 9; ++i)
        Shot(prev, std::string("TextRect") + anchors[i], 500, 160, [&, i](TqvPrev& p) {
            Box(p, 30, 470, 20, 140);
            (p.*rects[i])(30, 470, 20, 140, u"&Box 文字");
        });
}

void SpecialText(TqvPrev& prev)
{
    Shot(prev, "TextRectJust", 700, 200, [](TqvPrev& p) {
        Box(p, 30, 670, 20, 90);
        p.TextRectJust(30, 670, 20, 90, u"御見積金額");
        Box(p, 30, 300, 110, 180);
        p.TextRectJust(30, 300, 110, 180, u"株式会社サンプル商事");
    });
    Shot(prev, "TextRectJustTate", 400, 500, [](TqvPrev& p) {
        Box(p, 40, 120, 30, 470);
        p.TextRectJustTate(40, 120, 30, 470, u"「縦書き」テキスト");
        Box(p, 200, 280, 30, 300);
        p.TextRectJustTate(200, 280, 30, 300, u"東京都千代田区");
    });
    Shot(prev, "TextRectFit", 700, 140, [](TqvPrev& p) {
        Box(p, 30, 670, 30, 110);
        for (int i = 1; i < 10; ++i)
            p.Line(30 + i * 64, 30 + i * 64, 30, 110);
        p.TextRectFit(30, 670, 30, 110, 10, u"1234567");
    });
    Shot(prev, "TextSpecial", 700, 300, [](TqvPrev& p) {
        Cross(p, 60, 230);
        p.TextSpecial(60, 230, 30, 0, u"30° 回転");
        Cross(p, 420, 60);
        p.TextSpecial(420, 60, 0, 50, u"幅 50 %");
        Cross(p, 420, 160);
        p.TextSpecial(420, 160, 0, 150, u"幅150%");
    });
    Shot(prev, "TextRectLCEx", 700, 200, [](TqvPrev& p) {
        Box(p, 30, 670, 20, 90);
        p.TextRectLCEx(30, 670, 20, 90, u"短い");
        Box(p, 30, 300, 110, 180);
        p.TextRectLCEx(30, 300, 110, 180, u"枠より長い文字列です");
    });
    Shot(prev, "TextRectCCEx", 700, 200, [](TqvPrev& p) {
        Box(p, 30, 670, 20, 90);
        p.TextRectCCEx(30, 670, 20, 90, u"短い");
        Box(p, 30, 300, 110, 180);
        p.TextRectCCEx(30, 300, 110, 180, u"枠より長い文字列です");
    });
}

// The postal-code boxes sit at the paper's top right corner: the picture shows that corner.
void PostalCodes(TqvPrev& prev, const std::string& suffix)
{
    const Integer w = 1150;
    prev.BeginDoc();
    prev.ZipOut(u"１００－０００１", 0, 0, true, 0);
    prev.EndDoc();
    SaveArea(prev, "ZipOut" + suffix, prev.PaperWidth() - 700, 0, 700, 260);
    prev.BeginDoc();
    prev.ZipOutEx(u"100-0001", 0, 0, false, 0);
    prev.EndDoc();
    SaveArea(prev, "ZipOutEx" + suffix, prev.PaperWidth() - w, 0, w, 380);
}

const char16_t* kArticle[] = {
    u"「印刷プレビュー」は、帳票を紙に出す前に画面で確かめるための仕組みです。行頭に句読点や閉じ括弧が来ない"
    u"よう、"
    u"行末に開き括弧が残らないよう、禁則処理で行を組み直します。",
    u"An English paragraph is broken at its spaces (kinsoku moves the marks; the rest is the line fitter's).",
};

void RunningText(TqvPrev& prev)
{
    auto flow = [](TqvPrev& p, Integer x, Integer kinsoku) {
        TStringList list;
        for (const char16_t* paragraph : kArticle)
            list.Add(paragraph);
        Box(p, x, x + 560, 20, 560);
        p.FontHeight(-36);
        p.StringListOut(list, {foJustify}, x, x + 560, 30, 540, 52, kinsoku);
    };
    Shot(prev, "StringListOut", 620, 580, [&](TqvPrev& p) { flow(p, 30, 2); });
    const fs::path text = fs::temp_directory_path() / "qvprev-doc-images.txt";
    std::ofstream(text)
        << "TextOutFile は、テキストファイルの一行を一段落として、用紙の下余白まで両端揃えで組みます。\n"
           "二行目の段落です。（括弧）や「鍵括弧」も禁則に従います。\n";
    Shot(prev, "TextOutFile", 620, 330, [&](TqvPrev& p) {
        p.FontHeight(-36);
        Box(p, 30, 590, 20, 310);
        p.TextOutFile(30, 30, 590, 52, text.u16string());
    });
    fs::remove(text);
    // Five characters a row in a fixed-pitch face: the third row would begin with the small
    // "ッ", which only the strict rules keep off a row's start.
    Shot(prev, "SetStrictLineBreak", 620, 300, [](TqvPrev& p) {
        p.FontName(u"IPAGothic");
        p.FontHeight(-36);
        for (bool strict : {false, true}) {
            const Integer x = strict ? 330 : 30;
            TStringList list;
            list.Add(u"チェックアウトのキャッシュバック");
            p.TextOut(x, 10, strict ? u"true" : u"false");
            Box(p, x, x + 185, 60, 290);
            p.SetStrictLineBreak(strict);
            p.StringListOut(list, {}, x, x + 185, 70, 280, 52, 2);
        }
        p.SetStrictLineBreak(false);
    });
}

void Pictures(TqvPrev& prev)
{
    // A PNG of 120 x 80 pixels and an enhanced metafile of 30 x 20 mm, made here.
    const fs::path png = fs::temp_directory_path() / "qvprev-doc-logo.png";
    const fs::path emf = fs::temp_directory_path() / "qvprev-doc-seal.emf";
    {
        TBitmap bitmap;
        bitmap.SetSize(120, 80);
        TCanvas& c = bitmap.Canvas();
        c.Brush().SetColor(TColor(RGB(40, 110, 200)));
        c.FillRect(TRect{0, 0, 120, 80});
        c.Brush().SetColor(TColor(RGB(255, 200, 40)));
        c.Ellipse(20, 10, 80, 70);
        TPngImage image;
        image.Assign(&bitmap);
        image.SaveToFile(png.u16string());
    }
    TMetafile seal;
    seal.SetMMWidth(3000);
    seal.SetMMHeight(2000);
    {
        TMetafileCanvas c(seal, nullptr);
        c.Pen().SetColor(clRed);
        c.Pen().SetWidth(4);
        c.Brush().SetStyle(bsClear);
        c.Ellipse(4, 4, 109, 72);
        c.Font().SetName(u"IPAMincho");
        c.Font().SetHeight(-28);
        c.Font().SetColor(clRed);
        c.TextOut(28, 22, u"検印");
    }
    seal.SaveToFile(emf.u16string());

    Shot(prev, "DrawPict", 600, 200, [&](TqvPrev& p) {
        Cross(p, 40, 40);
        p.DrawPict(40, 40, png.u16string());
    });
    Shot(prev, "StretchDrawPict", 700, 220, [&](TqvPrev& p) {
        Box(p, 20, 330, 20, 200);
        p.StretchDrawPict(20, 330, 20, 200, true, png.u16string());
        Box(p, 370, 680, 20, 200);
        p.StretchDrawPict(370, 680, 20, 200, false, png.u16string());
    });
    Shot(prev, "StretchDrawBitmap", 600, 220, [&](TqvPrev& p) {
        TBitmap bitmap;
        bitmap.SetSize(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                bitmap.Canvas().SetPixel(x, y, (x + y) % 2 ? clBlack : TColor(RGB(255, 200, 40)));
        p.StretchDrawBitmap(TRect{40, 20, 560, 200}, &bitmap);
    });
    Shot(prev, "StretchDrawMetaFile", 600, 220, [&](TqvPrev& p) {
        p.StretchDrawMetaFile(TRect{40, 20, 340, 220}, &seal);
        p.StretchDrawMetaFile(TRect{560, 20, 410, 120}, &seal); // reversed: mirrored
    });
    fs::remove(png);
    fs::remove(emf);
}

// A bitmap drawn while the engine prints goes straight onto the printer's page, and the
// page's other drawing is played over it afterwards: a page of a static document with a box
// drawn first, the bitmap over half of it, then a caption. Saves the preview's picture and
// prints the page to the built-in PDF printer (the script renders the PDF beside it).
void PrintedBitmap(TqvPrev& prev)
{
    // A checker of 4 x 4 squares of 16 pixels.
    TBitmap bitmap;
    bitmap.SetSize(64, 64);
    TCanvas& c = bitmap.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, 64, 64});
    c.Brush().SetColor(TColor(RGB(40, 110, 200)));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if ((x + y) % 2)
                c.FillRect(TRect{16 * x, 16 * y, 16 * x + 16, 16 * y + 16});
    prev.SetProcName([&] {
        prev.BrushStyle(bsSolid);
        prev.BrushColor(TColor(RGB(255, 200, 40)));
        prev.PenWidth(4);
        prev.Rectangle(40, 420, 40, 260);
        prev.StretchDrawBitmap(TRect{240, 100, 600, 320}, &bitmap);
        prev.FontName(u"IPAPGothic");
        prev.FontHeight(-45);
        prev.TextOut(60, 280, u"文字は最後に");
    });
    prev.SetPageCount(1);
    SaveArea(prev, "printed-bitmap-preview", 0, 0, 640, 360);
    prev.Print();
    prev.SetProcName({});
}

void WidthConversion(TqvPrev& prev)
{
    const String sample = u"ｶﾞｲﾄﾞ ABC-123 ｱｲｳ";
    Shot(prev, "ToZenkaku", 900, 140, [&](TqvPrev& p) {
        p.TextOut(30, 20, sample);
        p.TextOut(30, 80, TCustomqvPrev::ToZenkaku(sample));
    });
    const String wide = u"ガイド　ＡＢＣ－１２３　アイウ";
    Shot(prev, "ToHankaku", 900, 140, [&](TqvPrev& p) {
        p.TextOut(30, 20, wide);
        p.TextOut(30, 80, TCustomqvPrev::ToHankaku(wide));
    });
    Shot(prev, "AlpToHank", 900, 140, [&](TqvPrev& p) {
        p.TextOut(30, 20, wide);
        p.TextOut(30, 80, TCustomqvPrev::AlpToHank(wide));
    });
}

// The pictures of docs/japanese-text.md.
void Japanese(TqvPrev& prev)
{
    Shot(prev, "vertical-address", 700, 1000, [](TqvPrev& p) {
        p.FontName(u"ＭＳ 明朝");
        p.FontHeight(-60);
        p.TextRectJustTate(520, 620, 60, 940, u"東京都千代田区千代田一丁目一番");
        p.TextRectJustTate(400, 500, 60, 560, u"サンプルビル三階");
        p.FontHeight(-90);
        p.TextRectJustTate(200, 330, 160, 940, u"山田　太郎　様");
    });
    // Landscape: the boxes become a column at the lower end of the right edge. A fresh
    // engine, as the view size keeps the paper's first orientation.
    {
        TqvPrev wide(nullptr);
        wide.qvSetPrinter()->SetPrinterName(u"qvprev PDF");
        wide.qvSetPrinter()->SetPaperName(u"A4");
        wide.qvSetPrinter()->SetOrientation(poLandscape);
        wide.BeginDoc();
        wide.ZipOut(u"１００－０００１", 0, 0, true, 0);
        wide.EndDoc();
        SaveArea(wide, "ZipOut-landscape", wide.PaperWidth() - 320, wide.PaperHeight() - 700, 320, 700);
    }
    Shot(prev, "kinsoku-off-on", 1240, 420, [](TqvPrev& p) {
        for (Integer k : {0, 2}) {
            TStringList list;
            list.Add(u"「禁則処理」とは、句読点「。」や「、」、閉じ括弧が行の頭に来ないように、また開き括弧が"
                     u"行の末に"
                     u"残らないように、行を組み直すことです。");
            const Integer x = k == 0 ? 30 : 650;
            p.FontHeight(-40);
            Box(p, x, x + 560, 60, 410);
            p.TextOut(x, 5, k == 0 ? u"KinsokuCnt 0" : u"KinsokuCnt 2");
            p.StringListOut(list, {foJustify}, x, x + 560, 70, 400, 56, k);
        }
    });
    // The same paragraph in the standard rule set and in the JLReq set.
    Shot(prev, "rule-sets", 1240, 560, [](TqvPrev& p) {
        for (const bool strict : {false, true}) {
            TStringList list;
            list.Add(
                u"「ちょっと待って——」と彼は言った。設定ファイル（ルート）の.pdbは、版２．４以降で"
                u"１２，３４５バイト・UTF-8です……本当に？　いいえ、コンピューターの設定を確かめてください。");
            const Integer x = strict ? 650 : 30;
            p.FontHeight(-40);
            Box(p, x, x + 560, 60, 550);
            p.TextOut(x, 5, strict ? u"SetStrictLineBreak(true): JLReq" : u"SetStrictLineBreak(false)");
            p.SetStrictLineBreak(strict);
            p.StringListOut(list, {foJustify}, x, x + 560, 70, 540, 56, 2);
        }
        p.SetStrictLineBreak(false);
    });
    Shot(prev, "width-conversion", 1000, 260, [](TqvPrev& p) {
        const String half = u"ｶﾌﾞｼｷｶﾞｲｼｬ ABC-123";
        const String full = TCustomqvPrev::ToZenkaku(half);
        p.TextOut(30, 20, u"半角:      " + half);
        p.TextOut(30, 90, u"ToZenkaku: " + full);
        p.TextOut(30, 160, u"ToHankaku: " + TCustomqvPrev::ToHankaku(full));
    });
}

// A three-page monthly report, saved page by page as enhanced metafiles.
void Report(TqvPrev& prev, const fs::path& dir)
{
    const char16_t* branches[] = {u"札幌", u"仙台", u"東京", u"横浜", u"名古屋", u"大阪", u"広島", u"福岡"};
    prev.BeginDoc();
    const Integer pages = 3;
    for (Integer page = 1; page <= pages; ++page) {
        if (page > 1)
            prev.NewPage();
        prev.FontName(u"ＭＳ Ｐゴシック");
        prev.FontHeight(-70);
        prev.FontStyle({fsBold});
        prev.TextRectJust(200, 1000, 150, 250, u"月次売上報告書");
        prev.FontStyle({});
        prev.FontHeight(-35);
        prev.TextOutRB(1900, 240, u"2026年12月度　営業本部");
        prev.PenWidth(6);
        prev.Line(200, 1900, 270, 270);
        // The table: a header row, 20 rows, a total.
        const Integer top = 330, rowH = 90;
        const Integer cols[] = {200, 560, 900, 1240, 1560, 1900};
        prev.BrushStyle(bsSolid);
        prev.BrushColor(TColor(RGB(225, 235, 250)));
        prev.FillRect(200, 1900, top, top + rowH);
        prev.FontHeight(-38);
        const char16_t* heads[] = {u"支店", u"品目", u"数量", u"単価", u"金額"};
        for (int c = 0; c < 5; ++c)
            prev.TextRectCC(cols[c], cols[c + 1], top, top + rowH, heads[c]);
        long total = 0;
        for (int r = 0; r < 20; ++r) {
            const int n = int((page - 1) * 20 + r);
            const Integer y = top + rowH * (r + 1);
            if (r % 2) {
                prev.BrushStyle(bsSolid);
                prev.BrushColor(TColor(RGB(246, 246, 246)));
                prev.FillRect(200, 1900, y, y + rowH);
            }
            const long qty = 10 + (n * 37) % 90, price = 1200 + (n * 53) % 40 * 100;
            total += qty * price;
            auto number = [](long v) {
                std::string s = std::to_string(v);
                for (int i = int(s.size()) - 3; i > 0; i -= 3)
                    s.insert(std::size_t(i), ",");
                return FromAscii(s);
            };
            prev.TextRectLC(cols[0] + 30, cols[1], y, y + rowH, branches[n % 8]);
            prev.TextRectLC(cols[1] + 30, cols[2], y, y + rowH,
                            u"商品 " + FromAscii(std::string(1, char('A' + n % 26))) +
                                FromAscii(std::to_string(100 + n)));
            prev.TextRectRC(cols[2], cols[3] - 30, y, y + rowH, number(qty));
            prev.TextRectRC(cols[3], cols[4] - 30, y, y + rowH, number(price));
            prev.TextRectRC(cols[4], cols[5] - 30, y, y + rowH, number(qty * price));
        }
        const Integer bottom = top + rowH * 21;
        prev.PenWidth(2);
        for (int r = 0; r <= 21; ++r)
            prev.Line(200, 1900, top + rowH * r, top + rowH * r);
        for (Integer x : cols)
            prev.Line(x, x, top, bottom);
        prev.PenWidth(6);
        prev.RectLine(200, 1900, top, bottom);
        prev.FontStyle({fsBold});
        prev.TextRectRC(1240, 1560 - 30, bottom, bottom + rowH, u"頁計");
        std::string s = std::to_string(total);
        for (int i = int(s.size()) - 3; i > 0; i -= 3)
            s.insert(std::size_t(i), ",");
        prev.TextRectRC(1560, 1900 - 30, bottom, bottom + rowH, FromAscii(s));
        prev.FontStyle({});
        prev.FontHeight(-32);
        prev.TextOutCB(1050, 2850, FromAscii(std::to_string(page) + " / " + std::to_string(pages)));
    }
    prev.EndDoc();
    for (Integer page = 1; page <= pages; ++page)
        prev.GetMetaImage(page)->SaveToFile((dir / ("report-" + std::to_string(page) + ".emf")).u16string());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DRAWING_DIR JAPANESE_DIR REPORT_DIR\n", argv[0]);
        return 2;
    }
    Application->Initialize();
    TqvPrev prev(nullptr);
    prev.qvSetPrinter()->SetPrinterName(u"qvprev PDF");
    prev.qvSetPrinter()->SetPaperName(u"A4");
    try {
        gOut = argv[1];
        fs::create_directories(gOut);
        Shapes(prev);
        AnchoredText(prev);
        SpecialText(prev);
        PostalCodes(prev, "");
        RunningText(prev);
        Pictures(prev);
        PrintedBitmap(prev);
        WidthConversion(prev);
        gOut = argv[2];
        fs::create_directories(gOut);
        Japanese(prev);
        fs::create_directories(argv[3]);
        Report(prev, argv[3]);
    } catch (const Exception& e) {
        std::fprintf(stderr, "doc_images: %s\n", ToUtf8(e.Message()).c_str());
        return 1;
    }
    return 0;
}
