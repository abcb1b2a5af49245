/*
 * Describes the current selection in two steps: CollectItemInfo reads the engine's document and
 * selection into a plain ItemInfoInput, and FormatItemInfo turns that into four pane texts without
 * touching the engine. With nothing selected the texts describe the data settings, with one object
 * that object, and with several they are blank. Each pane is optional: an empty string clears it,
 * while no value leaves it as it was. A partial other than 0 asks for the section pane alone and
 * gives the others no value.
 */
#include "designer/view/iteminfo.h"

#include "engine/chart/graphobj.h"
#include "engine/crosstable/crossobj.h"
#include "engine/edit/areaqueries.h"
#include "engine/edit/objectfields.h"
#include "engine/grid/gridobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"

#include <QStringList>

namespace designer {

namespace {

// Object kinds that name themselves in pane 1.
constexpr int kKindLine = 3;
// These numbers must match the objects' m_nObjectKind. FormatItemInfo tests 3 to 7 and 3 to 12 as
// ranges, so their order counts.
constexpr int kKindFreeLine = 7;
constexpr int kKindPage = 8;
constexpr int kKindImage = 9;
constexpr int kKindStatic = 10;
constexpr int kKindText = 11;
constexpr int kKindBarcode = 12;
constexpr int kKindGrid = 13;
constexpr int kKindTable = 14;
constexpr int kKindChart = 15;
constexpr int kKindCross = 16;
constexpr int kKindStamp = 19;

constexpr int kLayoutSticker = 1;
constexpr int kLayoutLadder = 2;

// kind must be 3 to 7, as the index is not checked; kind 5 takes index 2, the rounded rectangle.
QString shapeName(int kind)
{
    static const char16_t *const names[] = {u"線", u"四角", u"角丸四角", u"楕円", u"自由線"};
    return QString::fromUtf16(names[kind - kKindLine]);
}

// A sticker form shows the all-pages text whatever gridPage says. Elsewhere gridPage 1 with
// gridHidden gives "改頁毎 (非表示)", and an unknown gridPage adds no text.
QString gridPageText(const ItemInfoInput &in)
{
    QString text;
    if (in.layoutMode == kLayoutSticker) {
        text = QStringLiteral("全頁");
    } else {
        switch (in.gridPage) {
        case 0: text = QStringLiteral("トップ頁のみ"); break;
        case 1: text = QStringLiteral("改頁毎"); break;
        case 2: text = QStringLiteral("最終頁のみ"); break;
        case 3: text = QStringLiteral("全頁"); break;
        default: break;
        }
    }
    if (in.gridHidden)
        text += QStringLiteral(" (非表示)");
    return text;
}

std::optional<QString> totalAreaText(int area)
{
    switch (area) {
    case 0: return QStringLiteral("集計欄:表の最後のみ");
    case 1: return QStringLiteral("集計欄:毎頁");
    case 2: return QStringLiteral("集計欄:改頁・最終頁のみ");
    default: return std::nullopt;
    }
}

// Area 1 with number 3 gives "明細 3 列目". asprintf reads its format as UTF-8, so the literals must
// be compiled to that encoding.
std::optional<QString> columnRoleText(const ItemInfoInput &in)
{
    switch (in.columnArea) {
    case 0: return QString::asprintf("ﾀｲﾄﾙ %d 列目", in.columnNumber);
    case 1: return QString::asprintf("明細 %d 列目", in.columnNumber);
    case 2: return QString::asprintf("集計 %d 列目", in.columnNumber);
    default: return std::nullopt;
    }
}

// For a data name "売上" this gives "売上/列データ" by columns and, with chartRow 5, "売上：行データ(5)" by rows.
// Without a name the prefix and its separator are dropped together.
QString chartOrientationText(const ItemInfoInput &in)
{
    if (!in.chartByRows)
        return in.chartDataName.isEmpty() ? QStringLiteral("列データ")
                                          : in.chartDataName + QStringLiteral("/列データ");
    const QString rows = QString::asprintf("行データ(%d)", in.chartRow);
    return in.chartDataName.isEmpty() ? rows : in.chartDataName + QStringLiteral("：") + rows;
}

// Up to four columns joined with "/", ended by the first -1.
QString columnList(const std::array<int, 4> &columns)
{
    QStringList parts;
    for (int column : columns) {
        if (column == -1)
            break;
        parts << QString::number(column);
    }
    return parts.join(u'/');
}

// Puts the separator between parts only, so a pane does not open with it when the earlier options
// are off.
void appendJoined(QString &text, const QString &part)
{
    if (!text.isEmpty())
        text += QStringLiteral(" / ");
    text += part;
}

ItemInfoTexts dataOptionTexts(const ItemInfoInput &in)
{
    QString first;
    // -1 in the first place means that no column is set. Shift columns {2, -1, ...} and break
    // columns {3, 4, -1, ...} together give "ｼﾌﾄｶﾗﾑ = [2] / ﾌﾞﾚｲｸｶﾗﾑ = [3/4]".
    if (in.shiftColumns[0] != -1)
        first = QStringLiteral("ｼﾌﾄｶﾗﾑ = [") + columnList(in.shiftColumns) + u']';
    if (in.breakColumns[0] != -1)
        appendJoined(first, QStringLiteral("ﾌﾞﾚｲｸｶﾗﾑ = [") + columnList(in.breakColumns) + u']');
    if (in.stickerCountColumn > 0)
        appendJoined(first, QString::asprintf("ｼｰﾙ印刷枚数指定列[%d]", in.stickerCountColumn));
    QString second;
    if (in.topFormEveryBreak)
        second = QStringLiteral("改ﾍﾟｰｼﾞ毎にﾄｯﾌﾟﾌｫｰﾑ");
    if (in.skippedRows > 0)
        appendJoined(second, QString::asprintf("%d行ﾃﾞｰﾀｽｷｯﾌﾟ", in.skippedRows));
    if (in.firstRowTitles)
        appendJoined(second, QStringLiteral("1行目ﾃﾞｰﾀをﾃｰﾌﾞﾙﾀｲﾄﾙ"));
    QString third;
    if (!in.importMacro.isEmpty())
        third = QStringLiteral("ﾃﾞｰﾀ取込時選択ﾏｸﾛ[") + in.importMacro + u']';
    // The last pane gets an empty string and not a missing value, so a section name shown earlier
    // is cleared.
    return {first, second, third, QString()};
}

} // namespace

QString PageDisplayName(int mode)
{
    static const char16_t *const names[] = {
        u"トップ頁のみ", u"２頁以降", u"改頁の最初の頁のみ", u"最終頁のみ", u"全頁",
        u"最終頁の前まで", u"改頁次頁以降", u"改頁最終頁の前まで", u"改頁最終頁"};
    // The bounds follow the nine names above, so a name added there needs a new bound here.
    if (mode < 0 || mode > 8)
        return QString();
    return QString::fromUtf16(names[mode]);
}

QString GroupPositionName(int section)
{
    static const char16_t *const bands[] = {u"レポートヘッダー", u"ページヘッダー", u"明細",
                                            u"明細フッター", u"ページフッター"};
    if (section >= 0 && section <= 4)
        return QString::fromUtf16(bands[section]);
    // The last digit is the group number: 502 is header 2 and 603 footer 3, while 507 matches no
    // range and gives an empty string.
    if (section >= 501 && section <= 506)
        return QStringLiteral("グループヘッダー%1").arg(section - 500);
    if (section >= 601 && section <= 606)
        return QStringLiteral("グループフッター%1").arg(section - 600);
    return QString();
}

ItemInfoTexts FormatItemInfo(const ItemInfoInput &in, int partial)
{
    // In a full update all four panes are filled with blanks first, because the table branch below
    // dereferences panes[1] and panes[3], which needs a value in them.
    ItemInfoTexts panes;
    if (partial == 0)
        panes = {QString(), QString(), QString(), QString()};
    if (in.selected == 0)
        return partial == 0 ? dataOptionTexts(in) : panes;
    if (in.selected > 1)
        return panes;
    // The ladder section shows only on ladder forms, and an unknown code
    // leaves the pane as it was.
    auto section = [&]() -> std::optional<QString> {
        if (in.layoutMode != kLayoutLadder)
            return partial == 0 ? std::optional<QString>(QString()) : std::nullopt;
        const QString name = GroupPositionName(in.section);
        // A section code without a name blanks the pane in a full update but gives no value in a
        // partial one.
        if (name.isEmpty())
            return partial == 0 ? std::optional<QString>(QString()) : std::nullopt;
        return name;
    };
    const int kind = in.kind;
    // Tables and cross tables are left out, as their last pane holds the role of the picked
    // column.
    const bool showsSection = (kind >= kKindLine && kind <= kKindBarcode) || kind == kKindGrid
                              || kind == kKindChart || kind == kKindStamp;
    if (partial != 0) {
        if (showsSection)
            panes[3] = section();
        return panes;
    }
    // An unknown page code falls back to panes[1], which is still blank at that moment: the braced
    // list on the right is built before it is assigned to panes.
    auto page = [&]() -> std::optional<QString> {
        const QString name = PageDisplayName(in.pageDisplay);
        return name.isEmpty() ? panes[1] : name;
    };
    if (kind >= kKindLine && kind <= kKindFreeLine) {
        panes = {shapeName(kind), page(), in.secondText, section()};
    } else if (kind == kKindPage) {
        panes[0] = QStringLiteral("ページ");
        panes[3] = section();
    } else if (kind == kKindImage || kind == kKindText || kind == kKindBarcode) {
        panes = {in.tag, page(), in.secondText, section()};
    } else if (kind == kKindStatic) {
        panes = {QStringLiteral("スタティック"), page(), in.secondText, section()};
    } else if (kind == kKindGrid) {
        // partial is 0 from here on, so section() has a value and value_or only unwraps it.
        const QString band = section().value_or(QString());
        panes = {in.tag, gridPageText(in),
                 QString::asprintf("%d行×%d列", in.gridRows, in.gridColumns),
                 (in.gridPacksRows ? QStringLiteral("空白行を詰めて表示") : QString()) + band};
    } else if (kind == kKindTable || kind == kKindCross) {
        panes[0] = kind == kKindTable ? QStringLiteral("テーブル")
                   : in.subCrossTable ? QStringLiteral("ｸﾛｽﾃｰﾌﾞﾙ(ｻﾌﾞ)")
                                      : QStringLiteral("ｸﾛｽﾃｰﾌﾞﾙ(ﾒｲﾝ)");
        if (kind == kKindTable)
            panes[1] = totalAreaText(in.totalArea).value_or(*panes[1]);
        panes[2] = QString::asprintf("列数%d", in.columns);
        panes[3] = columnRoleText(in).value_or(*panes[3]);
    } else if (kind == kKindChart) {
        panes = {in.tag, page(), chartOrientationText(in), section()};
    } else if (kind == kKindStamp) {
        panes[0] = in.tag;
        panes[1] = page();
        panes[3] = section();
    }
    // A kind without a branch, such as 17, ends with four blank panes.
    return panes;
}

ItemInfoInput CollectItemInfo(CShowCtrl &engine)
{
    ItemInfoInput in;
    const FormDocument &doc = engine.m_doc;
    in.layoutMode = doc.layout.m_nSheetType;
    const std::vector<CDrawObj *> &selection = engine.Editor().Selection();
    in.selected = int(selection.size());
    // The data settings are read only here, as FormatItemInfo shows them only when nothing is
    // selected. The early return also protects front() below, which needs a non-empty selection.
    if (selection.empty()) {
        const DataSettings &data = doc.data;
        in.shiftColumns = data.m_nDistSlide;
        in.breakColumns = data.m_nDistBreak;
        in.topFormEveryBreak = data.m_bDistTopForm != 0;
        in.skippedRows = data.m_nDistSkipLines;
        in.firstRowTitles = data.m_bDistTitleRows != 0;
        in.stickerCountColumn = doc.layout.m_nStickerCountColumn;
        // The record selection expression of the data settings.
        in.importMacro = data.m_strDistText;
        return in;
    }
    // With several objects selected only the first is read, and FormatItemInfo returns on the
    // count before using it.
    CDrawObj *object = selection.front();
    in.kind = object->m_nObjectKind;
    in.section = object->m_nBand;
    if (const QString *tag = editfields::TagOf(object))
        in.tag = *tag;
    if (const std::int8_t *page = editfields::PageDisplayOf(object))
        in.pageDisplay = *page;
    // The object's class, not its kind code, decides where the second text comes from: a
    // condition, an image file, the static text, a format or a barcode kind. The first cast that
    // succeeds wins, and an object that matches none leaves the default.
    if (auto *shape = dynamic_cast<CLinePrntObj *>(object))
        in.secondText = shape->m_data.m_strCondition;
    else if (auto *line = dynamic_cast<CPolyLinePrntObj *>(object))
        in.secondText = line->m_data.m_strCondition;
    else if (auto *image = dynamic_cast<CBitmapPrntObj *>(object))
        in.secondText = image->m_data.m_strFile;
    else if (auto *text = dynamic_cast<CStaticPrntObj *>(object))
        // Its first line: the form keeps a break as the two characters "\n".
        in.secondText = text->m_data.m_strText.section(u'\n', 0, 0).section(
            QStringLiteral("\\n"), 0, 0);
    else if (auto *field = dynamic_cast<CStrPrntObj *>(object))
        in.secondText = field->m_data.m_strFormat;
    else if (auto *barcode = dynamic_cast<CBarCodePrntObj *>(object))
        in.secondText = barcode->m_data.m_strKind;
    if (auto *grid = dynamic_cast<CGridObj *>(object)) {
        in.gridRows = grid->d.Rows;
        in.gridColumns = grid->d.colmCnt;
        in.gridPage = grid->d.PRINTPAGE;
        in.gridHidden = grid->d.UnDispFG != 0;
        in.gridPacksRows = grid->d.packLine != 0;
    } else if (auto *table = dynamic_cast<CTblPrtObj *>(object)) {
        in.totalArea = table->s.BottomType;
        in.columns = table->s.colmCnt;
    } else if (auto *chart = dynamic_cast<CGraphObj *>(object)) {
        in.chartByRows = chart->Data.Setting.DataDirection == 1;
        in.chartDataName = chart->Data.GridName;
        // The values a chart takes from each row of its data.
        in.chartRow = chart->Data.Setting.ValueLimit;
    } else if (auto *cross = dynamic_cast<CClossTblObj *>(object)) {
        // The cross table in the second slot is the sub table; one that is not there counts as the
        // main table.
        in.subCrossTable = doc.m_pCrossTables[1] == object;
        in.columns = cross->s.Columns();
    }
    areaquery::PickedColumn picked;
    if (areaquery::PickedColumnOf(*object, picked)) {
        // The cast relies on the enum's values matching the cases in columnRoleText: 0 title, 1
        // detail, 2 total.
        in.columnArea = int(picked.area);
        in.columnNumber = picked.number;
    }
    return in;
}

} // namespace designer
