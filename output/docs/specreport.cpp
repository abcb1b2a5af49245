/*
 * Writes a form's specification as a Shift-JIS CSV file and starts a program to show it. runReport
 * drives the whole path: writeReport lets a Writer gather rows from the form, encodes the joined
 * text and stores it in the report folder, then launchFor decides what is started on that file.
 * The report kind steers each stage, from the file name to the sections written. The sections
 * append to one shared row list, so the order of calls in Writer::build is the order of lines in
 * the file. Marker lines such as [@TagData] and [@DistributeData] separate the blocks.
 */
#include "output/docs/specreport.h"

#include "engine/base/formgrammar.h"
#include "engine/base/sinks/atomicfilesink.h"
#include "engine/data/reportbindings.h"
#include "engine/data/taglists.h"
#include "engine/model/excelsettings.h"
#include "engine/model/formdocument.h"
#include "engine/model/ladderbands.h"
#include "engine/model/printobjs.h"
#include "engine/run/objectkinds.h"
#include "platform/codepage.h"
#include "platform/launch.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace specreport {

namespace {

const QString kYes = QStringLiteral("〇");
const QString kNo = QStringLiteral("×");

// A connection string with its password attributes left out.
QString connectionWithoutPassword(const QString &text)
{
    // Keys are compared trimmed and in lower case, so " PWD =x" is dropped too:
    // "DSN=a;Pwd=x;UID=u" becomes "DSN=a;UID=u". The remaining parts keep their order and
    // spelling, and empty parts stay, so a trailing semicolon survives.
    QStringList kept;
    for (const QString &part : text.split(u';')) {
        const QString key = part.section(u'=', 0, 0).trimmed().toLower();
        if (key == QLatin1String("password") || key == QLatin1String("pwd"))
            continue;
        kept.append(part);
    }
    return kept.join(u';');
}

} // namespace

QString reportFileName(ReportKind kind)
{
    // writeReport and launchFor both take the name from here, so the file that is started is the
    // one just written. The base name also selects the form the report program opens.
    switch (kind) {
    case ReportKind::CsvBindings: return QStringLiteral("ReportCsvDist.csv");
    case ReportKind::DbBindings: return QStringLiteral("ReportAdo.csv");
    default: return QStringLiteral("Report.csv");
    }
}

QStringList secondDataLines(const FormDocument &doc)
{
    QStringList lines;
    SplitDataRecordLines(doc.data.m_strDistText, lines);
    return lines;
}

int bindingCount(const FormDocument &doc)
{
    // The second data file's lines take three more lines of the list: its
    // heading and room around it.
    const qsizetype second = secondDataLines(doc).size();
    // With 100 bound tags and 5 second-data lines the count is 100 + 5 + 3 = 108; without second
    // data the three extra lines are not added.
    return int(boundTags(doc).size()) + (second > 0 ? int(second) + 3 : 0);
}

QString refusalReason(const FormDocument &doc, const Options &options)
{
    // An empty string means the report may be made. Neither Writer nor writeReport asks this, so a
    // caller that wants the limits kept has to ask before it writes. The limit of 162 applies only
    // to the basic report with its binding list, which packs three entries to a row and so needs
    // 54 rows for 162 entries.
    const int count = bindingCount(doc);
    if (options.kind == ReportKind::Basic && options.withBindings && count > 162)
        return QStringLiteral("the form has %1 bindings; the binding list holds 162 at most")
            .arg(count);
    if (options.kind == ReportKind::CsvBindings && count == 0)
        return QStringLiteral("the form binds no tag to a data column");
    // Judged by the form's field list and not by the binding count, because the database lines
    // look up their column names in that list.
    if (options.kind == ReportKind::DbBindings && doc.data.m_dbFields.empty())
        return QStringLiteral("the form has no database fields");
    return QString();
}

Writer::Writer(const FormDocument &doc, const Options &options)
    : m_doc(doc), m_options(options), m_rows(doc, options.mode)
{
}

void Writer::field(const QString &label, const QString &value)
{
    // The value is joined on as it stands. A text that may hold a comma or a quote has to be
    // prepared by the caller, as the calls with fieldText and quotedText do, or it would spill
    // into further cells.
    row(label + u',' + value);
}

QString Writer::build()
{
    // Clearing first lets build be called again on the same Writer without repeating the earlier
    // rows.
    m_rows.clear();
    // Only the basic report has a control form variant; the two binding reports treat a control
    // form like any other and write the first section and the binding list.
    const bool control = m_options.kind == ReportKind::Basic && m_doc.control.m_nCtrlFormType != 0;
    if (control) {
        writeControlFormSection();
        writeFormSettingRows(true);
    } else {
        writeFirstSection();
        // The layout rows come before the settings and the objects, and a form gets ladder rows or
        // sticker rows, never both. The binding list is optional here, while for the two binding
        // reports below it is the main content.
        if (m_options.kind == ReportKind::Basic) {
            if (normal() && m_doc.layout.m_nSheetType == 2)
                writeLadderRows();
            else if (normal() && m_doc.layout.m_nSheetType == 1)
                writeStickerRows();
            writeFormSettingRows(false);
            writeObjectRows();
            if (m_options.withBindings)
                writeBindingList();
        } else {
            writeBindingList();
        }
    }
    QString text;
    for (const QString &line : m_rows.lines())
        text += line + u'\n';
    return text;
}

void Writer::writeFirstSection()
{
    row(QStringLiteral("[@TagData]"));
    field(QStringLiteral("FormName"), fieldText(QFileInfo(m_doc.header.m_strFormPath).fileName()));
    const int sheet = m_doc.layout.m_nSheetType;
    if (sheet == 1)
        row(QStringLiteral("ﾌｫｰﾑﾀｲﾌﾟ,ｼｰﾙﾀｲﾌﾟ %1行 %2列")
                .arg(m_doc.layout.m_nStickerRows)
                .arg(m_doc.layout.m_nStickerCols));
    else
        field(QStringLiteral("ﾌｫｰﾑﾀｲﾌﾟ"),
              sheet == 0   ? QStringLiteral("集計表ﾀｲﾌﾟ")
              : sheet == 2 ? QStringLiteral("ﾗﾀﾞｰﾀｲﾌﾟ")
              : sheet == 4 ? QStringLiteral("ｸﾛｽ集計ﾀｲﾌﾟ")
                           : QString());
    // The database and CSV reports leave the function early with a short heading block. They also
    // skip the closing [@DistributeData] line, which writeBindingList writes for them; adding it
    // here would give them the marker twice.
    if (m_options.kind == ReportKind::DbBindings) {
        field(QStringLiteral("接続文字"), fieldText(connectionWithoutPassword(m_doc.data.m_strConnect)));
        field(QStringLiteral("SQL文"), fieldText(m_doc.data.m_strSql));
        return;
    }
    if (m_options.kind == ReportKind::CsvBindings) {
        field(QStringLiteral("読込時ﾏｸﾛ"), singleLine(m_options.selectionMacro));
        return;
    }
    const PaperSettings &paper = m_doc.paper;
    // Only the user-defined paper name is followed by a height and a width; other papers are
    // identified by their name alone.
    if (paper.m_szPaperName == QStringLiteral("ユーザー"))
        row(QStringLiteral("用紙,%1設定 縦:%2 横:%3")
                .arg(paper.m_szPaperName)
                .arg(paper.m_nPaperHeight)
                .arg(paper.m_nPaperWidth));
    else
        field(QStringLiteral("用紙"), fieldText(paper.m_szPaperName));
    field(QStringLiteral("向き"),
          paper.m_nOrientation == 0 ? QStringLiteral("縦向") : QStringLiteral("横向"));
    if (paper.m_nFoldCount > 0)
        field(QStringLiteral("折返"), QStringLiteral("折返%1回").arg(paper.m_nFoldCount));
    field(QStringLiteral("選択ﾏｸﾛ"), quotedText(m_options.selectionMacro));
    // Column numbers are stored from 0 and shown from 1, and the first negative entry ends the
    // list: {0, 2, -1, -1} becomes "1,3". The quotes keep the commas inside one cell. A list that
    // starts with a negative number writes no row at all.
    auto columns = [&](const QString &label, const std::array<int, 4> &list) {
        if (list[0] < 0)
            return;
        QString value;
        for (int i = 0; i < 4 && list[i] >= 0; ++i)
            value += (i ? QStringLiteral(",%1") : QStringLiteral("%1")).arg(list[i] + 1);
        field(label, u'"' + value + u'"');
    };
    columns(QStringLiteral("ﾌﾞﾚｰｸｶﾗﾑ"), m_doc.data.m_nDistBreak);
    columns(QStringLiteral("ｼﾌﾄｶﾗﾑ"), m_doc.data.m_nDistSlide);
    field(QStringLiteral("ｽｷｯﾌﾟ"), m_doc.data.m_nDistSkipLines
                                        ? QStringLiteral("%1 行").arg(m_doc.data.m_nDistSkipLines)
                                        : kNo);
    field(QStringLiteral("ﾄｯﾌﾟﾌｫｰﾑ"), m_doc.data.m_bDistTopForm ? kYes : kNo);
    field(QStringLiteral("ﾀｲﾄﾙ設定"), m_doc.data.m_bDistTitleRows ? kYes : kNo);
    // Sort keys: (column, kind 0 text / 1 number, descending) triples; the
    // list ends at the first without a column.
    const auto &keys = m_doc.data.m_nDistTriples;
    // Unlike the lists above, these columns are stored from 1, so they are written unchanged and 0
    // ends the list. The triple (3, 1, 1) in first place gives "Sort_1,1：3列 数値型 降順"; both %1 marks
    // take the key's number from the first arg call.
    for (int k = 0; k < int(keys.size()) / 3 && keys[size_t(3 * k)] > 0; ++k)
        row(QStringLiteral("Sort_%1,%1：%2列 %3 %4")
                .arg(k + 1)
                .arg(keys[size_t(3 * k)])
                .arg(keys[size_t(3 * k + 1)] == 1 ? QStringLiteral("数値型")
                                                  : QStringLiteral("文字型"),
                     keys[size_t(3 * k + 2)] != 0 ? QStringLiteral("降順")
                                                  : QStringLiteral("昇順")));
    field(QStringLiteral("CSVﾌｧｲﾙ文字ｾｯﾄ"),
          nameAt({QStringLiteral("自動"), QStringLiteral("SJIS"), QStringLiteral("EUC"),
                  QStringLiteral("UTF8")},
                 m_doc.options.m_nTextDataType));
    // Here the stored value 0 earns the yes mark, the reverse of the double-quote option on the
    // next row, where 1 does.
    field(QStringLiteral("CSVTrim"), m_doc.options.m_bCsvTrim == 0 ? kYes : kNo);
    field(QStringLiteral("DoublQrt"), m_doc.options.m_bDoubleQuote == 1 ? kYes : kNo);
    if (m_doc.options.m_bDbTrim == 1)
        field(QStringLiteral("DBTrim"), QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ読込時ﾄﾘﾑ 〇"));
    field(QStringLiteral("追加CSV"),
          m_doc.data.m_nAddCsvCount > 0 ? QStringLiteral("有") : QStringLiteral("無"));
    // Only the first element of each added-CSV list is reported, whatever the count. The type row
    // appears only for type 1, data appended to the end of the main CSV.
    if (m_doc.data.m_nAddCsvCount > 0) {
        field(QStringLiteral("追加スキップ"),
              QStringLiteral("ｽｷｯﾌﾟ行数：%1 行").arg(m_doc.data.m_nAddCsvS[0]));
        if (m_doc.data.m_nAddCsvT[0] == 1)
            field(QStringLiteral("追加CSVタイプ"), QStringLiteral("ﾒｲﾝCSVの末尾に追加"));
    }
    // Closes the heading block of the basic report; the layout, setting and object rows that build
    // adds next belong under this marker.
    row(QStringLiteral("[@DistributeData]"));
}

void Writer::writeControlFormSection()
{
    // Replaces the first section when the basic report describes a control form. It writes both
    // markers itself, then the rows of one of three types: 1 switches forms by a column's data, 2
    // prints several page forms, 3 uses an Excel template. Another type leaves the block after
    // [@DistributeData] empty until the setting rows follow.
    const ControlFormSettings &c = m_doc.control;
    row(QStringLiteral("[@TagData]"));
    field(QStringLiteral("FormName"), fieldText(QFileInfo(m_doc.header.m_strFormPath).fileName()));
    field(QStringLiteral("ｽﾌﾟｰﾙ"), nameAt({QStringLiteral("ﾌﾟﾘﾝﾀ毎に１ｽﾌﾟｰﾙ"),
                                           QStringLiteral("１ｽﾌﾟｰﾙで印刷"),
                                           QStringLiteral("毎ﾍﾟｰｼﾞ1ｽﾌﾟｰﾙ")},
                                          c.m_nSpoolTyp));
    field(QStringLiteral("ｽｷｯﾌﾟ"), c.m_nSkipData ? QStringLiteral("する") : QStringLiteral("しない"));
    field(QStringLiteral("ﾌｫｰﾑ毎読み込み時ﾏｸﾛ　"),
          c.m_nMacroFg ? QStringLiteral("有効") : QStringLiteral("無効"));
    row(QStringLiteral("ｶﾗﾑ,%1ｶﾗﾑ目").arg(c.m_nFormColm + 1));
    row(QStringLiteral("[@DistributeData]"));
    if (c.m_nCtrlFormType == 1) {
        row(QStringLiteral("タイプ,スイッチフォーム"));
        row(QStringLiteral(",切替情報,,指定列, %1,").arg(c.m_nFormColm + 1));
        // A default form of just ".qvf" is an extension without a name and is reported as none
        // (なし); an empty string writes no row at all.
        if (!c.m_strDefaultForm.isEmpty())
            row(QStringLiteral(",切替情報,,該当ﾃﾞｰﾀ,ﾃﾞﾌｫﾙﾄﾌｫｰﾑ,")
                + (c.m_strDefaultForm == QStringLiteral(".qvf") ? QStringLiteral("なし")
                                                                : fieldText(c.m_strDefaultForm)));
        for (const CTRLFORM &entry : c.m_ctrlForms)
            row(QStringLiteral(",切替情報,,該当ﾃﾞｰﾀ,") + fieldText(entry.data) + u','
                + fieldText(entry.formFile));
    } else if (c.m_nCtrlFormType == 2) {
        row(QStringLiteral("タイプ,マルチページフォーム"));
        if (c.m_nMultBreakColm >= 0)
            row(QStringLiteral(",,,,ブレーク指定列,%1").arg(c.m_nMultBreakColm));
        int n = 0;
        // Page forms are numbered from 1 in their stored order, and the entry's kind is added in
        // brackets after the file name, so the two share one cell.
        for (const CTRLFORM &entry : c.m_ctrlForms)
            row(QStringLiteral(",印刷ﾌｫｰﾑ,,, %1,").arg(++n)
                + fieldText(QStringLiteral("%1 【%2】")
                                .arg(entry.formFile,
                                     nameAt({QStringLiteral("明細タイプ"),
                                             QStringLiteral("単票タイプ"),
                                             QStringLiteral("鏡用で１頁")},
                                            entry.kind))));
    } else if (c.m_nCtrlFormType == 3) {
        const QString type = QStringLiteral("タイプ,EXCELテンプレートフォーム");
        row(type + QStringLiteral(",,,ファイル名,") + fieldText(c.m_strExcelTmpName));
        row(type + QStringLiteral(",,,運用のURL ﾊﾟｽ,") + fieldText(c.m_strXslTmpOperatPath));
        row(type + QStringLiteral(",,,出力ｼｰﾄｲﾝﾃﾞｯｸｽ,") + fieldText(c.m_strXslTmpSheetIdx));
    }
}

void Writer::writeFormSettingRows(bool controlVariant)
{
    // Shared by control forms and ordinary ones; the control variant differs only in leaving out
    // the two image folder rows. Nearly every row depends on its setting being present, so a
    // missing row means the setting is off or empty.
    if (!normal())
        return;
    const FormOptions &o = m_doc.options;
    const DataSettings &d = m_doc.data;
    // Modes 1 and 2 have names; another nonzero mode still writes its start column, end column and
    // repeat count, with the name left blank.
    if (d.m_nDistMode != 0)
        row(QStringLiteral(",ﾃﾞｰﾀ読込加工,,,")
            + (d.m_nDistMode == 1   ? QStringLiteral("明細パック")
               : d.m_nDistMode == 2 ? QStringLiteral("逆明細パック")
                                    : QString())
            + QStringLiteral(",開始列=%1 終了列=%2 繰返=%3")
                  .arg(d.m_nDistModeValues[0])
                  .arg(d.m_nDistModeValues[1])
                  .arg(d.m_nDistModeValues[2]));
    const EXCELCONVINFO excel = ExcelConvInfoOf(m_doc.output);
    if (excel.nExcelOutput) {
        // The list type wins over the sheet split: with nFormKind 1 the sheet mode is not looked
        // at. The number mode is appended after a space, so one cell might read "シートに分割 数値書式化".
        QString value = excel.nFormKind == 1    ? QStringLiteral("リストタイプ")
                        : excel.nSheetMode == 1 ? QStringLiteral("シートに分割")
                                                : QStringLiteral("通常");
        value += u' ' + nameAt({QStringLiteral("生データ"), QStringLiteral("数値書式化"),
                                QStringLiteral("文字列で出力")},
                               excel.nNumberMode);
        // The report program breaks the cell at the written "\n".
        if (!excel.szCellNameTags.isEmpty())
            value += QStringLiteral("\\n(ｾﾙ名登録ﾀｸﾞ：") + excel.szCellNameTags + u')';
        row(QStringLiteral(",ファイル出力,,,EXCEﾌｧｲﾙ出力,") + fieldText(value));
    }
    const HTMLCONVINFO html = HtmlConvInfoOf(m_doc.output);
    if (html.nOutput) {
        QString value = html.nListType == 1 ? QStringLiteral("リストタイプ ") : QString();
        value += QStringLiteral("イメージ解像度:%1 ").arg(html.nImageResolution);
        value += html.nDrawMode == 1 ? QStringLiteral("線描画：Canvas") : QStringLiteral("線描画：SVG");
        row(QStringLiteral(",ファイル出力,,,HTMLﾌｧｲﾙ出力,") + value);
    }
    // 1 stands for the displayed data and 2 for the raw data; other values write no row.
    if (o.m_bCsvOut == 1 || o.m_bCsvOut == 2)
        row(QStringLiteral(",ファイル出力,,,CSVﾌｧｲﾙ出力,")
            + (o.m_bCsvOut == 2 ? QStringLiteral("生ﾃﾞｰﾀ") : QStringLiteral("表示ﾃﾞｰﾀ")));
    const QString viewer = QStringLiteral(",ﾋﾞｭｱｰ等使用時,,,");
    // The password itself never leaves the form: the report only says one is set.
    if (!m_doc.locks.m_strPrintPassword.isEmpty())
        row(viewer + QStringLiteral("パスワード,○"));
    if (o.m_bCache)
        row(viewer + QStringLiteral("ｷｬｯｯｼｭに残す"));
    if (o.m_nPrintPhase)
        row(viewer + QStringLiteral("両面印刷,"));
    if (o.m_nPrintCopies > 1)
        row(viewer + QStringLiteral("印刷ｺﾋﾟｰ枚数,%1").arg(o.m_nPrintCopies));
    if (!o.m_strPrintDevice.isEmpty())
        row(viewer + QStringLiteral("使用ﾌﾟﾘﾝﾀ名,") + fieldText(o.m_strPrintDevice));
    if (o.m_nPrintDefaultSource)
        row(viewer + QStringLiteral("切替トレー№,%1").arg(o.m_nPrintDefaultSource));
    const ImageListSettings &images = m_doc.imageList;
    const QString image = QStringLiteral(",ｲﾒｰｼﾞ情報,");
    if (!controlVariant && !images.m_strImageFolder.isEmpty())
        row(image + QStringLiteral("ﾃﾞｨﾚｸﾄﾘ,,編集時用,") + fieldText(images.m_strImageFolder));
    if (!controlVariant && !images.m_strImageFolder2.isEmpty())
        row(image + QStringLiteral("ﾃﾞｨﾚｸﾄﾘ,,運用時用,") + fieldText(images.m_strImageFolder2));
    // The count comes from the form's data, so it is forced into 0 to kMaxImages before it is used
    // to index the id and file lists. A negative count gives no rows.
    const int count = std::clamp(images.m_nImageCount, 0, ImageListSettings::kMaxImages);
    for (int i = 0; i < count; ++i)
        row(image + QStringLiteral(",,") + fieldText(images.m_imageIds[i]) + u','
            + fieldText(images.m_imageFiles[i]));
}

void Writer::writeLadderRows()
{
    const auto &v = m_doc.layout.m_nLadderValues;
    // Divides the stored value by 100 and keeps one decimal, so 1250 is written as 12.5.
    auto mm = [](int value) { return QString::number(value / 100.0, 'f', 1); };
    const QString name = QStringLiteral(",[ﾗﾀﾞｰ情報],,,");
    // Stored order: left, right, top, header, detail, detail footer, page
    // footer, print start of later pages, report-footer height.
    row(name + QStringLiteral("横境界,左側=%1　右側=%2").arg(mm(v[0]), mm(v[1])));
    // Vertical positions are negated before they are formatted: a stored -2500 reads 25.0. The
    // horizontal borders above keep their sign.
    QString edges = QStringLiteral("高さ境界,topEdge=%1　hedEdge=%2 dadaEdge=%3 legEdge=%4 footEdge=%5")
                        .arg(mm(-v[2]), mm(-v[3]), mm(-v[4]), mm(-v[5]), mm(-v[6]));
    if (v[ladder::kReportFooterHeight] != 0)
        edges += QStringLiteral(" reportfooterEdge=%1").arg(mm(-v[ladder::kReportFooterHeight]));
    row(name + edges);
    int n = 0;
    for (const auto &group : m_doc.layout.m_ladderGroups) {
        const QString g = QStringLiteral(",[ﾗﾀﾞｰ情報],,ｸﾞﾙｰﾌﾟ_%1,").arg(++n);
        if (group->m_nBreakTagCount > 0) {
            QString tags;
            // Bounded by the array size as well as by the stored count, so too large a count
            // cannot read past the last tag. Two tags A and B give "<A> <B> ".
            for (int i = 0; i < group->m_nBreakTagCount && i < CRaderGroup::kMaxBreakTags; ++i)
                tags += QStringLiteral("<%1> ").arg(group->m_strBreakTags[i]);
            row(g + QStringLiteral("ﾌﾞﾚｰｸﾀｸﾞ,") + fieldText(tags));
        }
        row(g + QStringLiteral("高さ,ﾍｯﾀﾞ=%1 ﾌｯﾀ=%2")
                    .arg(-group->m_nHeaderHeight)
                    .arg(-group->m_nFooterHeight));
        if (group->m_bFooterFirst)
            row(g + QStringLiteral(" ,グル-プﾌｯﾀを明細最下のﾌｯﾀ上に印刷"));
        if (group->m_bPageBreak)
            row(g + QStringLiteral(" ,ﾌﾞﾚｰｸ時改ページの有"));
        if (group->m_bHeaderEachPage)
            row(g + QStringLiteral(" ,改ページ時ヘッダーを表示する"));
    }
}

void Writer::writeStickerRows()
{
    const LayoutSettings &l = m_doc.layout;
    auto mm = [](int value) { return QString::number(value / 100.0, 'f', 1); };
    const QString name = QStringLiteral(",[ｼｰﾙ情報],,,");
    row(name + QStringLiteral("分割数,行=%1　列=%2").arg(l.m_nStickerRows).arg(l.m_nStickerCols));
    row(name + QStringLiteral("開始位置,left=%1　top=%2").arg(mm(l.m_nStickerStartX), mm(l.m_nStickerStartY)));
    row(name + QStringLiteral("ｼｰﾙの大きさ,幅=%1　高さ=%2").arg(mm(l.m_nStickerWidth), mm(l.m_nStickerHeight)));
    // 1 means column by column; any other value is reported as row by row.
    row(name + QStringLiteral("印刷の順番,")
        + (l.m_nStickerOrder == 1 ? QStringLiteral("列毎") : QStringLiteral("行毎")));
}

void Writer::writeObjectRows()
{
    // Kind by kind in the report's order; the hidden data objects keep a
    // list of their own.
    const auto writeList = [&](const ObjectKindDescriptor &kind, const auto &objects) {
        // nextObject is called for each object of the list, including those of other kinds, while
        // countObject runs only after reportRows has accepted one. Moving nextObject behind the
        // type test would change it from a step through the whole list to a step through one kind.
        // The type is tested first because && stops there, so a kind's reportRows is never handed
        // an object with another print type.
        m_rows.startList();
        for (const CDrawObj *object : objects) {
            m_rows.nextObject();
            if (object->m_nPrintType == kind.printType && kind.reportRows(*object, m_rows))
                m_rows.countObject();
        }
    };
    for (const ObjectKindDescriptor *kind :
         EngineObjectKinds().InOrder(&ObjectKindDescriptor::reportOrder)) {
        // A kind without a reportRows function has nothing to report and is passed over before
        // startKind, so it leaves no trace in the row state.
        if (!kind->reportRows)
            continue;
        m_rows.startKind();
        writeList(*kind, m_doc.m_objects);
        writeList(*kind, m_doc.m_dataObjects);
    }
}

QString Writer::tagKindName(const QString &tag) const
{
    // The owner as the engine names it in detail (1 table ... 9 stamp).
    const QString bare = tag.section(u'(', 0, 0);
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    const auto ownerOf = [&](const CDrawObj *object) {
        const ObjectKindDescriptor *descriptor = kinds.Find(object);
        return descriptor && descriptor->tagOwner ? descriptor->tagOwner(*object, bare, 1) : 0;
    };
    // 0 means no owner yet, and the first match wins: the marks first, then the form's objects in
    // list order, then the hidden data objects. Each loop asks only while kind is still 0, so a
    // later object with the same tag cannot replace the earlier answer. If nothing claims the tag,
    // 0 picks the empty name at the head of the list below.
    int kind = 0;
    // The table's and the cross tables' bindings are named by their marks.
    if (bare.startsWith(QStringLiteral("@T@")))
        kind = 1;
    else if (bare.startsWith(QStringLiteral("@C@")))
        kind = 8;
    // An empty tag (a second-CSV line without one) names no object.
    for (const CDrawObj *object : m_doc.m_objects)
        if (!kind && !bare.isEmpty())
            kind = ownerOf(object);
    for (const CDataObj *data : m_doc.m_dataObjects)
        if (!kind && !bare.isEmpty())
            kind = ownerOf(data);
    return nameAt({QString(), QStringLiteral("ﾃｰﾌﾞﾙ"), QStringLiteral("ﾃｷｽﾄ"),
                   QStringLiteral("ﾊﾞｰｺｰﾄﾞ"), QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ"), QStringLiteral("ｸﾞﾘｯﾄﾞ"),
                   QStringLiteral("ﾃﾞｰﾀｵﾌﾞｼﾞｪｸﾄ"), QStringLiteral("ｸﾞﾗﾌｵﾌﾞｼﾞｪｸﾄ"),
                   QStringLiteral("ｸﾛｽﾃｰﾌﾞﾙ"), QStringLiteral("印鑑")},
                  kind);
}

void Writer::writeBindingList()
{
    const bool database = m_options.kind == ReportKind::DbBindings;
    const std::vector<STR_ITEM> entries = boundTags(m_doc, database ? 1 : 0);
    // Replaces the internal marks with readable names for display only. The kind lookup in
    // entryText still gets the raw tag, because tagKindName recognizes tables and cross tables by
    // those marks. The cross table mark is replaced only in the basic report's three-across grid.
    auto tagText = [&](QString tag, bool across) {
        tag.replace(QStringLiteral("@T@"), QStringLiteral("ﾃ－ﾌﾞﾙ"));
        if (across)
            tag.replace(QStringLiteral("@C@"), QStringLiteral("ｸﾛｽ_T"));
        return tag;
    };
    auto entryText = [&](const STR_ITEM &e, bool across) {
        return QStringLiteral("%1,").arg(e.nRow) + fieldText(tagText(e.strValue, across)) + u','
               + tagKindName(e.strValue);
    };
    if (m_options.kind == ReportKind::Basic) {
        row(QStringLiteral("[@GridData],DistGrid"));
        // Rounds up to the number of rows, and the entries then run down the columns instead of
        // across. With 7 entries r is 3: the first row holds entries 0, 3 and 6, the second 1 and
        // 4, the third 2 and 5. The index grows with k, so the first one past the end finishes the
        // row, and such a short row keeps its trailing comma.
        const size_t r = (entries.size() + 2) / 3;
        for (size_t i = 0; i < r; ++i) {
            QString line;
            for (size_t k = 0; k < 3; ++k) {
                const size_t at = i + k * r;
                if (at >= entries.size())
                    break;
                line += entryText(entries[at], true);
                if (k < 2)
                    line += u',';
            }
            row(line);
        }
        writeSecondDataEntries();
        return;
    }
    row(QStringLiteral("[@DistributeData]"));
    if (!database) {
        for (const STR_ITEM &e : entries)
            row(entryText(e, false));
        writeSecondDataEntries();
        return;
    }
    // A database line names its field twice: once as the column, once as
    // the field the tag reads.
    const std::vector<DBFIELD> &fields = m_doc.data.m_dbFields;
    for (const STR_ITEM &e : entries) {
        QString line;
        // nRow counts from 1, so field 1 is fields[0]. The range check guards that lookup; a
        // number outside the list gives a line with only the tag and its kind. A known field
        // without a name contributes one empty cell instead of two.
        const bool known = e.nRow >= 1 && e.nRow <= int(fields.size());
        const QString name = known ? fields[size_t(e.nRow - 1)].m_strName : QString();
        if (known)
            line += fieldText(name) + u',';
        if (known && !name.isEmpty())
            line += fieldText(name) + u',';
        line += fieldText(tagText(e.strValue, false)) + u',' + tagKindName(e.strValue);
        row(line);
    }
    writeSecondDataEntries();
}

void Writer::writeSecondDataEntries()
{
    const QStringList lines = secondDataLines(m_doc);
    // A second cross table alone is enough to write the heading, even when there are no
    // second-data lines; it then gets a fixed row of its own.
    const bool subCross = m_doc.m_pCrossTables[1] != nullptr;
    if (lines.isEmpty() && !subCross)
        return;
    row(QStringLiteral(",■ 第二CSV ■,"));
    if (subCross)
        row(QStringLiteral("1,ｸﾛｽ_T(1),ｻﾌﾞｸﾛｽ_T"));
    // "n:m.tag": the number before the first colon, the number after it (0
    // without a colon) and the tag after the first point (empty without one).
    QStringList entries;
    // For example "2:5.NAME" becomes the cells "2:5", "NAME" and the kind of the object that owns
    // NAME. A line without a point has an empty tag, and so an empty kind as well.
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(u':');
        const qsizetype point = line.indexOf(u'.');
        const QString tag = point < 0 ? QString() : line.sliced(point + 1);
        entries.append(QStringLiteral("%1:%2,")
                           .arg(formfile::parseInt(line))
                           .arg(colon < 0 ? 0 : formfile::parseInt(QStringView(line).sliced(colon + 1)))
                       + fieldText(tag) + u',' + tagKindName(tag));
    }
    if (m_options.kind != ReportKind::Basic) {
        for (const QString &entry : std::as_const(entries))
            row(entry);
        return;
    }
    // The same downward filling as the main list, but the comma goes before each added entry, so a
    // short row has no trailing one. With 5 entries r is 2, giving rows 0, 2, 4 and 1, 3. No
    // entries means no rows, so entries.at(i) is never reached on an empty list.
    const qsizetype r = (entries.size() + 2) / 3;
    for (qsizetype i = 0; i < r; ++i) {
        QString line = entries.at(i);
        for (qsizetype k = 1; k < 3 && i + k * r < entries.size(); ++k)
            line += u',' + entries.at(i + k * r);
        row(line);
    }
}

QByteArray encodeReport(const QString &text)
{
    QString crlf = text;
    // Writer ends its lines with a bare "\n", which becomes CRLF here. The break written into the
    // Excel cell is a backslash and an n, two ordinary characters, so it passes through unchanged.
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    return platform::encodeText(crlf, platform::TextCode::ShiftJis);
}

QString writeFailedMessage()
{
    return QStringLiteral("ファイルを作成できませんでした。");
}

bool writeReport(const FormDocument &doc, const Options &options, const QString &folder,
                 QString *writtenPath)
{
    // The report folder is never made here: a missing folder is a failed write.
    if (!QFileInfo(folder).isDir())
        return false;
    const QString path = QDir(folder).filePath(reportFileName(options.kind));
    Writer writer(doc, options);
    // The report is built and encoded completely before the file is touched. On failure
    // writtenPath keeps its old value, so a caller may use it only after true.
    if (!output::writeFileAtomically(path, encodeReport(writer.build())))
        return false;
    if (writtenPath)
        *writtenPath = path;
    return true;
}

Launch launchFor(const QString &home, ReportKind kind)
{
    const QDir folder(QDir(home).filePath(QStringLiteral("SpecReport")));
    const QString data = folder.filePath(reportFileName(kind));
    const QString program = QDir(home).filePath(QStringLiteral("Tavrin8KQZ"));
    Launch launch;
    // The report program is used only if it is an executable regular file, since a folder can
    // carry the executable flag too. It receives the form first and the data second, for example
    // Report.qvf and Report.csv from the same folder. Otherwise program stays empty, which tells
    // SystemStarter to open the CSV with the desktop's default handler.
    if (QFileInfo(program).isExecutable() && QFileInfo(program).isFile()) {
        launch.program = program;
        launch.arguments = {folder.filePath(QFileInfo(data).completeBaseName() + QStringLiteral(".qvf")),
                            data};
        launch.workingFolder = home;
    } else {
        launch.arguments = {data};
    }
    return launch;
}

bool SystemStarter::start(const Launch &launch)
{
    // An empty program is the fallback set by launchFor. The arguments are checked before first()
    // is called, because that call is not allowed on an empty list.
    if (launch.program.isEmpty())
        return !launch.arguments.isEmpty() && platform::openWithDefaultHandler(launch.arguments.first());
    return platform::startProgram(launch.program, launch.arguments, launch.workingFolder);
}

bool runReport(const FormDocument &doc, const Options &options, const QString &home,
               Starter &starter)
{
    // A home without its report folder is not an installation to report
    // into: nothing is made beside the program.
    const QString folder = QDir(home).filePath(QStringLiteral("SpecReport"));
    // The empty home is tested before writeReport runs, since its folder path would otherwise be
    // relative to the current directory. True means the report was written; a program that fails
    // to start does not change that.
    if (home.isEmpty() || !writeReport(doc, options, folder))
        return false;
    starter.start(launchFor(home, options.kind));  // its result is not the report's
    return true;
}

} // namespace specreport
