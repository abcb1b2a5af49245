#pragma once
// The rules of the CSV read-edit dialog (165 "CSVデータ読込時編集処理") and of
// its sort-key dialog (249 "ソート条件"), without widgets: which controls are
// enabled, the sort summary, the spins, the operator buttons, the break
// columns and OK's checks.

#include "engine/edit/datasettings.h"

#include <QString>

#include <array>

namespace csvremake {

// "1,2,3,4,5" -> 1, 2, 3, 4; a trailing "," adds a 0; missing ones are 0.
std::array<int, 4> ParseBreakColumns(const QString &text);
// The break columns above 0 joined by ",".
QString BreakColumnsText(const std::array<int, 4> &breaks);

// The operator text an operator button puts at the caret: a blank goes in
// front unless the caret is at the start or after a blank.
QString OperatorInsertion(const QString &text, int caret, const QString &op);

// "　ｿｰﾄ列" + "：%d" + " ,%d" for each further key; empty without keys.
QString SortSummary(const std::array<int, 18> &keys);

struct Enabling {
    bool sort = true;
    bool modes = true;    // the three mode radios
    bool axisSwap = true;
};
// First match wins: sort keys, reshaping, axis swap; a form reading added
// CSV files never sorts.
Enabling UpdateEnabling(const std::array<int, 18> &keys, int mode, bool axisSwap,
                        bool addedCsv);

// The mode's explanation (1661).
QString ModeExplanation(int mode);

// A spin step: the field's text moved by `step`. Start, end and the print
// count never go below 1, the maximum below 2; above 300 the maximum stays
// and `message` says "300以内の設定にしてください".
enum class SpinField { PrintCount, Start, End, Maximum };
QString Spin(SpinField field, const QString &text, int step, QString *message);

// The dialog's values as texts, as the edits show them.
struct CsvRemakeTexts {
    QString selection;
    QString printCount;
    std::array<int, 18> sortKeys{};
    int mode = 0;
    QString start;
    QString end;
    QString maximum;
    QString breaks;
    bool axisSwap = false;
    int rearrange = 0;
};
CsvRemakeTexts TextsOf(const CsvRemakeValues &values, bool sticker);
CsvRemakeValues ValuesOf(const CsvRemakeTexts &texts);
// A mode radio chosen: mode 0 empties start, end and maximum; 1 or 2 with
// an empty start proposes 3, 5 and 3.
void ChooseMode(CsvRemakeTexts &texts, int mode);
// OK's checks: the message that keeps the dialog open, or empty.
QString CheckOk(const CsvRemakeTexts &texts);

// The sort-key dialog.
class SortKeys {
public:
    explicit SortKeys(const std::array<int, 18> &keys = {});
    const std::array<int, 18> &keys() const { return m_keys; }
    // The keys before the first column 0, at most 6.
    int count() const;
    int column(int key) const { return m_keys[size_t(key) * 3]; }
    int kind(int key) const { return m_keys[size_t(key) * 3 + 1]; }
    int order(int key) const { return m_keys[size_t(key) * 3 + 2]; }
    static QString KindName(int kind);
    static QString OrderName(int order);
    // "設定追加": the new key's index, or -1 with "これ以上の登録は出来ません".
    int Add(QString *message);
    // "設定削除": the keys after it move up; the row to select then (-1 none).
    int Remove(int key);
    // Edit 1339: a column 0 is refused with "１以上をセットしてください。".
    bool SetColumn(int key, int column, QString *message);
    void SetKind(int key, int kind);
    void SetOrder(int key, int order);

private:
    std::array<int, 18> m_keys;
};

} // namespace csvremake
