<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- SPDX-License-Identifier: MIT -->
<!-- The Japanese of the messages the toolkit composes for its user (platform::Message). -->
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>qvprev</name>
    <message>
        <source>Stream read error</source>
        <translation>ストリームを読み込めません</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>ストリームに書き込めません</translation>
    </message>
    <message>
        <source>Cannot open file %1. %2</source>
        <translation>ファイル %1 を開けません。%2</translation>
    </message>
    <message>
        <source>Cannot write file %1. %2</source>
        <translation>ファイル %1 に書き込めません。%2</translation>
    </message>
    <message>
        <source>Cannot create file %1. %2</source>
        <translation>ファイル %1 を作成できません。%2</translation>
    </message>
    <message>
        <source>Cannot seek in file %1. %2</source>
        <translation>ファイル %1 の読み書きの位置を移せません。%2</translation>
    </message>
    <message>
        <source>Cannot resize file %1. %2</source>
        <translation>ファイル %1 の大きさを変えられません。%2</translation>
    </message>
    <message>
        <source>The file is in use by another stream.</source>
        <translation>ファイルは別のストリームが使用中です。</translation>
    </message>
    <message>
        <source>Cannot create the output folder %1</source>
        <translation>出力フォルダ %1 を作成できません</translation>
    </message>
    <message>
        <source>Cannot write the document into %1</source>
        <translation>文書を %1 に書き込めません</translation>
    </message>
    <message>
        <source>Cannot create the print document: %1</source>
        <translation>印刷文書を作成できません: %1</translation>
    </message>
    <message>
        <source>Cannot start the print document</source>
        <translation>印刷文書を開始できません</translation>
    </message>
    <message>
        <source>Cannot start a new page of the print document</source>
        <translation>印刷文書の次のページを開始できません</translation>
    </message>
    <message>
        <source>Cannot write the print document: %1</source>
        <translation>印刷文書を書き込めません: %1</translation>
    </message>
    <message>
        <source>No printer is installed</source>
        <translation>プリンタがインストールされていません</translation>
    </message>
    <message>
        <source>Printing in progress</source>
        <translation>印刷中です</translation>
    </message>
    <message>
        <source>Printer is not currently printing</source>
        <translation>プリンタは印刷中ではありません</translation>
    </message>
    <message>
        <source>No memory for the printer&apos;s device mode</source>
        <translation>プリンタの設定を保持するメモリがありません</translation>
    </message>
    <message>
        <source>Printer index out of range</source>
        <translation>プリンタの番号が範囲外です</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot; is not installed</source>
        <translation>プリンタ「%1」はインストールされていません</translation>
    </message>
    <message>
        <source>The rendered document could not be read back: the document was not printed</source>
        <translation>印刷用に作った文書を読み戻せません。文書は印刷されませんでした</translation>
    </message>
    <message>
        <source>The CUPS scheduler does not answer (silent for 2 seconds): the document was not printed</source>
        <translation>CUPS が応答しません（2 秒間応答なし）。文書は印刷されませんでした</translation>
    </message>
    <message>
        <source>Unknown picture file extension (%1)</source>
        <translation>画像ファイルの拡張子 (%1) を扱えません</translation>
    </message>
    <message>
        <source>JPEG image is not valid</source>
        <translation>JPEG 画像が正しくありません</translation>
    </message>
    <message>
        <source>Bitmap image is not valid</source>
        <translation>ビットマップ画像が正しくありません</translation>
    </message>
    <message>
        <source>Icon image is not valid</source>
        <translation>アイコン画像が正しくありません</translation>
    </message>
    <message>
        <source>%1 image is not valid</source>
        <translation>%1 画像が正しくありません</translation>
    </message>
    <message>
        <source>%1 image is too large</source>
        <translation>%1 画像が大きすぎます</translation>
    </message>
    <message>
        <source>The picture is too large</source>
        <translation>画像が大きすぎます</translation>
    </message>
    <message>
        <source>Invalid enhanced metafile: %1</source>
        <translation>拡張メタファイルが正しくありません: %1</translation>
    </message>
    <message>
        <source>Invalid Windows metafile: %1</source>
        <translation>Windows メタファイルが正しくありません: %1</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>不明なエラーです</translation>
    </message>
</context>
</TS>
