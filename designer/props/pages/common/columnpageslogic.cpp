// The shared column pages' rules: entries, fields, list commands and the
// checks when a page is left.

#include "designer/props/pages/common/columnpageslogic.h"

#include "designer/props/pagehelpers.h"
#include "engine/base/numtext.h"

#include <algorithm>

namespace commonpages {

namespace {

// Stores value + offset when the value lies in lo..hi; false leaves target.
bool storeInRange(int &target, int value, int lo, int hi, int offset = 0)
{
    // The range test is on the value as typed, before the offset is added. With lo 1, hi 5 and
    // offset -1, a typed 5 is stored as 4, while a typed 6 is refused and target keeps its old
    // value.
    if (value < lo || value > hi)
        return false;
    target = value + offset;
    return true;
}

// An integer text; ok false when it is none.
int toInt(const QString &text, bool *ok)
{
    // QString::toInt gives 0 for a text that is no number, so ok is what tells a typed 0 from an
    // empty or wrong text.
    return text.trimmed().toInt(ok);
}

} // namespace

QString ColumnCell(int column)
{
    // Columns are stored from 0 and shown from 1, so column 0 reads "1列".
    return QStringLiteral("%1列").arg(column + 1);
}

// ---------------------------------------------------------------- column data control

QString ControlPageLogic::ChoiceName(int type)
{
    // The order must follow the type codes: type 1 is read from index 0, type 10 from index 9. A
    // code outside 1-10 gives an empty name.
    static const char *const names[] = {"数値書式",   "年月日書式",   "バーコード",
                                        "イメージ",   "空白時斜線",   "縮小フォント",
                                        "リンクカラム", "マクロ(データ読込時)",
                                        "装飾マクロ（表示時）", "累計値"};
    return type >= 1 && type <= 10 ? QString::fromUtf8(names[type - 1]) : QString();
}

QString ControlPageLogic::ListName(int type)
{
    if (type == DisplayMacro)
        return QStringLiteral("マクロ(装飾)");
    return ChoiceName(type);
}

QString ControlPageLogic::MessageName(int type)
{
    // Names for the conflict message in Leave. Where the wording is the same as on the radio
    // buttons, the default branch falls back to ChoiceName; code 11 lies outside that table and is
    // named here.
    switch (type) {
    case LoadMacro: return QStringLiteral("データ読み込みマクロ");
    case DisplayMacro: return QStringLiteral("装飾マクロ");
    case 11: return QStringLiteral("図形描画");
    default: return ChoiceName(type);
    }
}

const QStringList &ControlPageLogic::BarcodeKinds()
{
    // The position in this list is the index that ChooseBarcode takes and shown.barcode holds. The
    // entry itself stores the name, so a kind renamed here would no longer be found for entries
    // that carry the old name.
    static const QStringList kinds = {
        QStringLiteral("ITF"),       QStringLiteral("NW7"),       QStringLiteral("JAN13"),
        QStringLiteral("JAN13_Flat"), QStringLiteral("JAN8"),      QStringLiteral("JAN8_Flat"),
        QStringLiteral("CODE128A"),  QStringLiteral("CODE128B"),  QStringLiteral("CODE128C"),
        QStringLiteral("CODE39"),    QStringLiteral("EAN128"),    QStringLiteral("QR-Model1"),
        QStringLiteral("QR-Model2"), QStringLiteral("UPC-A"),     QStringLiteral("UPC-E")};
    return kinds;
}

int ControlPageLogic::FixedLength(const QString &kind)
{
    // The result is the number of digits a kind prescribes; 0 means the length is free.
    // Available() uses the 0 to open the length field, and ChooseBarcode to pick the starting
    // length.
    if (kind == u"JAN13" || kind == u"JAN13_Flat")
        return 13;
    if (kind == u"JAN8" || kind == u"JAN8_Flat" || kind == u"UPC-E")
        return 8;
    if (kind == u"UPC-A")
        return 12;
    return 0;
}

bool ControlPageLogic::Conflicts(int outerType, int innerType)
{
    // Rows by the outer type, columns by the inner type (1-10).
    static const char *const matrix[10] = {
        "XXXX......", "XXXX......", "XXXXXXXXXX", "XXXXXXX.XX", "..XXX.....",
        "..XX.XX...", "..XX..X...", "..X....X..", "..XX....X.", "..XX..X..X"};
    // Codes outside 1-10 conflict with nothing, and the test keeps the table index in bounds.
    if (outerType < 1 || outerType > 10 || innerType < 1 || innerType > 10)
        return false;
    // The table is not symmetric: outer 6 with inner 7 is an 'X', outer 7 with inner 6 is not. A
    // caller that wants to know whether two entries can share a column must ask in both orders.
    // The diagonal is all 'X', so a type also conflicts with itself.
    return matrix[outerType - 1][innerType - 1] == 'X';
}

int ControlPageLogic::MacroContext(int type, bool grid)
{
    const int base = grid ? 70 : 20;
    // The display macro takes the code after the base: 71 in a grid, 21 elsewhere. All other types
    // get the base, 70 or 20.
    return type == DisplayMacro ? base + 1 : base;
}

void ControlPageLogic::Activate(const CommonColumnData &d)
{
    // The list is bound from the new data, and ShowEntry reads through the bound list, so these
    // three steps must keep their order.
    data = d;
    bindList(data.controls);
    ShowEntry();
}

void ControlPageLogic::Select(int index)
{
    SelectEntry(index);
    ShowEntry();
}

void ControlPageLogic::ShowEntry()
{
    // Column and type are carried over the reset. Without a current entry the page goes on showing
    // the last ones, while the other fields return to their defaults.
    const int column = shown.column, type = shown.type;
    shown = Shown{};
    shown.column = column;
    shown.type = type;
    const CNTROL *e = Current();
    if (!e)
        return;
    shown.column = e->nColumn + 1;
    shown.type = e->nKind;
    switch (e->nKind) {
    case NumberFormat: {
        shown.numberFormat = e->text;
        int decimals = 0, rounding = 0;
        // Takes apart the code that updateRoundingCode builds as decimals * 10 + rounding, so 23
        // reads as 2 decimals with rounding 3.
        SplitDigitPair(decimals, rounding, e->nNumber);
        // The page has four rounding buttons, so a stored digit above 3 is shown as 3. The entry
        // itself is not changed by this.
        shown.rounding = std::clamp(rounding, 0, 3);
        shown.decimals = QString::number(decimals);
        break;
    }
    case DateFormat: shown.dateFormat = e->text; break;
    case Barcode:
        shown.dataLength = e->nNumber;
        // The stored flag is the reverse of the check box: 1 clears it, any other value ticks it.
        // SetTrim writes it the same way round.
        shown.trim = e->bT != 1;
        // A name that is not in the list gives -1, which Available() tests for before it indexes
        // the kinds.
        shown.barcode = int(BarcodeKinds().indexOf(e->text));
        break;
    case ShrinkFont: shown.shrink = e->bZ ? 1 : 0; break;
    case LoadMacro: shown.loadMacro = e->text; break;
    case DisplayMacro: shown.displayMacro = e->text; break;
    default: break;
    }
}

ControlPageLogic::Enabled ControlPageLogic::Available() const
{
    Enabled a;
    a.runningTotalShown = !data.crossTabForm && !data.grid;
    a.linkColumnShown = !data.grid;
    a.copy = Count() > 0;
    a.paste = m_hasClip;
    // With no valid selection, what depends on the entry stays at the defaults of Enabled; the
    // flags set above depend on the sheet, the list and the clip alone.
    const bool entry = selected >= 0 && selected < Count();
    if (!entry)
        return a;
    a.column = a.types = a.remove = true;
    const int interval = data.merge ? data.merge->interval : -1;
    // A link column is offered with no merge (-1) or a variable one (0), but not with a fixed
    // interval of 1 or more. MergePageLogic keeps the other half of this rule: an existing link
    // column bars the fixed kind.
    a.linkColumn = interval <= 0 && !data.multiRowDetail;
    const int type = shown.type;
    a.numberFormat = a.rounding = a.numberRef = type == NumberFormat;
    // Rounding 0 is stored as code 0 whatever the decimals are, so the decimals can be edited only
    // with another rounding.
    a.decimals = type == NumberFormat && shown.rounding != 0;
    a.dateFormat = a.dateRef = type == DateFormat;
    a.barcode = type == Barcode;
    // The index test must come first, because an unknown barcode name has left shown.barcode at
    // -1. The length is then open for kinds without a prescribed one, such as CODE39.
    a.dataLength = type == Barcode && shown.barcode >= 0
                   && FixedLength(BarcodeKinds()[shown.barcode]) == 0;
    a.shrink = type == ShrinkFont;
    a.loadMacro = type == LoadMacro;
    a.displayMacro = type == DisplayMacro;
    a.evaluate = a.loadMacro || a.displayMacro;
    return a;
}

void ControlPageLogic::SetColumn(int shown1Based)
{
    if (CNTROL *e = Current()) {
        // Limited before the shift to 0-based, so 0 or a negative number becomes the first column.
        // There is no upper limit here; Leave reports a column beyond the sheet's count.
        e->nColumn = std::max(shown1Based, 1) - 1;
        shown.column = e->nColumn + 1;
    }
}

void ControlPageLogic::ChooseType(int type)
{
    CNTROL *e = Current();
    if (!e || type < 1 || type > 10)
        return;
    // Kept because nKind is overwritten before the switch, and the link column case must know
    // whether the type is newly chosen. Choosing it again leaves the column's display code alone.
    const int old = e->nKind;
    e->nKind = type;
    switch (type) {
    case NumberFormat:
        e->text.clear();
        e->nNumber = 0;
        break;
    // The one text member holds formats, barcode names and macros alike. It is emptied here so
    // that, for example, an old macro is not taken for a date format.
    case DateFormat:
    case LoadMacro:
    case DisplayMacro:
    case RunningTotal: e->text.clear(); break;
    case Barcode:
        // CODE39 has no prescribed length, so 10 is just a starting value the user can change.
        // ChooseBarcode starts the free-length kinds with the same 10.
        e->text = QStringLiteral("CODE39");
        e->nNumber = 10;
        break;
    case LinkColumn:
        // The column's text wraps at any character (display code 3).
        if (old != LinkColumn && data.textDisplay) {
            // An existing record for the column is changed in place, and a new one is added when
            // none is found, so this step does not give a column a second record.
            auto &list = *data.textDisplay;
            auto it = std::find_if(list.begin(), list.end(),
                                   [&](const COLMKAZARI &k) { return k.nColumn == e->nColumn; });
            if (it != list.end())
                it->nValue = 3;
            else
                list.push_back({e->nColumn, 3});
        }
        break;
    default: break;  // image, diagonal line and shrink keep the text and byte
    }
    // The type decides which fields are read from the entry, so everything shown is read again
    // rather than patched.
    ShowEntry();
}

void ControlPageLogic::SetNumberFormat(const QString &text)
{
    // The type test matters because the text member is shared: without it, text from this field
    // could overwrite a barcode name or a macro.
    if (CNTROL *e = Current(); e && e->nKind == NumberFormat) {
        e->text = text;
        shown.numberFormat = text;
    }
}

void ControlPageLogic::updateRoundingCode()
{
    CNTROL *e = Current();
    if (!e)
        return;
    if (shown.rounding == 0) {
        e->nNumber = 0;
        return;
    }
    // The result stays within a signed byte for -12 to 12 decimals: 12 with rounding 3 gives 123,
    // and -12 with rounding 1 gives -119.
    e->nNumber = shown.decimals.toInt() * 10 + shown.rounding;
}

void ControlPageLogic::ChooseRounding(int rounding)
{
    shown.rounding = std::clamp(rounding, 0, 3);
    if (shown.rounding == 0)
        shown.decimals = QStringLiteral("0");
    updateRoundingCode();
}

QString ControlPageLogic::TypeDecimals(const QString &text)
{
    // The field takes -127..127; the byte of the rounding code holds -12..12.
    if (designer::CheckNumberText(text, -127, 127) != 0)
        return shown.decimals;
    const int value = text.trimmed().toInt();
    // A number such as 50 passes the first test but not this one. Either refusal returns the
    // previous text, which the field can show again.
    if (value < kMinDecimals || value > kMaxDecimals)
        return shown.decimals;
    shown.decimals = QString::number(value);
    updateRoundingCode();
    return shown.decimals;
}

QString ControlPageLogic::StepDecimals(int steps)
{
    // Limited before it goes to TypeDecimals, so a step up at the highest value stays there
    // instead of being refused as out of range.
    const int value = std::clamp(shown.decimals.toInt() + steps, kMinDecimals, kMaxDecimals);
    return TypeDecimals(QString::number(value));
}

void ControlPageLogic::SetDateFormat(const QString &text)
{
    if (CNTROL *e = Current(); e && e->nKind == DateFormat) {
        e->text = text;
        shown.dateFormat = text;
    }
}

void ControlPageLogic::ChooseBarcode(int index)
{
    CNTROL *e = Current();
    if (!e || e->nKind != Barcode || index < 0 || index >= BarcodeKinds().size())
        return;
    e->text = BarcodeKinds()[index];
    const int fixed = FixedLength(e->text);
    // Each change of kind resets the length: JAN13 sets 13, and a free-length kind goes back to 10
    // even if the user had typed another number.
    e->nNumber = fixed ? fixed : 10;
    ShowEntry();
}

void ControlPageLogic::SetDataLength(int length)
{
    if (CNTROL *e = Current(); e && e->nKind == Barcode) {
        // Out-of-range lengths are pulled to the nearest limit, 300 to 255, and shown.dataLength
        // takes the stored value rather than the typed one.
        e->nNumber = std::clamp(length, 0, 255);
        shown.dataLength = e->nNumber;
    }
}

void ControlPageLogic::SetTrim(bool trim)
{
    if (CNTROL *e = Current(); e && e->nKind == Barcode) {
        e->bT = trim ? 0 : 1;
        shown.trim = trim;
    }
}

void ControlPageLogic::SetShrink(int mode)
{
    if (CNTROL *e = Current(); e && e->nKind == ShrinkFont) {
        e->bZ = mode ? 1 : 0;
        shown.shrink = e->bZ;
    }
}

void ControlPageLogic::SetMacroText(const QString &text)
{
    CNTROL *e = Current();
    if (!e || (e->nKind != LoadMacro && e->nKind != DisplayMacro))
        return;
    // Text beyond kMaxMacroText is cut off, and the shown text is set from the cut version so that
    // page and entry agree.
    e->text = text.left(kMaxMacroText);
    (e->nKind == LoadMacro ? shown.loadMacro : shown.displayMacro) = e->text;
}

bool ControlPageLogic::Add(QString *message)
{
    if (!data.controls)
        return false;
    auto &list = *data.controls;
    // Tested before the sort, so a refused request leaves the list as it was. The message pointer
    // may be null.
    if (int(list.size()) >= kMaxEntries) {
        if (message)
            *message = QStringLiteral("これ以上の登録は出来ません");
        return false;
    }
    // The search for a free column below relies on ascending columns.
    SortByColumn(list);
    // The first column no entry uses, at most the last column.
    int column = 0;
    // An entry on the candidate column moves it on, a duplicate of a lower column is passed over,
    // and a higher column ends the search. Columns 0, 0, 1, 3 move the candidate to 1, then 2, and
    // stop at 3, so the result is 2.
    for (const CNTROL &e : list) {
        if (e.nColumn == column)
            ++column;
        else if (e.nColumn > column)
            break;
    }
    // When all columns are used, the new entry shares the last one: with 5 columns the search ends
    // at 5 and gives 4. Leave then decides whether the types on that column go together. A column
    // count of 0 gives column 0.
    column = std::min(column, std::max(data.columnCount - 1, 0));
    CNTROL entry;
    entry.nColumn = column;
    entry.nKind = NumberFormat;
    appendEntry(entry);
    ShowEntry();
    return true;
}

void ControlPageLogic::Delete()
{
    if (!removeEntry())
        return;
    // ShowEntry keeps the last column and type when there is no entry, so they have to be cleared
    // here once the list is empty.
    if (!Count())
        shown = Shown{};
    ShowEntry();
}

void ControlPageLogic::Copy()
{
    if (const CNTROL *e = Current()) {
        // The clip is a copy of the entry, so deleting or editing the source does not change it.
        // Activate does not clear it either.
        m_clip = *e;
        m_hasClip = true;
    }
}

void ControlPageLogic::Paste()
{
    CNTROL *e = Current();
    if (!e || !m_hasClip)
        return;
    // Pasting replaces everything but the column, so the target entry stays where it is in the
    // sheet.
    const int column = e->nColumn;
    *e = m_clip;
    e->nColumn = column;
    ShowEntry();
}

QString ControlPageLogic::Leave() const
{
    // An empty result means the page may be left; otherwise it is the first message found.
    if (!data.controls)
        return {};
    const auto &list = *data.controls;
    for (const CNTROL &e : list) {
        if (e.nColumn >= data.columnCount)
            return QStringLiteral("現在の列数より大きい値が設定されています。設定しなおしてください。");
        if (e.nColumn < 0)
            return QStringLiteral("列の指定に０が設定されています。設定しなおしてください。");
    }
    // An interval of 0 or more means a merge is set: 0 is the variable kind, -1 is none.
    if (data.merge && data.merge->interval >= 0) {
        for (const CNTROL &e : list) {
            // The merge range is stored 1-based and the entry's column 0-based. With a merge over
            // 2 to 4, an entry with nColumn 1 counts as column 2 and is reported.
            const int c = e.nColumn + 1;
            if (e.nKind == EmptyDiagonal && c >= data.merge->start && c <= data.merge->end)
                return QStringLiteral(
                    "まとめ表示の列指定と同じ列が空白時斜線にあります。設定しなおしてください。");
        }
    }
    for (size_t i = 0; i < list.size(); ++i) {
        // The inner loop starts at 0, not at i + 1, because Conflicts depends on the order of the
        // two types. Each pair is tried both ways, and one 'X' is enough to refuse it.
        for (size_t j = 0; j < list.size(); ++j) {
            if (i == j || list[i].nColumn != list[j].nColumn)
                continue;
            if (Conflicts(list[i].nKind, list[j].nKind))
                return QStringLiteral("%1と%2は同時に設定できません。\n%3列目の設定を変更して下さい。")
                    .arg(MessageName(list[i].nKind), MessageName(list[j].nKind))
                    .arg(list[i].nColumn + 1);
        }
    }
    return {};
}

// ---------------------------------------------------------------- separators

void SeparatorPageLogic::Activate(const CommonColumnData &d)
{
    data = d;
    bindList(data.separators);
}

bool SeparatorPageLogic::SetField(Field field, int value)
{
    KUGIRI *e = Current();
    if (!e)
        return false;
    switch (field) {
    // The column is typed 1-based and stored 0-based. On false the entry is unchanged, so Value()
    // still gives the earlier number.
    case Column: return storeInRange(e->nColumn, value, 1, MaxColumn(), -1);
    case Decimals: return storeInRange(e->nDigits, value, 0, 127);
    case Shift: return storeInRange(e->nOffset, value, 0, 127);
    default: return false;
    }
}

int SeparatorPageLogic::Value(Field field) const
{
    const KUGIRI *e = Current();
    if (!e)
        return 0;
    return field == Column ? e->nColumn + 1 : field == Decimals ? e->nDigits : e->nOffset;
}

void SeparatorPageLogic::SetColour(COLORREF colour)
{
    if (KUGIRI *e = Current())
        e->color = colour;
}

bool SeparatorPageLogic::Add(QString *)
{
    if (!data.separators)
        return false;
    // A new separator starts on the first column without a search for a free one; if that column
    // already has one, Leave reports the pair.
    appendEntry(KUGIRI{0, 0, 0, 0});
    return true;
}

QStringList SeparatorPageLogic::Cells(const KUGIRI &e)
{
    return {ColumnCell(e.nColumn), QString::number(e.nDigits), QString::number(e.nOffset)};
}

QString SeparatorPageLogic::Leave(Field *focus) const
{
    *focus = NoField;
    if (!data.separators)
        return {};
    const auto &list = *data.separators;
    // The focus is set before the tests, so an early return already names the field to correct. It
    // goes back to NoField when everything passes.
    for (const KUGIRI &e : list) {
        *focus = Column;
        if (e.nColumn >= data.columnCount)
            return QStringLiteral("列の指定は現在の列数より大きい値は設定できません。");
        if (e.nColumn < 0)
            return QStringLiteral("列指定に０が設定されています。設定しなおしてください。");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        // Equal columns are the same in either order, so each pair is compared once.
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (list[i].nColumn == list[j].nColumn) {
                *focus = Column;
                return QStringLiteral(
                           "%1列はすでに区切り罫線が設定されています。\n1列に１つしか設定できません。")
                    .arg(list[i].nColumn + 1);
            }
        }
    }
    *focus = NoField;
    return {};
}

// ---------------------------------------------------------------- title ruled lines

void TitleLinePageLogic::Activate(const CommonColumnData &d)
{
    data = d;
    bindList(data.titleLines);
}

bool TitleLinePageLogic::SetField(Field field, int value)
{
    TYTLKEISENINFO *e = Current();
    if (!e)
        return false;
    // These are the limits for typing. Leave is stricter and measures against the sheet: a height
    // of 0 can be typed here but is refused there, as is one above the title height.
    switch (field) {
    case Column: return storeInRange(e->nColumn, value, 1, MaxColumn(), -1);
    case Range: return storeInRange(e->nCount, value, 1, 127);
    case Height: return storeInRange(e->nHeight, value, 0, 3000);
    case Width: return storeInRange(e->nWidth, value, 1, 127);
    default: return false;
    }
}

int TitleLinePageLogic::Value(Field field) const
{
    const TYTLKEISENINFO *e = Current();
    if (!e)
        return 0;
    switch (field) {
    case Column: return e->nColumn + 1;
    case Range: return e->nCount;
    case Height: return e->nHeight;
    default: return e->nWidth;
    }
}

void TitleLinePageLogic::SetText(const QString &text)
{
    if (TYTLKEISENINFO *e = Current())
        e->text = text.left(kMaxText);
}

void TitleLinePageLogic::SetColour(COLORREF colour)
{
    if (TYTLKEISENINFO *e = Current())
        e->color = colour;
}

bool TitleLinePageLogic::Add(QString *message)
{
    if (!data.titleLines)
        return false;
    if (Count() >= kMaxEntries) {
        if (message)
            *message = QStringLiteral("これ以上は追加できません。");
        return false;
    }
    // The starting line covers one column at height 50. Leave still compares that height with the
    // sheet's title height.
    TYTLKEISENINFO e;
    e.nColumn = 0;
    e.nCount = 1;
    e.nHeight = 50;
    e.nWidth = 1;
    e.text = QStringLiteral("ヘッダ罫線");
    e.color = 0;
    appendEntry(e);
    return true;
}

QStringList TitleLinePageLogic::Cells(const TYTLKEISENINFO &e)
{
    return {ColumnCell(e.nColumn), QString::number(e.nCount), QString::number(e.nHeight)};
}

QString TitleLinePageLogic::Leave(Field *focus) const
{
    *focus = NoField;
    if (!data.titleLines)
        return {};
    for (const TYTLKEISENINFO &e : *data.titleLines) {
        *focus = Column;
        if (e.nColumn >= data.columnCount)
            return QStringLiteral("列の指定は現在の列数より大きい値は設定できません。");
        if (e.nColumn < 0)
            return QStringLiteral("０が設定されている列があります。設定しなおしてください。");
        *focus = Range;
        // This is the last column covered, 0-based. In a sheet of 5 columns, nColumn 3 with a
        // count of 2 ends at 4 and passes; a count of 3 ends at 5 and is refused.
        if (e.nColumn + e.nCount - 1 >= data.columnCount)
            return QStringLiteral(
                "現在の列数を越えている列の範囲が設定されています\n設定しなおしてください。");
        *focus = Height;
        if (e.nHeight > data.titleHeight)
            return QStringLiteral(
                "タイトル高さより大きい高さが設定されています。設定しなおしてください。");
        if (e.nHeight < 1)
            return QStringLiteral("０が設定されている高さがあります。設定しなおしてください。");
    }
    *focus = NoField;
    return {};
}

// ---------------------------------------------------------------- merged display

void MergePageLogic::Activate(const CommonColumnData &d)
{
    data = d;
    const ColumnWorkCopy::Merge m = data.merge ? *data.merge : ColumnWorkCopy::Merge{};
    // The kind is coded in the interval: negative is none, 0 is variable, and a positive number is
    // the fixed interval itself. Leave writes it back by the same code.
    kind = m.interval < 0 ? None : m.interval == 0 ? Variable : Fixed;
    start = QString::number(m.start);
    end = QString::number(m.end);
    interval = QString::number(std::max(m.interval, 0));
    // Code 9 belongs to the third button and 1 to the second; every other code is shown as the
    // first.
    lineKind = m.lineKind == 9 ? 2 : m.lineKind == 1 ? 1 : 0;
    // Both values are kept so that Leave can tell whether the choice changed. A stored code 5 is
    // shown as button 0 and is written back as 5 if the button is still the same.
    m_storedLineKind = m.lineKind;
    m_shownLineKind = lineKind;
    width = m.width;
    // The second range is stored 0-based, with 0 meaning that there is none: a stored 3 shows as
    // "4", a stored 0 as an empty field.
    start2 = m.start2 > 0 ? QString::number(m.start2 + 1) : QString();
    end2 = m.end2 > 0 ? QString::number(m.end2 + 1) : QString();
}

MergePageLogic::Enabled MergePageLogic::Available() const
{
    Enabled a;
    a.secondShown = !data.grid;
    if (data.controls) {
        for (const CNTROL &e : *data.controls)
            if (e.nKind == ControlPageLogic::LinkColumn)
                a.fixedChoice = false;
    }
    if (kind == None)
        return a;
    a.ranges = a.lineKinds = true;
    a.interval = kind == Fixed;
    a.second = kind == Variable && !data.grid;
    // The other line kinds use the width 1 that ChooseLineKind sets, so the field is open for the
    // first kind alone.
    a.width = lineKind == 0;
    return a;
}

void MergePageLogic::ChooseKind(Kind k)
{
    // The list of controls is looked at again here, so a link column refuses the fixed kind
    // whatever state the button is in.
    if (k == Fixed && !Available().fixedChoice)
        return;
    kind = k;
    switch (k) {
    case None:
        start2.clear();
        end2.clear();
        width.clear();
        break;
    case Variable:
        lineKind = 0;
        // Matches the stored code of the variable kind. This is the one choice that leaves the
        // second range alone.
        interval = QStringLiteral("0");
        width.clear();
        break;
    case Fixed:
        lineKind = 0;
        // 1 is the smallest interval that Leave accepts for the fixed kind.
        interval = QStringLiteral("1");
        start2.clear();
        end2.clear();
        width.clear();
        break;
    }
}

void MergePageLogic::ChooseLineKind(int radio)
{
    lineKind = std::clamp(radio, 0, 2);
    if (lineKind != 0)
        width = QStringLiteral("1");
}

QString MergePageLogic::TypeWidth(const QString &text)
{
    // An empty width is accepted without the number test. A refused text returns the previous
    // width.
    if (!text.isEmpty() && designer::CheckNumberText(text, -1, 127) != 0)
        return width;
    width = text;
    return width;
}

QString MergePageLogic::StepWidth(int steps)
{
    const int value = width.toInt() + steps;
    // Stepping skips everything below 1 and stops at 127. An empty text counts as 0, so one step
    // up gives 1.
    width = value <= 0 ? QStringLiteral("1") : QString::number(std::min(value, 127));
    return width;
}

QString MergePageLogic::StepFirst(const QString &text, int steps)
{
    return QString::number(std::max(text.toInt() + steps, 1));
}

QString MergePageLogic::StepSecond(const QString &text, int steps)
{
    // The stored value is 0-based; the field shows it + 1.
    const int stored = std::max(text.toInt() - 1, 0);
    // The stored value stays at 1 or more because 0 means no second range, so the lowest text is
    // "2". "4" stepped down gives "3", and an empty field stepped up gives "2".
    return QString::number(std::max(stored + steps, 1) + 1);
}

QString MergePageLogic::Leave(Field *focus)
{
    *focus = NoField;
    const auto integer = [focus](const QString &text, Field field, int *value) {
        bool ok = false;
        *value = toInt(text, &ok);
        if (!ok)
            *focus = field;
        return ok;
    };
    int s = 0, e = 0, n = 0;
    const QString notInteger = QStringLiteral("整数を入力してください。");
    // Start and end must be integers even when no merge is chosen, because both are stored in any
    // case. The start is tested first, so it gets the focus if both are wrong.
    if (!integer(start, Start, &s) || !integer(end, End, &e))
        return notInteger;
    if (kind == Fixed && !integer(interval, Interval, &n))
        return notInteger;
    const int columns = data.columnCount;
    if (kind != None) {
        *focus = Start;
        if (s > columns)
            return QStringLiteral("現在の列数より大きい値は設定できません。");
        if (s < 1)
            return QStringLiteral("0より大きい値を設定してください。");
        *focus = End;
        if (e > columns) {
            // The field is set to the last column although the page is still refused, so the next
            // attempt passes this test.
            end = QString::number(columns);
            return QStringLiteral("現在の列数より大きい値は設定できません。");
        }
        if (e < 1)
            return QStringLiteral("0より大きい値を設定してください。");
        *focus = Start;
        if (e < s)
            return QStringLiteral("終了列より大きい値は設定できません");
        *focus = Interval;
        if (kind == Fixed && n < 1) {
            interval = QStringLiteral("1");
            return QStringLiteral("間隔は１以上を指定してください。");
        }
        *focus = Start;
        if (data.controls) {
            for (const CNTROL &c : *data.controls) {
                const int column = c.nColumn + 1;
                if (c.nKind == ControlPageLogic::EmptyDiagonal && column >= s && column <= e)
                    return QStringLiteral(
                        "空白時斜線の列指定と同じ列が設定されています。設定しなおしてください。");
            }
        }
        *focus = NoField;
    }
    if (!data.merge)
        return {};
    ColumnWorkCopy::Merge &m = *data.merge;
    m.start = s;
    m.end = e;
    m.interval = kind == None ? -1 : kind == Variable ? 0 : n;
    // Button 2 is stored as 9, the others as their own number, but an unchanged choice keeps the
    // code that was read.
    m.lineKind = lineKind == m_shownLineKind ? m_storedLineKind : lineKind == 2 ? 9 : lineKind;
    m.width = width;
    int second = 0, secondEnd = 0;
    // In a grid, or with an empty start, both numbers stay 0, which stores "no second range".
    if (!data.grid && !start2.trimmed().isEmpty()) {
        second = start2.toInt();
        secondEnd = end2.toInt();
        // Both numbers are 1-based here. With a first range ending at 4, the second must start at
        // 5 or later.
        if (second <= e) {
            *focus = Start2;
            return QStringLiteral("開始位置は第一マージ位置より後ろに設定してください");
        }
        if (secondEnd < second) {
            *focus = End2;
            return QStringLiteral("終了位置は第二マージ開始位置以後に設定してください");
        }
    }
    // Back to 0-based, the reverse of Activate: "6" is stored as 5 and shown as 6 again, and 0
    // stays 0.
    m.start2 = std::max(second - 1, 0);
    m.end2 = std::max(secondEnd - 1, 0);
    return {};
}

} // namespace commonpages
