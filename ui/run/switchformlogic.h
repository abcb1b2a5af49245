#pragma once
// The switch-form dialog's logic ("スイッチフォーム"), without widgets: the
// table of switch values and forms (always 200 rows), the selected row, the
// form-setting column's spin and what OK hands to the engine.

#include "engine/edit/controlformsettings.h"

#include <QString>

#include <vector>

namespace rundialogs {

struct SwitchRow {
    QString value;  // the switch value
    QString form;   // the form file
};

class SwitchFormState {
public:
    static constexpr int kRows = 200;
    static QString Title() { return QStringLiteral("スイッチフォーム"); }
    static QString FullMessage() { return QStringLiteral("これ以上項目は追加できません。"); }

    void Load(const SwitchFormValues &values);

    std::vector<SwitchRow> rows;  // kRows
    int selected = 0;             // -1: none
    int spoolType = -1;           // -1: no radio chosen
    int skipFirstLine = 0;
    int column = 1;               // shown 1-based; a typed 0 stores -1
    QString defaultForm;          // as shown: cut at its first "."
    int serialPages = 0;
    int stopAtChange = 0;
    bool changed = false;

    void Select(int row);
    // Typed into the selected row: trailing blanks dropped, leading kept.
    void TypeValue(const QString &text);
    void TypeForm(const QString &text);
    // A form chosen from the folder goes into a row that has a switch value.
    void ChooseForm(const QString &name);
    void Spin(int step);
    // An empty row at the selected place; the message when the table is full.
    QString InsertRow();
    void DeleteRow();
    void MoveUp();
    void MoveDown();

    // The default form as the list shows it.
    static QString ShownName(const QString &form);
    // What OK hands to the engine: rows with both a value and a form, in
    // table order; the default form with ".qvf" when it has no extension.
    SwitchFormValues Result() const;
};

}  // namespace rundialogs
