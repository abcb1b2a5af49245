#pragma once
// The form's data settings as the designer's data dialogs edit them: what a
// dialog opens with, read from the form, and what its OK writes back through
// the editor (with undo where the designer undoes them). The dialogs never
// touch the form; their callers read these values and hand them back here.

#include <QString>
#include <QStringList>

#include <array>

class FormDocument;
class FormEditor;

// "ﾃﾞｰﾀ読込特殊設定": the form keys @CsvTrim, @DbTrim, @DoubleQut, @SkipSace.
struct DataReadOptionValues {
    int csvTrim = 0;
    int dbTrim = 0;
    int doubleQuote = 0;
    int skipSpace = 0;
    bool operator==(const DataReadOptionValues &) const = default;
};
DataReadOptionValues ReadDataReadOptions(const FormDocument &doc);
// Stores the values that differ (the designer keeps no undo for them); 1
// when any differed.
int ApplyDataReadOptions(FormDocument &doc, const DataReadOptionValues &values);
// "@TxDataType" 0 automatic, 1 Shift-JIS, 2 EUC-JP, 3 UTF-8; 1 when it
// changed (a code outside 0..3 is refused with 0).
int ApplyTextDataType(FormDocument &doc, int code);

// "CSVデータ加工": the read-time editing of the CSV data.
struct CsvRemakeValues {
    QString selection;                // the selection macro
    int printCountColumn = 0;         // sticker forms: copies per record
    std::array<int, 18> sortKeys{};   // 6 x (column, kind, descending)
    int mode = 0;                     // 0 none, 1 pack, 2 unpack
    int start = 0;
    int end = 0;
    int maximum = 0;
    std::array<int, 4> breaks{};
    bool axisSwap = false;            // not kept by the form file
    int rearrange = 0;
};
CsvRemakeValues ReadCsvRemakeValues(const FormDocument &doc);
struct CsvRemakeOutcome {
    bool changed = false;
    bool rearrangeSwitchedOn = false;
    bool rearrangeSwitchedOff = false;
    bool packingChanged = false;      // mode, start, end or maximum
};
// Stores every value that differs under one undo step closed by the
// dialog's marker.
CsvRemakeOutcome ApplyCsvRemakeValues(FormEditor &editor, FormDocument &doc,
                                      const CsvRemakeValues &values);

// "CSVﾌｧｲﾙを２つ使用": 2 no second CSV file, 1 appended, 0 read apart.
int CurrentAddCsvType(const FormDocument &doc);
// Whether the form binds an object to the second CSV file (a distributor
// line naming a column with "." after its first character).
bool SecondCsvBound(const FormDocument &doc);
struct AddCsvTypeOutcome {
    bool changed = false;
    bool sortCleared = false;         // "ソートの設定は解除されました。"
    QString refusal;                  // the binding still uses the second file
};
AddCsvTypeOutcome ApplyAddCsvType(FormEditor &editor, FormDocument &doc, int choice);

// "データベース設定": the connection string (without its password), the SQL
// text, the where text and the field names.
struct DatabaseValues {
    QString connect;
    QString sql;
    QString where;
    QStringList fields;
};
DatabaseValues ReadDatabaseValues(const FormDocument &doc);
constexpr int kMaxDatabaseFields = 2000;
// "フィールド数が多すぎます。設定しなおしてください。"
QString TooManyDatabaseFieldsMessage();
struct DatabaseOutcome {
    bool changed = false;
    bool textsChanged = false;
    QString refusal;                  // more than kMaxDatabaseFields fields
};
// Stores the texts that differ (any password cut from the connection string)
// and the field list: each field keeps the tags of the old field of its
// name; no fields clears the list. One undo step.
DatabaseOutcome ApplyDatabaseValues(FormEditor &editor, FormDocument &doc,
                                    const DatabaseValues &values);
// Whether the form file keeps the connection string in its ".QVA" companion
// (the database dialog's OK sets it itself).
void SetConnectionInCompanionFile(FormDocument &doc, bool companion);
