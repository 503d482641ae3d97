// SPDX-License-Identifier: MIT
// The pages the document, page-turn and PDF benchmarks draw, once through the engine's page
// canvas in paper units and once onto a QPainter in the same units, in the same face.
#pragma once

#include "preview/qvPrev.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QString>

#include <string>

namespace bench {

constexpr int kCallsPerPage = 200;
// One call pattern of 10 calls, repeated 20 times per page: text, lines, rectangles, font
// and pen changes, in paper units on an A4 sheet.
constexpr int kPatternCalls = 10;

inline void DrawReportPage(TCanvas& c, int page)
{
    for (int i = 0; i < kCallsPerPage / kPatternCalls; ++i) {
        const int y = 100 + i * 120;
        c.Font().SetHeight(-(30 + i % 4));                                           // 1 font change
        c.Pen().SetWidth(i % 3);                                                     // 2 pen width
        c.Pen().SetColor(i % 2 ? clRed : clBlack);                                   // 3 pen colour
        c.TextOut(150, y, u"請求書 No. 12345 Invoice");                              // 4 text
        c.MoveTo(100, y + 40);                                                       // 5
        c.LineTo(2000, y + 40);                                                      // 6 line
        c.Rectangle(100, y, 1000, y + 100);                                          // 7 rectangle
        c.Rectangle(1000, y, 2000, y + 100);                                         // 8 rectangle
        c.TextOut(1100, y + 10, String(u"Page ") + FromAscii(std::to_string(page))); // 9
        c.LineTo(100, y + 100);                                                      // 10 line
    }
}

inline void DrawReportPage(QPainter& p, int page)
{
    // The engine's default face, "ＭＳ Ｐゴシック", is set in IPAPGothic.
    QFont font(QStringLiteral("IPAPGothic"));
    QPen pen;
    QPoint current;
    for (int i = 0; i < kCallsPerPage / kPatternCalls; ++i) {
        const int y = 100 + i * 120;
        font.setPixelSize(30 + i % 4);
        p.setFont(font);
        pen.setWidth(i % 3);
        p.setPen(pen);
        pen.setColor(i % 2 ? Qt::red : Qt::black);
        p.setPen(pen);
        p.drawText(150, y, QStringLiteral("請求書 No. 12345 Invoice"));
        current = QPoint(100, y + 40);
        p.drawLine(current, QPoint(2000, y + 40));
        current = QPoint(2000, y + 40);
        p.drawRect(100, y, 900, 100);
        p.drawRect(1000, y, 1000, 100);
        p.drawText(1100, y + 10, QStringLiteral("Page %1").arg(page));
        p.drawLine(current, QPoint(100, y + 100));
        current = QPoint(100, y + 100);
    }
}

// A page of running Japanese text: a heading, 40 rows of mixed kanji, kana and Latin text,
// and the rules between them.
constexpr int kTextRows = 40;

inline String TextRow(int page, int row)
{
    static const std::u16string_view words[] = {u"東京都千代田区丸の内",
                                                u"請求書",
                                                u"株式会社",
                                                u"お支払期限までにお振込みください。",
                                                u"Invoice No. 2024-0815",
                                                u"数量",
                                                u"単価",
                                                u"合計金額（税込）",
                                                u"ありがとうございました。",
                                                u"カタカナテキスト",
                                                u"PDF",
                                                u"印刷用紙の設定を確認してください。"};
    String text;
    for (int w = 0; w < 6; ++w)
        text += words[std::size_t(page * 7 + row * 3 + w) % std::size(words)];
    return text;
}

inline void DrawTextPage(TCanvas& c, int page)
{
    c.Font().SetName(u"ＭＳ 明朝");
    c.Font().SetHeight(-60);
    c.TextOut(150, 150, u"月次報告書　第" + FromAscii(std::to_string(page)) + u"頁");
    c.Font().SetHeight(-35);
    for (int row = 0; row < kTextRows; ++row) {
        const int y = 300 + row * 62;
        c.TextOut(150, y, TextRow(page, row));
        c.MoveTo(150, y + 50);
        c.LineTo(2000, y + 50);
    }
}

inline void DrawTextPage(QPainter& p, int page)
{
    // "ＭＳ 明朝" is set in IPAMincho.
    QFont font(QStringLiteral("IPAMincho"));
    font.setPixelSize(60);
    p.setFont(font);
    p.drawText(150, 150 + 52, QStringLiteral("月次報告書　第%1頁").arg(page));
    font.setPixelSize(35);
    p.setFont(font);
    for (int row = 0; row < kTextRows; ++row) {
        const int y = 300 + row * 62;
        const String text = TextRow(page, row);
        p.drawText(150, y + 30, QString::fromUtf16(text.data(), qsizetype(text.size())));
        p.drawLine(150, y + 50, 2000, y + 50);
    }
}

} // namespace bench
