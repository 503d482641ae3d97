// SPDX-License-Identifier: MIT
// An article of Japanese paragraphs flowed over as many A4 pages as it needs, with the
// kinsoku rules: no row begins with "。" or "」", none ends with "「" or "（".
//
//   article              shows the article in the preview window (close it to end)
//   article "qvprev PDF" prints it on the named printer without a preview ("qvprev PDF"
//                        writes Article.pdf into ~/PDF)
//
// StringListOut sets rows until the page is full and leaves the rest of the text in the
// list, so the document is a loop: flow, and while text is left, start a new page.
#include "platform/rtl/StringList.h"
#include "platform/spool/Printers.h"
#include "platform/ui/Application.h"
#include "preview/qvPrev.h"
#include "printer/qvSetPrinter.h"

#include <cstdio>
#include <string>

namespace {

const char16_t* const kParagraphs[] = {
    u"「印刷プレビュー」は、帳票を紙に出す前に画面で確かめるための仕組みである。利用者は頁を送り、"
    u"拡大し、必要なら用紙や給紙口を選び直してから印刷する。",
    u"日本語の文章を組むときには、行頭に句読点や閉じ括弧を置かず、行末に開き括弧を残さないという"
    u"決まりがある。これを禁則処理と呼ぶ。たとえば「。」や「、」、「」」や「）」は行の頭に来ては"
    u"ならず、「「」や「（」は行の終わりに来てはならない。",
    u"このツールキットの段落出力は、段落ごとに行を分け、行末の開き括弧を次の行へ送り出し、行頭に"
    u"来る句読点を前の行へ追い込む。送り出しや追い込みで生じた余白は、その行の文字間に割り振られる"
    u"ので、両端揃えの行は欄の幅いっぱいに並ぶ。",
    u"頁が一杯になると、まだ組まれていない文章は一覧に残る。呼び出し側は新しい頁を開き（NewPage）、"
    u"同じ一覧でもう一度呼び出せばよい。こうして長い記事も、何頁にもわたって途切れなく流し込める。",
    u"請求書や納品書のような業務帳票では、明細の備考欄や約款の文面に、この機能がよく使われる。"
    u"「お支払いは、請求日から三十日以内にお願いいたします。」といった文も、句点が行頭に来ることなく"
    u"読みやすく組まれる。",
    u"半角の英数字、たとえば「PDF」や「CUPS」、「A4」のような語は、語の途中で切られず、まとめて次の"
    u"行へ送られる。全角と半角が混じった文でも（括弧の中でも）、行の幅は揃う。",
};

constexpr Integer kMargin = 200;   // 2 cm on every side
constexpr Integer kTextTop = 420;  // below the heading
constexpr Integer kRowHeight = 64; // 4 mm characters, 6.4 mm apart

// Text, a number and more text. (Appending rather than "literal" + string keeps GCC 12's
// false -Wrestrict warnings away in optimised builds.)
String WithNumber(std::u16string_view before, int n, std::u16string_view after)
{
    String text(before);
    text += FromAscii(std::to_string(n));
    text += after;
    return text;
}

// The article's paragraphs: five sections of six paragraphs, each section with a heading
// paragraph of its own.
void FillArticle(TStringList& list)
{
    for (int section = 1; section <= 5; ++section) {
        list.Add(WithNumber(u"第", section, u"節"));
        for (const char16_t* paragraph : kParagraphs) {
            String indented(u"　"); // an ideographic space indents each paragraph
            indented += paragraph;
            list.Add(indented);
        }
        list.Add(u"");
    }
}

void DrawPageFrame(TqvPrev& prev, int page)
{
    TCanvas* canvas = prev.Canvas();
    canvas->Font().SetName(u"ＭＳ Ｐゴシック");
    canvas->Font().SetHeight(-30);
    canvas->Brush().SetStyle(bsClear);
    if (page == 1) {
        canvas->Font().SetHeight(-70);
        canvas->TextOut(kMargin, kMargin, u"印刷と禁則処理");
        canvas->Font().SetHeight(-30);
    }
    const String footer = WithNumber(u"－ ", page, u" －");
    canvas->TextOut((prev.PaperWidth() - canvas->TextWidth(footer)) / 2, prev.PaperHeight() - kMargin + 60,
                    footer);
    // The body text's font.
    canvas->Font().SetName(u"ＭＳ 明朝");
    canvas->Font().SetHeight(-40);
}

void DrawArticle(TqvPrev& prev)
{
    TStringList article;
    FillArticle(article);
    prev.BeginDoc();
    int page = 1;
    for (;;) {
        DrawPageFrame(prev, page);
        const Integer top = page == 1 ? kTextTop : kMargin;
        prev.StringListOut(article, {foJustify}, kMargin, prev.PaperWidth() - kMargin, top,
                           prev.PaperHeight() - kMargin - kRowHeight, kRowHeight, 2);
        if (article.Count() == 0)
            break;
        prev.NewPage();
        ++page;
    }
    prev.EndDoc();
}

bool KnownPrinter(const String& wanted)
{
    auto upper = [](String s) {
        for (char16_t& c : s)
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - 32);
        return s;
    };
    for (const String& name : Printer()->Printers())
        if (upper(name) == upper(wanted))
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    Application->Initialize();
    Application->SetTitle(u"Article");
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [PRINTER]\n", argv[0]);
        return 2;
    }

    TqvPrev prev(nullptr);
    prev.SetTitle(u"Article");
    if (argc == 2) {
        const String printer = FromUtf8(argv[1]);
        if (!KnownPrinter(printer)) {
            std::fprintf(stderr, "no printer named %s\n", argv[1]);
            return 1;
        }
        prev.qvSetPrinter()->SetPrinterName(printer);
    }
    DrawArticle(prev);
    if (argc == 2) {
        prev.Print();
        std::printf("printed %d pages on %s\n", int(prev.PageCount()),
                    ToUtf8(prev.qvSetPrinter()->PrinterName()).c_str());
    } else {
        prev.ShowModal();
    }
    return 0;
}
