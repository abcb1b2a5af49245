/*
 * Writes the report rows that describe a form's single objects and supplies the shared text
 * helpers for names, fonts and quoting. A caller hands an object and the ObjectRows collector to
 * simpleReportRows or dataReportRows; these build a comma-separated prefix, add rows through
 * w.row, and return 1 when the object counts as reported, else 0. The collector carries the state:
 * the detail mode that picks the rows, the counters used in numbered names and positions, and the
 * last static text. startKind must run before the objects of a kind so that its numbering begins
 * anew.
 */
#include "engine/model/specrows.h"

#include "engine/model/formdocument.h"
#include "engine/model/kindbuilder.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>
#include <cmath>

namespace specreport {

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

// Stored numbers reach this unchecked, so the range test here is what keeps a negative or too
// large one from reading outside the list; such a number gives an empty text.
QString nameAt(const QStringList &names, int index)
{
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

QString titleText(QString text)
{
    // Looks for the two characters backslash and n, not for a real line break.
    text.replace(QStringLiteral("\\n"), QStringLiteral("・"));
    return text;
}

// Gives 0 only when there are no rows and the mode is not normal; in normal mode an object with
// nothing to tell still gets the row passed as alone.
int finishRows(ObjectRows &w, QStringList rows, const QString &alone)
{
    if (rows.isEmpty() && w.normal())
        rows.append(alone);
    for (const QString &line : std::as_const(rows))
        w.row(line);
    return rows.isEmpty() ? 0 : 1;
}

// Heights are in tenths of a millimetre, 254 to the inch, and 72 points make an inch: 35 gives
// 9.92 and so 10. The sign is dropped, since a LOGFONT height may be negative.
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

// Bit flags, joined in this order: 5 gives bold and underline. Each word ends in a blank, so the
// joined text does too.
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

// Decimal digits act as flags: the tens digit means rotation and wins over the hundreds, so 110
// prints the rotation, 100 the address handling and 1 the plain label.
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

QString macroRow(const QString &p, const QString &label, const QString &macro)
{
    return p + label + quotedText(macro);
}

} // namespace

QString singleLine(QString text)
{
    // The pair has to go first: otherwise a CR LF line break would turn into two marks instead of
    // one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(u'\r', QStringLiteral("\\n"));
    text.replace(u'\n', QStringLiteral("\\n"));
    return text;
}


// Quotes a field only when a comma or quote would upset the columns; line breaks are gone by then
// and need no test. Inner quotes are doubled: a"b becomes "a""b".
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


ObjectRows::ObjectRows(const FormDocument &doc, DetailMode mode) : m_doc(doc), m_mode(mode) {}

// simpleReportRows reads these counters without raising them, so they must be advanced between
// objects for the numbered names to differ.
void ObjectRows::startKind()
{
    m_kindCount = 0;
    m_objectIndex = 0;
}

QString ObjectRows::positionRow(const CDrawObj &object) const
{
    return QStringLiteral("表示位置,Z層=%1 ").arg(m_objectIndex) + rectText(object);
}

// Matches by address, so it takes the form's own object; a copy would not be found.
bool ObjectRows::isLocked(const CDrawObj &object) const
{
    const auto &locked = m_doc.locks.m_lockedObjects;
    return std::find(locked.begin(), locked.end(), &object) != locked.end();
}

// What a position means depends on the sheet type: type 0 names a side of the table, type 2 the
// band, and other types leave the field empty.
QString ObjectRows::positionName(const CDrawObj &object) const
{
    const int layout = m_doc.layout.m_nSheetType;
    if (layout == 0) {
        const ObjectKindDescriptor *kind = ObjectKindRegistry::Instance().Find(&object);
        // A kind that is not registered, or has no tablePosition function, counts as 0 and gives
        // an empty name.
        const int tablePos = kind && kind->tablePosition ? kind->tablePosition(object) : 0;
        return nameAt({QString(), QStringLiteral("ﾃｰﾌﾞﾙの下側"), QStringLiteral("ﾃｰﾌﾞﾙの上側"),
                       QStringLiteral("ﾃｰﾌﾞﾙの下側枠内")},
                      tablePos);
    }
    if (layout != 2)
        return QString();
    // Group bands hold the group in their last two digits: 503 is the header of group 3 and 612
    // the footer of group 12. Bands 0 to 5 are the fixed ones; 5 / 100 is 0, so the plain 5 is not
    // taken for a group.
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

// Makes the four leading fields and a closing comma, so that the caller's own text starts the
// fifth. Empty fields keep their commas, which holds the columns in line. The name alone is
// escaped here; the other parts are joined as they are.
QString ObjectRows::prefix(const QString &kind, const QString &name,
                           const QString &pageDisplay, const CDrawObj &object) const
{
    return kind + u',' + fieldText(name) + u',' + pageDisplay + u',' + positionName(object) + u',';
}

QString ObjectRows::rectText(const CDrawObj &object) const
{
    return rectText(object.m_rect);
}

// Stored y grows upwards, so top is the larger value: left 100, top -200, right 300, bottom -250
// print x:100 y:200 w:200 h:50.
QString ObjectRows::rectText(const RECT &r)
{
    return QStringLiteral("x:%1 y:%2 w:%3 h:%4")
        .arg(r.left)
        .arg(-r.top)
        .arg(r.right - r.left)
        .arg(r.top - r.bottom);
}

// Fills p with the object's leading fields, then adds rows in a fixed order through w. T picks one
// branch at compile time, so a branch may use members that other kinds lack. An object of another
// kind than T gives 0 and no rows.
template <class T>
int simpleReportRows(const CDrawObj &object, ObjectRows &w)
{
    const T *typed = objectkind::as<T>(object);
    if (!typed)
        return 0;
    const T &o = *typed;
    const qsizetype before = w.lines().size();
    const bool locked = w.isLocked(object);
    const QString zText = w.positionRow(object);
    bool alwaysCounts = false;
    // Set by kinds that may find nothing to tell; the end then writes the bare prefix in normal
    // mode, so that the object is still listed.
    bool emptyRow = false;
    QString p;
    // The helpers hold p by reference and read it when called, so a branch has to set p before
    // using them.
    auto macro = [&](const QString &text) {
        if (!text.isEmpty())
            w.row(macroRow(p, QStringLiteral("ﾏｸﾛ,"), text));
    };
    auto lock = [&] {
        if (locked)
            w.row(p + QStringLiteral("ロック,"));
    };
    auto fontRow = [&](const CFont *font, bool offset, int x, int y) {
        QString text = p + QStringLiteral("ﾌｫﾝﾄ,") + fontText(font);
        if (offset)
            text += QStringLiteral("ｵﾌｾｯﾄ x=%1 y=%2").arg(x).arg(y);
        w.row(text);
    };
    auto textOptions = [&](const auto &d) {
        // A count above 0 is printed; a negative one still gives the row, but without a count.
        if (d.m_nEvenCount) {
            QString text = p + QStringLiteral("均等割付");
            if (d.m_nEvenCount > 0)
                text += QStringLiteral(",%1 文字数").arg(d.m_nEvenCount);
            w.row(text);
        }
    };
    if constexpr (std::is_same_v<T, CPagePrntObj>) {
        const auto &d = o.m_data;
        // Four leading fields as in prefix, with other meanings: the first page object has no
        // number, the second gets 2. A show mode of 10 or more leaves the third field empty.
        p = QStringLiteral("ﾍﾟｰｼﾞ,")
            + (w.kindCount() ? QString::number(w.kindCount() + 1) : QString()) + u','
            + (d.m_nShowMode / 10 == 0 ? QStringLiteral("１頁目非表示") : QString()) + u','
            + (d.m_nTablePos == 1 ? QStringLiteral("ﾃｰﾌﾞﾙ右端") : QString()) + u',';
        if (w.full())
            w.row(p + zText);
        if (w.normal()) {
            static const QStringList formats = {
                QStringLiteral("Page =?"), QStringLiteral("頁 = ?"), QStringLiteral("-?-"),
                QStringLiteral("?/?"), QStringLiteral("?/? 改ﾍﾟｰｼﾞ毎で集計"),
                QStringLiteral("分割ページ")};
            QString text = p + QStringLiteral("書式: ") + nameAt(formats, d.m_nFormat);
            if (d.m_nFormat > 2)
                text += QStringLiteral(",Using:") + fieldText(d.m_strFormat);
            w.row(text);
            if (d.m_nTablePos > 0)
                w.row(p);
        }
        lock();
    } else if constexpr (std::is_same_v<T, CLinePrntObj>) {
        const auto &d = o.m_data;
        QString name;
        // Arrows count for a straight line alone, shape 0; arrow 3 with a kind count of 1 gives
        // the name " 両矢印_2".
        if (d.m_nShape == 0 && d.m_nArrow > 0) {
            name = nameAt({QString(), QStringLiteral(" 始点矢印"), QStringLiteral(" 終点矢印"),
                           QStringLiteral(" 両矢印")},
                          d.m_nArrow)
                   + QStringLiteral("_%1").arg(w.kindCount() + 1);
        } else {
            name = nameAt({QStringLiteral("直線"), QStringLiteral("枠"), QStringLiteral("円楕円")},
                          d.m_nShape)
                   + QStringLiteral("_%1").arg(w.kindCount() + 1);
            if (d.m_nShape == 1 && (d.m_nCornerFlags & 0x0f) != 0)
                name += QStringLiteral(" 角丸");
        }
        p = w.prefix(QStringLiteral("線"), name, pageDisplayName(d.m_nPageDisp), object);
        if (w.full())
            w.row(p + zText);
        macro(d.m_strCondition);
        lock();
        emptyRow = true;
    } else if constexpr (std::is_same_v<T, CPolyLinePrntObj>) {
        const auto &d = o.m_data;
        p = w.prefix(QStringLiteral("線"), QStringLiteral("ﾎﾟﾘﾗｲﾝ_%1").arg(w.kindCount() + 1),
                     pageDisplayName(d.m_nPageDisp), object);
        if (w.normal())
            w.row(p + (d.m_bOpen ? QStringLiteral("線オープン") : QStringLiteral("線閉塞")));
        macro(d.m_strCondition);
        lock();
    } else if constexpr (std::is_same_v<T, CStaticPrntObj>) {
        const auto &d = o.m_data;
        QString name = d.m_strText;
        name.replace(QStringLiteral("\\n"), QStringLiteral("."));
        const QString whole = name;
        // Tells neighbours with the same text apart by a blank. The name kept for the next object
        // includes that blank, so three texts A in a row are named "A", "A " and "A" again.
        if (d.m_strText == w.lastStaticText())
            name += u' ';
        w.lastStaticText() = name;
        p = w.prefix(QStringLiteral("ｽﾀﾃｯｸ"), name, pageDisplayName(d.m_nPageDisp), object);
        if (w.full()) {
            w.row(p + zText);
            fontRow(d.m_pFont.get(), d.m_bOffset, d.m_nOffsetX, d.m_nOffsetY);
        }
        if (w.normal()) {
            // A text over 12 characters gets a row of its own, taken from before the blank was
            // added.
            if (d.m_strText.size() > 12)
                w.row(p + u',' + fieldText(whole));
            textOptions(d);
            if (d.m_bTags)
                w.row(p + QStringLiteral("HtmlTagﾓｰﾄﾞ,有り"));
            if (d.m_nVertical)
                w.row(p + verticalText(d.m_nVertical));
            if (d.m_bOffset)
                w.row(p + QStringLiteral("ｵﾌｾｯﾄx=%1 y=%2").arg(d.m_nOffsetX).arg(d.m_nOffsetY));
            if (d.m_nFrameKind)
                w.row(p + frameKindName(d.m_nFrameKind));
            if (d.m_nStyle & 0x0f)
                w.row(p + styleText(d.m_nStyle));
            if (d.m_nAngle)
                w.row(p + QStringLiteral("文字回転角度,%1").arg(d.m_nAngle));
        }
        if (d.m_nDateTime == 1 || d.m_nDateTime == 2)
            w.row(p + u'<'
                  + (d.m_nDateTime == 1 ? QStringLiteral("今日の日付") : QStringLiteral("現在の時間"))
                  + QStringLiteral(">  ,") + quotedText(d.m_strFormat));
        macro(d.m_strMacro);
        lock();
        emptyRow = true;
    } else if constexpr (std::is_same_v<T, CStrPrntObj>) {
        const auto &d = o.m_data;
        p = w.prefix(QStringLiteral("ﾃｷｽﾄ"), d.m_strTag, pageDisplayName(d.m_nPageDisp), object);
        if (w.full()) {
            w.row(p + zText);
            fontRow(d.m_pFont.get(), d.m_bOffset, d.m_nOffsetX, d.m_nOffsetY);
        }
        // These two rows do not depend on the mode; the same goes for formats, totals, macros and
        // the lock further down.
        if (d.m_nDataSet)
            w.row(p + QStringLiteral("改ﾍﾟｰｼﾞ時ﾃﾞｰﾀを更新する"));
        if (d.m_bHidden)
            w.row(p + QStringLiteral("非表示"));
        if (w.normal()) {
            textOptions(d);
            if (d.m_nVertical)
                w.row(p + verticalText(d.m_nVertical));
            if (d.m_nAngle)
                w.row(p + QStringLiteral("文字回転角度,%1").arg(d.m_nAngle));
            if (d.m_bShrink)
                w.row(p + QStringLiteral("文字自動縮小,有り"));
            if (d.m_bOffset)
                w.row(p + QStringLiteral("ｵﾌｾｯﾄx=%1 y=%2").arg(d.m_nOffsetX).arg(d.m_nOffsetY));
            if (d.m_bTags)
                w.row(p + QStringLiteral("HtmlTagﾓｰﾄﾞ,有り"));
            if (d.m_bKinsoku)
                w.row(p + QStringLiteral("禁則処理,有り"));
            if (d.m_nFrameKind)
                w.row(p + frameKindName(d.m_nFrameKind));
            if (d.m_bFrameAlways == 1)
                w.row(p + QStringLiteral("ﾃﾞｰﾀがない時も枠表示"));
            if (d.m_nStyle & 0x0f)
                w.row(p + styleText(d.m_nStyle));
        }
        // Kind 1 is a number and 2 a date. Format #,##0 with digits 0 and rounding 2 gives
        // "<#,##0>  0位 四捨五入"; with neither set, an empty pair of quotes is left.
        if (d.m_nConvert == 1 || d.m_nConvert == 2) {
            QString value;
            if (!d.m_strFormat.isEmpty())
                value += u'<' + d.m_strFormat + QStringLiteral(">  ");
            if (d.m_nRoundMode)
                value += QStringLiteral("%1位 ").arg(d.m_nDigits) + roundingName(d.m_nRoundMode);
            w.row(p + (d.m_nConvert == 1 ? QStringLiteral("数値書式") : QStringLiteral("日付処理"))
                  + u',' + quotedText(value));
        }
        if (!d.m_strSumTags.isEmpty())
            w.row(p
                  + nameAt({QStringLiteral("積算"), QStringLiteral("平均"), QStringLiteral("件数"),
                            QStringLiteral("最大"), QStringLiteral("最小")},
                           d.m_nSumKind)
                  + u',' + fieldText(d.m_strSumTags));
        if (!d.m_strLoadMacro.isEmpty())
            w.row(macroRow(p, QStringLiteral("読込時ﾏｸﾛ,"), d.m_strLoadMacro));
        if (!d.m_strMacro.isEmpty())
            w.row(macroRow(p, QStringLiteral("表示時ﾏｸﾛ,"), d.m_strMacro));
        lock();
        emptyRow = true;
    } else if constexpr (std::is_same_v<T, CBarCodePrntObj>) {
        const auto &d = o.m_data;
        alwaysCounts = true;
        p = w.prefix(QStringLiteral("ﾊﾞｰｺｰﾄﾞ"), d.m_strTag, pageDisplayName(d.m_nPageDisp),
                     object);
        if (w.full())
            w.row(p + zText);
        // Three rows follow in either mode: kind, size rule and data length, so a barcode is
        // reported even with no options set.
        QString kind = p + fieldText(d.m_strKind);
        if (!d.m_strPrinterFont.isEmpty())
            kind += QStringLiteral(",ﾌｫﾝﾄ:") + fieldText(d.m_strPrinterFont)
                    + QStringLiteral("  ｻｲｽﾞ:%1").arg(d.m_nPrinterPoint);
        w.row(kind);
        w.row(p + fieldText(d.m_strKind) + u','
              + (d.m_bFitFrame ? QStringLiteral("表示ｻｲｽﾞ：ﾄﾞｯﾄｻｲｽﾞの倍数で枠内に収める")
                               : QStringLiteral("表示ｻｲｽﾞ：枠内にあわせる")));
        w.row(p + QStringLiteral("len=%1").arg(d.m_nDataLen));
        if (w.normal()) {
            if (!d.m_strFixedData.isEmpty())
                w.row(p + QStringLiteral("固定ﾃﾞｰﾀ,") + fieldText(d.m_strFixedData));
            if (d.m_nDataSet)
                w.row(p + QStringLiteral("改ﾍﾟｰｼﾞ時ﾃﾞｰﾀを更新する"));
            if (d.m_nDirection == 1 || d.m_nDirection == 2)
                w.row(p + (d.m_nDirection == 1 ? QStringLiteral("上から縦に")
                                               : QStringLiteral("下から縦")));
            if (d.m_nCodeText && d.m_strPrinterFont.isEmpty())
                w.row(p + QStringLiteral("コードも印刷する,ﾌｫﾝﾄ:") + faceOf(d.m_pFont.get())
                      + QStringLiteral("  ｻｲｽﾞ:%1")
                            .arg(pointSize(FormDocument::FontHeightOf(d.m_pFont.get()))));
        }
        if (d.m_bFitFrame)
            w.row(p + QStringLiteral("枠内に可能なかぎりフィットさせる"));
        macro(d.m_strCondition);
        lock();
    } else if constexpr (std::is_same_v<T, CBitmapPrntObj>) {
        const auto &d = o.m_data;
        p = w.prefix(QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ"), d.m_strTag, pageDisplayName(d.m_nPageDisp),
                     object);
        if (w.full())
            w.row(p + zText);
        if (w.normal()) {
            // An image without a file still gets its row here in normal mode, marked as not set,
            // so this branch needs no emptyRow.
            w.row(p + QStringLiteral("ﾌｧｲﾙ名,")
                  + (d.m_strFile.isEmpty() ? QStringLiteral("設定無") : fieldText(d.m_strFile)));
            if (d.m_nDataSet)
                w.row(p + QStringLiteral("改ﾍﾟｰｼﾞ時ﾃﾞｰﾀを更新する"));
            w.row(p + nameAt({QStringLiteral("指定枠に拡大縮小表示"), QStringLiteral("等比ｻｲｽﾞ"),
                              QStringLiteral("実物ｻｲｽﾞ")},
                             d.m_nSizeMode));
            if (d.m_bPrintOnly)
                w.row(p + QStringLiteral("印刷時のみ表示する"));
        }
        macro(d.m_strCondition);
        lock();
    } else if constexpr (std::is_same_v<T, CStampPrntObj>) {
        const auto &d = o.m_data;
        p = w.prefix(QStringLiteral("印鑑"), d.m_strTag, pageDisplayName(d.m_nPageDisp), object);
        // Normal rows are split around the full ones to hold the order: seal kind, position, font,
        // then colour and the rest.
        if (w.normal())
            w.row(p + (d.m_nSealKind == 1 ? QStringLiteral("認証印") : QStringLiteral("認印")));
        if (w.full()) {
            w.row(p + zText);
            w.row(p + QStringLiteral("ﾌｫﾝﾄ,") + fieldText(d.m_strFontFace));
        }
        if (w.normal()) {
            if (d.m_crSeal != kColorNotSet)
                w.row(p + QStringLiteral("色,%1 ").arg(uint(d.m_crSeal) & 0xffffffu, 6, 16,
                                                       QLatin1Char('0')));
            // Date, title and person belong to kind 1 and are left out for the others, even when
            // filled.
            if (d.m_nSealKind == 1) {
                if (d.m_bDateAsPrint)
                    w.row(p + QStringLiteral("自動日付, ○"));
                if (!d.m_strTitle.isEmpty())
                    w.row(p + QStringLiteral("認証欄, '") + singleLine(d.m_strTitle) + u'\'');
                if (!d.m_strPerson.isEmpty())
                    w.row(p + QStringLiteral("固定担当名, '") + singleLine(d.m_strPerson) + u'\'');
            }
            if (d.m_nDataSet)
                w.row(p + QStringLiteral("改ﾍﾟｰｼﾞ時ﾃﾞｰﾀを更新する"));
        }
        lock();
    }
    const bool wrote = w.lines().size() > before;
    if (emptyRow && !wrote && w.normal()) {
        w.row(p);
        return 1;
    }
    return wrote || alwaysCounts ? 1 : 0;
}

// The template body lives in this file, so other files can link only to the kinds listed here; a
// new kind needs a branch above and a line here.
template int simpleReportRows<CPagePrntObj>(const CDrawObj &, ObjectRows &);
template int simpleReportRows<CLinePrntObj>(const CDrawObj &, ObjectRows &);
template int simpleReportRows<CPolyLinePrntObj>(const CDrawObj &, ObjectRows &);
template int simpleReportRows<CStaticPrntObj>(const CDrawObj &, ObjectRows &);
template int simpleReportRows<CStrPrntObj>(const CDrawObj &, ObjectRows &);
template int simpleReportRows<CBarCodePrntObj>(const CDrawObj &, ObjectRows &);
template int simpleReportRows<CBitmapPrntObj>(const CDrawObj &, ObjectRows &);
template int simpleReportRows<CStampPrntObj>(const CDrawObj &, ObjectRows &);

int dataReportRows(const CDrawObj &object, ObjectRows &w)
{
    // The hidden data objects report only when their update timing is asked for.
    const CDataObj *data = objectkind::as<CDataObj>(object);
    if (!data || !w.normal())
        return 0;
    // The three commas leave page display and position empty, so the text lands in the fifth field
    // as it does with prefix.
    const QString p = QStringLiteral("ﾃﾞｰﾀ,") + fieldText(data->m_data.m_strText)
                      + QStringLiteral(",,,");
    w.row(p + QStringLiteral("ﾃﾞｰﾀ更新ﾀｲﾐﾝｸﾞ,")
            + (data->m_data.m_nKind == 1 ? QStringLiteral("ﾃｰﾌﾞﾙの明細と連動")
                                         : QStringLiteral("改ページ毎にﾃﾞｰﾀを更新")));
    return 1;
}

} // namespace specreport
