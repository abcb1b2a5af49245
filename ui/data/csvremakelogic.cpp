/*
 * Converts the read-edit settings between stored numbers and edit texts, and holds the rules for
 * changing and checking them, without widgets. TextsOf() and ValuesOf() are the two directions;
 * between them ChooseMode(), Spin() and CheckOk() work on the texts. Sort keys are 18 numbers, six
 * groups of column, kind and order, and a column of 0 ends the list, so SortKeys keeps the used
 * groups together at the front.
 */
#include "ui/data/csvremakelogic.h"

#include <algorithm>

namespace csvremake {

namespace {

// Empty or non-numeric text gives 0, which the callers treat as not set.
int number(const QString &text)
{
    return text.trimmed().toInt();
}

QString shown(int value)
{
    return value != 0 ? QString::number(value) : QString();
}

// Counts up to the first group without a column: 3,0,1,5,1,0,0,... gives 2.
int keyCount(const std::array<int, 18> &keys)
{
    int n = 0;
    while (n < 6 && keys[size_t(n) * 3] > 0)
        ++n;
    return n;
}

} // namespace

// Positions are kept and pieces after the fourth ignored: "4,,7" gives 4,0,7,0, which
// BreakColumnsText() writes back as "4,7".
std::array<int, 4> ParseBreakColumns(const QString &text)
{
    std::array<int, 4> breaks{};
    if (text.trimmed().isEmpty())
        return breaks;
    const QStringList pieces = text.split(u',');
    for (qsizetype i = 0; i < pieces.size() && i < 4; ++i)
        breaks[size_t(i)] = number(pieces[i]);
    return breaks;
}

QString BreakColumnsText(const std::array<int, 4> &breaks)
{
    QStringList parts;
    for (int b : breaks)
        if (b > 0)
            parts << QString::number(b);
    return parts.join(u',');
}

// Adds a space before the operator unless the caret is at the start or already follows one: after
// "[2]" the operator "= " becomes " = ".
QString OperatorInsertion(const QString &text, int caret, const QString &op)
{
    if (caret <= 0 || caret > text.size() || text[caret - 1] == u' ')
        return op;
    return u' ' + op;
}

QString SortSummary(const std::array<int, 18> &keys)
{
    const int n = keyCount(keys);
    if (n == 0)
        return {};
    QString text = QStringLiteral("　ｿｰﾄ列") + QStringLiteral("：%1").arg(keys[0]);
    for (int k = 1; k < n; ++k)
        text += QStringLiteral(" ,%1").arg(keys[size_t(k) * 3]);
    return text;
}

Enabling UpdateEnabling(const std::array<int, 18> &keys, int mode, bool axisSwap,
                        bool addedCsv)
{
    Enabling e;
    // The first setting in use wins: a sort key blocks the modes and the swap, a mode blocks
    // sorting and the swap, the swap blocks the other two.
    if (keys[0] != 0) {
        e.modes = e.axisSwap = false;
    } else if (mode != 0) {
        e.sort = e.axisSwap = false;
    } else if (axisSwap) {
        e.sort = e.modes = false;
    }
    // Applies on top of whichever case was taken above.
    if (addedCsv)
        e.sort = false;
    return e;
}

QString ModeExplanation(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("複数の明細行をグループ毎に一行に集約します。（明細を単票に反映できます）");
    case 2: return QStringLiteral("一行のグループデータを複数の明細行に分割します。（逆明細行パック）");
    default: return {};
    }
}

QString Spin(SpinField field, const QString &text, int step, QString *message)
{
    // Cleared first because the caller shows whatever is in the message afterwards.
    if (message)
        message->clear();
    const int value = number(text) + step;
    const int least = field == SpinField::Maximum ? 2 : 1;
    // Empty text stepped up gives 1, or 2 for the maximum; stepping below the least value stays on
    // it. The maximum stepped from 300 to 301 returns the old text with a message.
    if (value < least)
        return QString::number(least);
    if (field == SpinField::Maximum && value > 300) {
        if (message)
            *message = QStringLiteral("300以内の設定にしてください");
        return text;
    }
    return QString::number(value);
}

CsvRemakeTexts TextsOf(const CsvRemakeValues &v, bool sticker)
{
    CsvRemakeTexts t;
    t.selection = v.selection;
    // Zero columns become empty text here and below, and number() turns them back into 0.
    t.printCount = sticker && v.printCountColumn > 0 ? QString::number(v.printCountColumn)
                                                     : QString();
    t.sortKeys = v.sortKeys;
    t.mode = v.mode;
    t.start = shown(v.start);
    t.end = shown(v.end);
    t.maximum = shown(v.maximum);
    t.breaks = BreakColumnsText(v.breaks);
    t.axisSwap = v.axisSwap;
    t.rearrange = v.rearrange;
    return t;
}

CsvRemakeValues ValuesOf(const CsvRemakeTexts &t)
{
    CsvRemakeValues v;
    v.selection = t.selection;
    v.printCountColumn = number(t.printCount);
    v.sortKeys = t.sortKeys;
    v.mode = t.mode;
    v.start = number(t.start);
    v.end = number(t.end);
    v.maximum = number(t.maximum);
    v.breaks = ParseBreakColumns(t.breaks);
    v.axisSwap = t.axisSwap;
    v.rearrange = t.rearrange;
    return v;
}

void ChooseMode(CsvRemakeTexts &t, int mode)
{
    t.mode = mode;
    if (mode == 0) {
        t.start.clear();
        t.end.clear();
        t.maximum.clear();
    } else if (t.start.trimmed().isEmpty()) {
        t.start = QStringLiteral("3");
        t.end = QStringLiteral("5");
        t.maximum = QStringLiteral("3");
    }
}

QString CheckOk(const CsvRemakeTexts &t)
{
    if (t.mode == 0)
        return {};
    const int start = number(t.start);
    const int end = number(t.end);
    const int maximum = number(t.maximum);
    // Tested before the general check so that too many repeats get their own message.
    if (maximum > 300)
        return QStringLiteral("繰り返し回数は300回までです。\n正しく入力ください");
    if (start < 2 || end < start || maximum < 2)
        return QStringLiteral("明細Pack情報が正しくありません。\n正しく入力ください");
    // A break column must lie outside the detail columns: with 3 to 5, break 4 is refused and 2
    // passes. Unset breaks are 0 and never match, as start is at least 2 here.
    for (int b : ParseBreakColumns(t.breaks))
        if (b >= start && b <= end)
            return QStringLiteral("明細Pack、ブレーク情報が正しくありません。\n正しく入力ください");
    return {};
}

SortKeys::SortKeys(const std::array<int, 18> &keys) : m_keys(keys) {}

int SortKeys::count() const
{
    return keyCount(m_keys);
}

QString SortKeys::KindName(int kind)
{
    return kind == 1 ? QStringLiteral("数値") : QStringLiteral("文字");
}

QString SortKeys::OrderName(int order)
{
    return order == 1 ? QStringLiteral("降順") : QStringLiteral("昇順");
}

int SortKeys::Add(QString *message)
{
    const int n = count();
    if (n >= 6) {
        if (message)
            *message = QStringLiteral("これ以上の登録は出来ません");
        return -1;
    }
    // The new key's column defaults to its position, so the third key starts with column 3.
    m_keys[size_t(n) * 3] = n + 1;
    m_keys[size_t(n) * 3 + 1] = 0;
    m_keys[size_t(n) * 3 + 2] = 0;
    return n;
}

int SortKeys::Remove(int key)
{
    const int n = count();
    if (key < 0 || key >= n)
        return -1;
    // Moves the later groups down by one and clears the last, leaving no gap that would end the
    // count early.
    std::copy(m_keys.begin() + (key + 1) * 3, m_keys.end(), m_keys.begin() + key * 3);
    std::fill(m_keys.end() - 3, m_keys.end(), 0);
    if (n - 1 == 0)
        return -1;
    return std::max(0, key - 1);
}

bool SortKeys::SetColumn(int key, int column, QString *message)
{
    if (key < 0 || key >= 6)
        return false;
    // A column of 0 would cut off this key and those after it.
    if (column <= 0) {
        if (message)
            *message = QStringLiteral("１以上をセットしてください。");
        return false;
    }
    m_keys[size_t(key) * 3] = column;
    return true;
}

void SortKeys::SetKind(int key, int kind)
{
    if (key >= 0 && key < 6)
        m_keys[size_t(key) * 3 + 1] = kind == 1 ? 1 : 0;
}

void SortKeys::SetOrder(int key, int order)
{
    if (key >= 0 && key < 6)
        m_keys[size_t(key) * 3 + 2] = order == 1 ? 1 : 0;
}

} // namespace csvremake
