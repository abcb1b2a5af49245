#include "output/docs/specreport.h"
#include "output/docs/specreportcolumns.h"
#include "output/docs/specreportobjects.h"

#include "engine/base/formgrammar.h"
#include "engine/data/taglists.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/run/objectkinds.h"
#include "engine/base/sinks/atomicfilesink.h"
#include "platform/codepage.h"
#include "platform/launch.h"
#include "platform/dc/gdiobjects.h"

#include <QDir>

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace specreport {

namespace {

const QString kYes = QStringLiteral("〇");
const QString kNo = QStringLiteral("×");

std::map<int, ObjectRowWriter> &rowWriters()
{
    static std::map<int, ObjectRowWriter> writers;
    return writers;
}

QString pageDisplayName(int mode)
{
    static const QStringList names = {
        QStringLiteral("トップ頁のみ"), QStringLiteral("2ﾍﾟｰｼﾞ以降"),
        QStringLiteral("改ﾍﾟｰｼﾞの最初"), QStringLiteral("最終ﾍﾟｰｼﾞ"),
        QStringLiteral("全頁"), QStringLiteral("最終頁の前まで"),
        QStringLiteral("改P次頁以降"), QStringLiteral("改P最終P前まで"),
        QStringLiteral("改P最終P")};
    return nameAt(names, mode);
}

} // namespace

int pointSize(int height)
{
    return int(std::lround(std::abs(height) * 72.0 / 254.0));
}

QString faceOf(const CFont *font)
{
    if (!font)
        return QString();
    LOGFONT description;
    font->GetLogFont(&description);
    return QString::fromUtf16(description.lfFaceName);
}

QString fontText(const CFont *font)
{
    return QStringLiteral("<%1> %2ﾎﾟｲﾝﾄ")
        .arg(faceOf(font))
        .arg(pointSize(FormDocument::FontHeightOf(font)));
}

namespace {

QString styleText(int style)
{
    QString text;
    if (style & 1)
        text += QStringLiteral("太字 ");
    if (style & 2)
        text += QStringLiteral("ｲﾀﾘｯｸ ");
    if (style & 4)
        text += QStringLiteral("ｱﾝﾀﾞｰﾗｲﾝ ");
    if (style & 8)
        text += QStringLiteral("取消線 ");
    return text;
}

QString frameKindName(int kind)
{
    return nameAt({QString(), QStringLiteral("外枠"), QStringLiteral("ｱﾝﾀﾞｰﾗｲﾝ")}, kind);
}

QString verticalText(int v)
{
    QString text = QStringLiteral("縦文字");
    if ((v / 10) % 10 != 0)
        text += QStringLiteral(",90度文字回転");
    else if (v / 100 != 0)
        text += QStringLiteral(",住所文字変換と住所用改行");
    return text;
}

} // namespace

QString roundingName(int units)
{
    return nameAt({QString(), QStringLiteral("切り捨て"), QStringLiteral("四捨五入"),
                   QStringLiteral("切り上げ")},
                  units);
}

namespace {

// A connection string with its password attributes left out.
QString connectionWithoutPassword(const QString &text)
{
    QStringList kept;
    for (const QString &part : text.split(u';')) {
        const QString key = part.section(u'=', 0, 0).trimmed().toLower();
        if (key == QLatin1String("password") || key == QLatin1String("pwd"))
            continue;
        kept.append(part);
    }
    return kept.join(u';');
}

QString macroRow(const QString &p, const QString &label, const QString &macro)
{
    return p + label + quotedText(macro);
}

} // namespace

QString singleLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(u'\r', QStringLiteral("\\n"));
    text.replace(u'\n', QStringLiteral("\\n"));
    return text;
}


QString fieldText(const QString &text)
{
    QString line = singleLine(text);
    if (!line.contains(u',') && !line.contains(u'"'))
        return line;
    line.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + line + u'"';
}

QString quotedText(const QString &text)
{
    QString line = singleLine(text);
    line.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + line + u'"';
}

QString reportFileName(ReportKind kind)
{
    switch (kind) {
    case ReportKind::CsvBindings: return QStringLiteral("ReportCsvDist.csv");
    case ReportKind::DbBindings: return QStringLiteral("ReportAdo.csv");
    default: return QStringLiteral("Report.csv");
    }
}

void registerObjectRowWriter(int printType, ObjectRowWriter writer)
{
    rowWriters()[printType] = std::move(writer);
}

namespace {

// The database bindings as the designer's view reports them, read from the
// form's own database fields.
class DbFieldReferences : public TagReferenceHost {
public:
    explicit DbFieldReferences(const FormDocument &doc) : m_doc(doc) {}
    TagDataReferences CollectTagDataReferences() const override
    {
        TagDataReferences refs;
        for (const DBFIELD &field : m_doc.data.m_dbFields) {
            refs.fieldNames.append(field.m_strName);
            for (const QString &tag : field.m_tags) {
                refs.tags.append(tag);
                refs.tagFields.append(field.m_strName);
            }
        }
        return refs;
    }

private:
    const FormDocument &m_doc;
};

std::vector<STR_ITEM> boundTags(const FormDocument &doc, int mode = 0)
{
    std::vector<STR_ITEM> entries;
    int largest = 0;
    const DbFieldReferences fields(doc);
    BuildTagList(mode, doc.data.m_strDistHeader, &fields, entries, largest);
    std::vector<STR_ITEM> ordered;
    for (const STR_ITEM &entry : entries) {
        if (entry.strValue.isEmpty())
            continue;
        // Before the first entry of an equal or greater column.
        auto at = std::find_if(ordered.begin(), ordered.end(),
                               [&](const STR_ITEM &e) { return e.nRow >= entry.nRow; });
        ordered.insert(at, entry);
    }
    return ordered;
}

} // namespace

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
    return int(boundTags(doc).size()) + (second > 0 ? int(second) + 3 : 0);
}

int crossTableStartColumn(const FormDocument &doc, bool sub)
{
    // The sub table reads its own data file from the first column; the main
    // table starts at the column its key ("@C@") is bound to.
    if (sub)
        return 1;
    for (const STR_ITEM &entry : boundTags(doc))
        if (entry.strValue.section(u'(', 0, 0).trimmed() == QStringLiteral("@C@"))
            return entry.nRow;
    return 1;
}

QString refusalReason(const FormDocument &doc, const Options &options)
{
    const int count = bindingCount(doc);
    if (options.kind == ReportKind::Basic && options.withBindings && count > 162)
        return QStringLiteral("the form has %1 bindings; the binding list holds 162 at most")
            .arg(count);
    if (options.kind == ReportKind::CsvBindings && count == 0)
        return QStringLiteral("the form binds no tag to a data column");
    if (options.kind == ReportKind::DbBindings && doc.data.m_dbFields.empty())
        return QStringLiteral("the form has no database fields");
    return QString();
}

Writer::Writer(const FormDocument &doc, const Options &options)
    : m_doc(doc), m_options(options)
{
    // Grids, tables, cross tables and charts; a writer registered later wins.
    static const bool registered = [] {
        registerBuiltinObjectRowWriters();
        return true;
    }();
    (void)registered;
}

QString Writer::positionRow(const CDrawObj &object) const
{
    return QStringLiteral("表示位置,Z層=%1 ").arg(m_objectIndex) + rectText(object);
}

bool Writer::isLocked(const CDrawObj &object) const
{
    const auto &locked = m_doc.locks.m_lockedObjects;
    return std::find(locked.begin(), locked.end(), &object) != locked.end();
}

void Writer::field(const QString &label, const QString &value)
{
    row(label + u',' + value);
}

QString Writer::build()
{
    m_lines.clear();
    const bool control = m_options.kind == ReportKind::Basic && m_doc.control.m_nCtrlFormType != 0;
    if (control) {
        writeControlFormSection();
        writeFormSettingRows(true);
    } else {
        writeFirstSection();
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
    for (const QString &line : std::as_const(m_lines))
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
    field(QStringLiteral("CSVTrim"), m_doc.options.m_bCsvTrim == 0 ? kYes : kNo);
    field(QStringLiteral("DoublQrt"), m_doc.options.m_bDoubleQuote == 1 ? kYes : kNo);
    if (m_doc.options.m_bDbTrim == 1)
        field(QStringLiteral("DBTrim"), QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ読込時ﾄﾘﾑ 〇"));
    field(QStringLiteral("追加CSV"),
          m_doc.data.m_nAddCsvCount > 0 ? QStringLiteral("有") : QStringLiteral("無"));
    if (m_doc.data.m_nAddCsvCount > 0) {
        field(QStringLiteral("追加スキップ"),
              QStringLiteral("ｽｷｯﾌﾟ行数：%1 行").arg(m_doc.data.m_nAddCsvS[0]));
        if (m_doc.data.m_nAddCsvT[0] == 1)
            field(QStringLiteral("追加CSVタイプ"), QStringLiteral("ﾒｲﾝCSVの末尾に追加"));
    }
    row(QStringLiteral("[@DistributeData]"));
}

void Writer::writeControlFormSection()
{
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
    if (!normal())
        return;
    const FormOptions &o = m_doc.options;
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
    const int count = std::clamp(images.m_nImageCount, 0, ImageListSettings::kMaxImages);
    for (int i = 0; i < count; ++i)
        row(image + QStringLiteral(",,") + fieldText(images.m_imageIds[i]) + u','
            + fieldText(images.m_imageFiles[i]));
}

void Writer::writeLadderRows()
{
    const auto &v = m_doc.layout.m_nLadderValues;
    auto mm = [](int value) { return QString::number(value / 100.0, 'f', 1); };
    const QString name = QStringLiteral(",[ﾗﾀﾞｰ情報],,,");
    // Stored order: left, right, top, header, detail, detail footer, page
    // footer, report footer.
    row(name + QStringLiteral("横境界,左側=%1　右側=%2").arg(mm(v[0]), mm(v[1])));
    QString edges = QStringLiteral("高さ境界,topEdge=%1　hedEdge=%2 dadaEdge=%3 legEdge=%4 footEdge=%5")
                        .arg(mm(-v[2]), mm(-v[3]), mm(-v[4]), mm(-v[5]), mm(-v[6]));
    if (v[7] != 0)
        edges += QStringLiteral(" reportfooterEdge=%1").arg(mm(-v[7]));
    row(name + edges);
    int n = 0;
    for (const auto &group : m_doc.layout.m_ladderGroups) {
        const QString g = QStringLiteral(",[ﾗﾀﾞｰ情報],,ｸﾞﾙｰﾌﾟ_%1,").arg(++n);
        if (group->m_nBreakTagCount > 0) {
            QString tags;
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
    row(name + QStringLiteral("印刷の順番,")
        + (l.m_nStickerOrder == 1 ? QStringLiteral("列毎") : QStringLiteral("行毎")));
}

QString Writer::positionName(const CDrawObj &object) const
{
    const int layout = m_doc.layout.m_nSheetType;
    if (layout == 0) {
        int tablePos = 0;
        const bool simple = VisitPrintObject(const_cast<CDrawObj *>(&object), [&](auto &typed) {
            if constexpr (requires { typed.m_data.m_nTablePos; })
                tablePos = typed.m_data.m_nTablePos;
        });
        if (!simple)
            tablePos = tablePositionOf(object);
        return nameAt({QString(), QStringLiteral("ﾃｰﾌﾞﾙの下側"), QStringLiteral("ﾃｰﾌﾞﾙの上側"),
                       QStringLiteral("ﾃｰﾌﾞﾙの下側枠内")},
                      tablePos);
    }
    if (layout != 2)
        return QString();
    const int c = object.m_nBand;
    if (c / 100 == 5)
        return QStringLiteral("%1_ｸﾞﾙｰﾌﾟﾍｯﾀﾞ").arg(c % 100);
    if (c / 100 == 6)
        return QStringLiteral("%1_ｸﾞﾙｰﾌﾟﾌｯﾀ").arg(c % 100);
    if (c == 5)
        return QStringLiteral("ﾚﾎﾟｰﾄﾌｯﾀ欄");
    return nameAt({QStringLiteral("ﾚﾎﾟｰﾄﾍｯﾀﾞ"), QStringLiteral("ﾍﾟｰｼﾞﾍｯﾀﾞ"), QStringLiteral("明細欄"),
                   QStringLiteral("明細ﾌｯﾀ欄"), QStringLiteral("ﾍﾟｰｼﾞﾌｯﾀ欄")},
                  c);
}

QString Writer::prefix(const QString &kind, const QString &name, const QString &pageDisplay,
                       const CDrawObj &object) const
{
    return kind + u',' + fieldText(name) + u',' + pageDisplay + u',' + positionName(object) + u',';
}

QString Writer::rectText(const CDrawObj &object) const
{
    return rectText(object.m_rect);
}

QString Writer::rectText(const RECT &r)
{
    return QStringLiteral("x:%1 y:%2 w:%3 h:%4")
        .arg(r.left)
        .arg(-r.top)
        .arg(r.right - r.left)
        .arg(r.top - r.bottom);
}

void Writer::writeObjectRows()
{
    static const int order[] = {0, 3, 1, 2, 5, 6, 7, 4, 8, 9, 11, 10, 13};
    for (const int type : order) {
        m_kindCount = 0;
        m_objectIndex = 0;
        if (type == kPrintData) {
            // The hidden data objects keep a list of their own.
            for (CDataObj *data : m_doc.m_dataObjects) {
                ++m_objectIndex;
                const QString p = QStringLiteral("ﾃﾞｰﾀ,") + fieldText(data->m_data.m_strText)
                                  + QStringLiteral(",,,");
                if (normal()) {
                    row(p + QStringLiteral("ﾃﾞｰﾀ更新ﾀｲﾐﾝｸﾞ,")
                        + (data->m_data.m_nKind == 1 ? QStringLiteral("ﾃｰﾌﾞﾙの明細と連動")
                                                     : QStringLiteral("改ページ毎にﾃﾞｰﾀを更新")));
                    ++m_kindCount;
                }
            }
            continue;
        }
        for (CDrawObj *object : m_doc.m_objects) {
            ++m_objectIndex;
            if (object->m_nPrintType == type && writeObject(*object))
                ++m_kindCount;
        }
    }
}

int Writer::writeObject(CDrawObj &object)
{
    const qsizetype before = m_lines.size();
    const bool locked = isLocked(object);
    const QString zText = positionRow(object);
    bool alwaysCounts = false;
    bool emptyRow = false;
    QString p;
    auto macro = [&](const QString &text) {
        if (!text.isEmpty())
            row(macroRow(p, QStringLiteral("ﾏｸﾛ,"), text));
    };
    auto lock = [&] {
        if (locked)
            row(p + QStringLiteral("ロック,"));
    };
    auto fontRow = [&](const CFont *font, bool offset, int x, int y) {
        QString text = p + QStringLiteral("ﾌｫﾝﾄ,") + fontText(font);
        if (offset)
            text += QStringLiteral("ｵﾌｾｯﾄ x=%1 y=%2").arg(x).arg(y);
        row(text);
    };
    auto textOptions = [&](const auto &d) {
        if (d.m_nEvenCount) {
            QString text = p + QStringLiteral("均等割付");
            if (d.m_nEvenCount > 0)
                text += QStringLiteral(",%1 文字数").arg(d.m_nEvenCount);
            row(text);
        }
    };
    const int type = object.m_nPrintType;
    const bool handled = VisitPrintObject(&object, [&](auto &o) {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, CPagePrntObj>) {
            const auto &d = o.m_data;
            p = QStringLiteral("ﾍﾟｰｼﾞ,")
                + (m_kindCount ? QString::number(m_kindCount + 1) : QString()) + u','
                + (d.m_nShowMode / 10 == 0 ? QStringLiteral("１頁目非表示") : QString()) + u','
                + (d.m_nTablePos == 1 ? QStringLiteral("ﾃｰﾌﾞﾙ右端") : QString()) + u',';
            if (full())
                row(p + zText);
            if (normal()) {
                static const QStringList formats = {
                    QStringLiteral("Page =?"), QStringLiteral("頁 = ?"), QStringLiteral("-?-"),
                    QStringLiteral("?/?"), QStringLiteral("?/? 改ﾍﾟｰｼﾞ毎で集計"),
                    QStringLiteral("分割ページ")};
                QString text = p + QStringLiteral("書式: ") + nameAt(formats, d.m_nFormat);
                if (d.m_nFormat > 2)
                    text += QStringLiteral(",Using:") + fieldText(d.m_strFormat);
                row(text);
                if (d.m_nTablePos > 0)
                    row(p);
            }
            lock();
        } else if constexpr (std::is_same_v<T, CLinePrntObj>) {
            const auto &d = o.m_data;
            QString name;
            if (d.m_nShape == 0 && d.m_nArrow > 0) {
                name = nameAt({QString(), QStringLiteral(" 始点矢印"), QStringLiteral(" 終点矢印"),
                               QStringLiteral(" 両矢印")},
                              d.m_nArrow)
                       + QStringLiteral("_%1").arg(m_kindCount + 1);
            } else {
                name = nameAt({QStringLiteral("直線"), QStringLiteral("枠"), QStringLiteral("円楕円")},
                              d.m_nShape)
                       + QStringLiteral("_%1").arg(m_kindCount + 1);
                if (d.m_nShape == 1 && (d.m_nCornerFlags & 0x0f) != 0)
                    name += QStringLiteral(" 角丸");
            }
            p = prefix(QStringLiteral("線"), name, pageDisplayName(d.m_nPageDisp), object);
            if (full())
                row(p + zText);
            macro(d.m_strCondition);
            lock();
            emptyRow = true;
        } else if constexpr (std::is_same_v<T, CPolyLinePrntObj>) {
            const auto &d = o.m_data;
            p = prefix(QStringLiteral("線"), QStringLiteral("ﾎﾟﾘﾗｲﾝ_%1").arg(m_kindCount + 1),
                       pageDisplayName(d.m_nPageDisp), object);
            if (normal())
                row(p + (d.m_bOpen ? QStringLiteral("線オープン") : QStringLiteral("線閉塞")));
            macro(d.m_strCondition);
            lock();
        } else if constexpr (std::is_same_v<T, CStaticPrntObj>) {
            const auto &d = o.m_data;
            QString name = d.m_strText;
            name.replace(QStringLiteral("\\n"), QStringLiteral("."));
            const QString whole = name;
            if (d.m_strText == m_lastStaticText)
                name += u' ';
            m_lastStaticText = name;
            p = prefix(QStringLiteral("ｽﾀﾃｯｸ"), name, pageDisplayName(d.m_nPageDisp), object);
            if (full()) {
                row(p + zText);
                fontRow(d.m_pFont.get(), d.m_bOffset, d.m_nOffsetX, d.m_nOffsetY);
            }
            if (normal()) {
                if (d.m_strText.size() > 12)
                    row(p + u',' + fieldText(whole));
                textOptions(d);
                if (d.m_bTags)
                    row(p + QStringLiteral("HtmlTagﾓｰﾄﾞ,有り"));
                if (d.m_nVertical)
                    row(p + verticalText(d.m_nVertical));
                if (d.m_bOffset)
                    row(p + QStringLiteral("ｵﾌｾｯﾄx=%1 y=%2").arg(d.m_nOffsetX).arg(d.m_nOffsetY));
                if (d.m_nFrameKind)
                    row(p + frameKindName(d.m_nFrameKind));
                if (d.m_nStyle & 0x0f)
                    row(p + styleText(d.m_nStyle));
                if (d.m_nAngle)
                    row(p + QStringLiteral("文字回転角度,%1").arg(d.m_nAngle));
            }
            if (d.m_nDateTime == 1 || d.m_nDateTime == 2)
                row(p + u'<'
                    + (d.m_nDateTime == 1 ? QStringLiteral("今日の日付") : QStringLiteral("現在の時間"))
                    + QStringLiteral(">  ,") + quotedText(d.m_strFormat));
            macro(d.m_strMacro);
            lock();
            emptyRow = true;
        } else if constexpr (std::is_same_v<T, CStrPrntObj>) {
            const auto &d = o.m_data;
            p = prefix(QStringLiteral("ﾃｷｽﾄ"), d.m_strTag, pageDisplayName(d.m_nPageDisp), object);
            if (full()) {
                row(p + zText);
                fontRow(d.m_pFont.get(), d.m_bOffset, d.m_nOffsetX, d.m_nOffsetY);
            }
            if (d.m_nDataSet)
                row(p + QStringLiteral("改ﾍﾟｰｼﾞ時ﾃﾞｰﾀを更新する"));
            if (d.m_bHidden)
                row(p + QStringLiteral("非表示"));
            if (normal()) {
                textOptions(d);
                if (d.m_nVertical)
                    row(p + verticalText(d.m_nVertical));
                if (d.m_nAngle)
                    row(p + QStringLiteral("文字回転角度,%1").arg(d.m_nAngle));
                if (d.m_bShrink)
                    row(p + QStringLiteral("文字自動縮小,有り"));
                if (d.m_bOffset)
                    row(p + QStringLiteral("ｵﾌｾｯﾄx=%1 y=%2").arg(d.m_nOffsetX).arg(d.m_nOffsetY));
                if (d.m_bTags)
                    row(p + QStringLiteral("HtmlTagﾓｰﾄﾞ,有り"));
                if (d.m_bKinsoku)
                    row(p + QStringLiteral("禁則処理,有り"));
                if (d.m_nFrameKind)
                    row(p + frameKindName(d.m_nFrameKind));
                if (d.m_bFrameAlways == 1)
                    row(p + QStringLiteral("ﾃﾞｰﾀがない時も枠表示"));
                if (d.m_nStyle & 0x0f)
                    row(p + styleText(d.m_nStyle));
            }
            if (d.m_nConvert == 1 || d.m_nConvert == 2) {
                QString value;
                if (!d.m_strFormat.isEmpty())
                    value += u'<' + d.m_strFormat + QStringLiteral(">  ");
                if (d.m_nRoundMode)
                    value += QStringLiteral("%1位 ").arg(d.m_nDigits) + roundingName(d.m_nRoundMode);
                row(p + (d.m_nConvert == 1 ? QStringLiteral("数値書式") : QStringLiteral("日付処理"))
                    + u',' + quotedText(value));
            }
            if (!d.m_strSumTags.isEmpty())
                row(p
                    + nameAt({QStringLiteral("積算"), QStringLiteral("平均"), QStringLiteral("件数"),
                              QStringLiteral("最大"), QStringLiteral("最小")},
                             d.m_nSumKind)
                    + u',' + fieldText(d.m_strSumTags));
            if (!d.m_strLoadMacro.isEmpty())
                row(macroRow(p, QStringLiteral("読込時ﾏｸﾛ,"), d.m_strLoadMacro));
            if (!d.m_strMacro.isEmpty())
                row(macroRow(p, QStringLiteral("表示時ﾏｸﾛ,"), d.m_strMacro));
            lock();
            emptyRow = true;
        } else if constexpr (std::is_same_v<T, CBarCodePrntObj>) {
            const auto &d = o.m_data;
            alwaysCounts = true;
            p = prefix(QStringLiteral("ﾊﾞｰｺｰﾄﾞ"), d.m_strTag, pageDisplayName(d.m_nPageDisp), object);
            if (full())
                row(p + zText);
            QString kind = p + fieldText(d.m_strKind);
            if (!d.m_strPrinterFont.isEmpty())
                kind += QStringLiteral(",ﾌｫﾝﾄ:") + fieldText(d.m_strPrinterFont)
                        + QStringLiteral("  ｻｲｽﾞ:%1").arg(d.m_nPrinterPoint);
            row(kind);
            row(p + fieldText(d.m_strKind) + u','
                + (d.m_bFitFrame ? QStringLiteral("表示ｻｲｽﾞ：ﾄﾞｯﾄｻｲｽﾞの倍数で枠内に収める")
                                 : QStringLiteral("表示ｻｲｽﾞ：枠内にあわせる")));
            row(p + QStringLiteral("len=%1").arg(d.m_nDataLen));
            if (normal()) {
                if (!d.m_strFixedData.isEmpty())
                    row(p + QStringLiteral("固定ﾃﾞｰﾀ,") + fieldText(d.m_strFixedData));
                if (d.m_nDataSet)
                    row(p + QStringLiteral("改ﾍﾟｰｼﾞ時ﾃﾞｰﾀを更新する"));
                if (d.m_nDirection == 1 || d.m_nDirection == 2)
                    row(p + (d.m_nDirection == 1 ? QStringLiteral("上から縦に")
                                                 : QStringLiteral("下から縦")));
                if (d.m_nCodeText && d.m_strPrinterFont.isEmpty())
                    row(p + QStringLiteral("コードも印刷する,ﾌｫﾝﾄ:") + faceOf(d.m_pFont.get())
                        + QStringLiteral("  ｻｲｽﾞ:%1")
                              .arg(pointSize(FormDocument::FontHeightOf(d.m_pFont.get()))));
            }
            if (d.m_bFitFrame)
                row(p + QStringLiteral("枠内に可能なかぎりフィットさせる"));
            macro(d.m_strCondition);
            lock();
        } else if constexpr (std::is_same_v<T, CBitmapPrntObj>) {
            const auto &d = o.m_data;
            p = prefix(QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ"), d.m_strTag, pageDisplayName(d.m_nPageDisp), object);
            if (full())
                row(p + zText);
            if (normal()) {
                row(p + QStringLiteral("ﾌｧｲﾙ名,")
                    + (d.m_strFile.isEmpty() ? QStringLiteral("設定無") : fieldText(d.m_strFile)));
                if (d.m_nDataSet)
                    row(p + QStringLiteral("改ﾍﾟｰｼﾞ時ﾃﾞｰﾀを更新する"));
                row(p + nameAt({QStringLiteral("指定枠に拡大縮小表示"), QStringLiteral("等比ｻｲｽﾞ"),
                                QStringLiteral("実物ｻｲｽﾞ")},
                               d.m_nSizeMode));
                if (d.m_bPrintOnly)
                    row(p + QStringLiteral("印刷時のみ表示する"));
            }
            macro(d.m_strCondition);
            lock();
        } else if constexpr (std::is_same_v<T, CStampPrntObj>) {
            const auto &d = o.m_data;
            p = prefix(QStringLiteral("印鑑"), d.m_strTag, pageDisplayName(d.m_nPageDisp), object);
            if (normal())
                row(p + (d.m_nSealKind == 1 ? QStringLiteral("認証印") : QStringLiteral("認印")));
            if (full()) {
                row(p + zText);
                row(p + QStringLiteral("ﾌｫﾝﾄ,") + fieldText(d.m_strFontFace));
            }
            if (normal()) {
                if (d.m_crSeal != kColorNotSet)
                    row(p + QStringLiteral("色,%1 ").arg(uint(d.m_crSeal) & 0xffffffu, 6, 16, QLatin1Char('0')));
                if (d.m_nSealKind == 1) {
                    if (d.m_bDateAsPrint)
                        row(p + QStringLiteral("自動日付, ○"));
                    if (!d.m_strTitle.isEmpty())
                        row(p + QStringLiteral("認証欄, '") + singleLine(d.m_strTitle) + u'\'');
                    if (!d.m_strPerson.isEmpty())
                        row(p + QStringLiteral("固定担当名, '") + singleLine(d.m_strPerson) + u'\'');
                }
                if (d.m_nDataSet)
                    row(p + QStringLiteral("改ﾍﾟｰｼﾞ時ﾃﾞｰﾀを更新する"));
            }
            lock();
        }
    });
    if (!handled) {
        const auto hook = rowWriters().find(type);
        return hook != rowWriters().end() && hook->second ? hook->second(*this, object) : 0;
    }
    const bool wrote = m_lines.size() > before;
    if (emptyRow && !wrote && normal()) {
        row(p);
        return 1;
    }
    return wrote || alwaysCounts ? 1 : 0;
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
    const bool subCross = m_doc.m_pCrossTables[1] != nullptr;
    if (lines.isEmpty() && !subCross)
        return;
    row(QStringLiteral(",■ 第二CSV ■,"));
    if (subCross)
        row(QStringLiteral("1,ｸﾛｽ_T(1),ｻﾌﾞｸﾛｽ_T"));
    // "n:m.tag": the number before the first colon, the number after it (0
    // without a colon) and the tag after the first point (empty without one).
    QStringList entries;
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
    if (launch.program.isEmpty())
        return !launch.arguments.isEmpty() && platform::openWithDefaultHandler(launch.arguments.first());
    return platform::startProgram(launch.program, launch.arguments, launch.workingFolder);
}

bool runReport(const FormDocument &doc, const Options &options, const QString &home,
               Starter &starter)
{
    const QString folder = QDir(home).filePath(QStringLiteral("SpecReport"));
    if (!QDir().mkpath(folder) || !writeReport(doc, options, folder))
        return false;
    starter.start(launchFor(home, options.kind));  // its result is not the report's
    return true;
}

} // namespace specreport
