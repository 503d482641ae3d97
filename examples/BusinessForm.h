// SPDX-License-Identifier: MIT
// A one-page Japanese estimate (御見積書) on A4, drawn with the engine's own drawing calls:
// anchored headings, a ruled table of items, right-aligned amounts in boxes.
//
// Everything is in paper units, tenths of a millimetre from the paper's top-left corner; every
// box is given as (left, right, top, bottom), both x values first. The parts of the page are
// drawn by one function each, so a program can add its own (a logo in the issuer's block, a
// seal over kSealBox) between them.
#pragma once

#include "preview/qvPrev.h"

#include <string>
#include <vector>

namespace businessform {

struct Item {
    String name;
    int quantity;
    String unit;
    long long unitPrice; // yen
};

struct Estimate {
    String number;
    String date;
    String customer;
    std::vector<String> issuer; // name first, then address and telephone lines
    String delivery, payment, validity;
    std::vector<Item> items;
    std::vector<String> remarks;
    int taxPercent = 10;
};

inline Estimate SampleEstimate()
{
    Estimate e;
    e.number = u"No. 2026-0142";
    e.date = u"2026年12月24日";
    e.customer = u"株式会社 山田製作所";
    e.issuer = {u"有限会社 青葉システム", u"〒980-0021 宮城県仙台市青葉区中央 1-2-3",
                u"TEL 022-123-4567  FAX 022-123-4568", u"担当：佐藤"};
    e.delivery = u"ご注文後 2 週間";
    e.payment = u"月末締め翌月末払い";
    e.validity = u"発行日より 30 日";
    e.items = {{u"業務用ノートPC 14型", 3, u"台", 148000},
               {u"液晶モニター 24型", 3, u"台", 28500},
               {u"ドッキングステーション", 3, u"台", 21800},
               {u"初期設定作業", 1, u"式", 45000},
               {u"出張費（市内）", 1, u"式", 8000}};
    e.remarks = {u"・上記金額には消費税を含みます。", u"・設置場所の電源工事は含みません。"};
    return e;
}

// The page's layout.
constexpr Integer kLeft = 150, kRight = 1950; // the printed width: 15 mm margins
constexpr Integer kTableTop = 1000, kRowHeight = 70, kTableRows = 12;
// The columns of the table: No., 品名, 数量, 単位, 単価, 金額.
constexpr Integer kColumns[] = {kLeft, 250, 1050, 1230, 1380, 1650, kRight};
// Where the issuer's seal goes (left, right, top, bottom), over the end of its block.
constexpr Integer kSealBox[] = {1790, 1940, 560, 710};

constexpr TColor kShade = TColor(0x00E8E8E8); // headings of the table and the total

// 1234567 as "1,234,567".
inline String Grouped(long long value)
{
    const std::string digits = std::to_string(value < 0 ? -value : value);
    String out = value < 0 ? u"-" : u"";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += char16_t(digits[i]);
    }
    return out;
}

inline String Yen(long long value)
{
    // Appended: GCC 12 at -O3 takes u"￥" + string for an overlapping copy (-Wrestrict).
    String text = u"￥";
    text += Grouped(value);
    return text;
}

inline long long Subtotal(const Estimate& e)
{
    long long sum = 0;
    for (const Item& item : e.items)
        sum += item.quantity * item.unitPrice;
    return sum;
}

inline long long Tax(const Estimate& e)
{
    return Subtotal(e) * e.taxPercent / 100; // whole yen, fractions cut
}

inline void DrawTitle(TqvPrev& prev, const Estimate& e)
{
    prev.FontName(u"ＭＳ 明朝");
    prev.FontSize(26);
    prev.TextOutCT(1050, 140, u"御　見　積　書");
    // A double rule under the title.
    prev.PenWidth(0);
    prev.Line(700, 1400, 255, 255);
    prev.Line(700, 1400, 265, 265);

    prev.FontName(u"ＭＳ Ｐゴシック");
    prev.FontSize(10);
    prev.TextOutRT(kRight, 150, e.number);
    prev.TextOutRT(kRight, 200, u"発行日　" + e.date);
}

inline void DrawCustomer(TqvPrev& prev, const Estimate& e)
{
    prev.FontName(u"ＭＳ 明朝");
    prev.FontSize(16);
    prev.TextOutLB(kLeft, 420, e.customer);
    prev.TextOutRB(1000, 420, u"御中");
    prev.PenWidth(3);
    prev.Line(kLeft, 1000, 430, 430);
    prev.FontName(u"ＭＳ Ｐゴシック");
    prev.FontSize(10.5);
    prev.TextOutLT(kLeft, 470, u"下記の通りお見積り申し上げます。");
}

// The issuer's block at the right; its last lines leave room for a seal over kSealBox.
inline void DrawIssuer(TqvPrev& prev, const Estimate& e)
{
    prev.FontName(u"ＭＳ Ｐゴシック");
    Integer y = 330;
    for (std::size_t i = 0; i < e.issuer.size(); ++i) {
        prev.FontSize(i == 0 ? 14 : 9);
        prev.TextOutLT(1250, y, e.issuer[i]);
        y += i == 0 ? 75 : 48;
    }
}

// The amount asked, large, in a box with a shaded label.
inline void DrawTotalBox(TqvPrev& prev, const Estimate& e)
{
    constexpr Integer top = 560, bottom = 680, split = 450;
    prev.BrushColor(kShade);
    prev.BrushStyle(bsSolid);
    prev.FillRect(kLeft, split, top, bottom);
    prev.PenWidth(5);
    prev.RectLine(kLeft, 1000, top, bottom);
    prev.PenWidth(0);
    prev.Line(split, split, top, bottom);
    prev.FontName(u"ＭＳ Ｐゴシック");
    prev.FontSize(12);
    prev.TextRectCC(kLeft, split, top, bottom, u"御見積金額");
    prev.FontSize(20);
    prev.FontStyle(TFontStyles{fsBold});
    prev.TextRectRC(split, 1000 - 30, top, bottom, Yen(Subtotal(e) + Tax(e)) + u"-");
    prev.FontStyle(TFontStyles{});
}

// Delivery, payment and validity: a label and its value on each line.
inline void DrawConditions(TqvPrev& prev, const Estimate& e)
{
    const String labels[] = {u"納　　期", u"支払条件", u"有効期限"};
    const String values[] = {e.delivery, e.payment, e.validity};
    prev.FontName(u"ＭＳ Ｐゴシック");
    prev.FontSize(10);
    prev.PenWidth(0);
    prev.PenStyle(psDot);
    for (Integer i = 0; i < 3; ++i) {
        const Integer top = 730 + i * 70, bottom = top + 60;
        prev.TextRectLC(kLeft, 350, top, bottom, labels[i]);
        prev.TextRectLC(380, 1000, top, bottom, values[i]);
        prev.Line(kLeft, 1000, bottom, bottom);
    }
    prev.PenStyle(psSolid);
}

// The ruled table: a shaded heading row, one row an item, thin rules inside a heavy frame.
inline void DrawItems(TqvPrev& prev, const Estimate& e)
{
    const Integer bottom = kTableTop + kRowHeight * (kTableRows + 1);
    const String headings[] = {u"No.", u"品　　名", u"数量", u"単位", u"単　価", u"金　額"};
    constexpr Integer pad = 20;

    prev.BrushColor(kShade);
    prev.BrushStyle(bsSolid);
    prev.FillRect(kLeft, kRight, kTableTop, kTableTop + kRowHeight);
    prev.FontName(u"ＭＳ Ｐゴシック");
    prev.FontSize(10);
    for (int c = 0; c < 6; ++c)
        prev.TextRectCC(kColumns[c], kColumns[c + 1], kTableTop, kTableTop + kRowHeight, headings[c]);

    for (std::size_t r = 0; r < e.items.size() && r < std::size_t(kTableRows); ++r) {
        const Item& item = e.items[r];
        const Integer top = kTableTop + kRowHeight * Integer(r + 1), rowBottom = top + kRowHeight;
        prev.TextRectCC(kColumns[0], kColumns[1], top, rowBottom, FromAscii(std::to_string(r + 1)));
        prev.TextRectLC(kColumns[1] + pad, kColumns[2] - pad, top, rowBottom, item.name);
        prev.TextRectRC(kColumns[2] + pad, kColumns[3] - pad, top, rowBottom, Grouped(item.quantity));
        prev.TextRectCC(kColumns[3], kColumns[4], top, rowBottom, item.unit);
        prev.TextRectRC(kColumns[4] + pad, kColumns[5] - pad, top, rowBottom, Grouped(item.unitPrice));
        prev.TextRectRC(kColumns[5] + pad, kColumns[6] - pad, top, rowBottom,
                        Grouped(item.quantity * item.unitPrice));
    }

    prev.PenWidth(0);
    for (Integer r = 1; r <= kTableRows; ++r)
        prev.Line(kLeft, kRight, kTableTop + kRowHeight * r, kTableTop + kRowHeight * r);
    for (int c = 1; c < 6; ++c)
        prev.Line(kColumns[c], kColumns[c], kTableTop, bottom);
    prev.PenWidth(5);
    prev.RectLine(kLeft, kRight, kTableTop, bottom);
}

// Subtotal, tax and total under the table's last two columns, the total shaded.
inline void DrawTotals(TqvPrev& prev, const Estimate& e)
{
    const Integer top = kTableTop + kRowHeight * (kTableRows + 1);
    const String labels[] = {u"小　計", u"消費税（" + FromAscii(std::to_string(e.taxPercent)) + u"%）",
                             u"合　計"};
    const long long values[] = {Subtotal(e), Tax(e), Subtotal(e) + Tax(e)};
    const Integer left = kColumns[4], split = kColumns[5];
    prev.BrushColor(kShade);
    prev.BrushStyle(bsSolid);
    prev.FillRect(left, kRight, top + 2 * kRowHeight, top + 3 * kRowHeight);
    prev.FontName(u"ＭＳ Ｐゴシック");
    prev.FontSize(10);
    for (Integer i = 0; i < 3; ++i) {
        const Integer y = top + i * kRowHeight;
        prev.TextRectCC(left, split, y, y + kRowHeight, labels[i]);
        prev.TextRectRC(split + 20, kRight - 20, y, y + kRowHeight, Yen(values[i]));
    }
    prev.PenWidth(0);
    prev.Line(left, kRight, top + kRowHeight, top + kRowHeight);
    prev.Line(left, kRight, top + 2 * kRowHeight, top + 2 * kRowHeight);
    prev.Line(split, split, top, top + 3 * kRowHeight);
    prev.PenWidth(5);
    prev.RectLine(left, kRight, top, top + 3 * kRowHeight);
}

inline void DrawRemarks(TqvPrev& prev, const Estimate& e)
{
    constexpr Integer top = 2400, bottom = 2750;
    prev.PenWidth(3);
    prev.RectLine(kLeft, kRight, top, bottom);
    prev.FontName(u"ＭＳ Ｐゴシック");
    prev.FontSize(10);
    prev.TextOutLT(kLeft + 30, top + 25, u"備考");
    prev.FontSize(9);
    for (std::size_t i = 0; i < e.remarks.size(); ++i)
        prev.TextOutLT(kLeft + 60, top + 90 + Integer(i) * 50, e.remarks[i]);
}

// The estimate on the open page.
inline void DrawEstimatePage(TqvPrev& prev, const Estimate& e)
{
    DrawTitle(prev, e);
    DrawCustomer(prev, e);
    DrawIssuer(prev, e);
    DrawTotalBox(prev, e);
    DrawConditions(prev, e);
    DrawItems(prev, e);
    DrawTotals(prev, e);
    DrawRemarks(prev, e);
}

// A one-page document holding the estimate.
inline void DrawBusinessForm(TqvPrev& prev, const Estimate& e)
{
    prev.BeginDoc();
    DrawEstimatePage(prev, e);
    prev.EndDoc();
}

} // namespace businessform
