#pragma once
// The rules of the database field mapping dialog ("DBとの繋ぎ設定") and of
// its two drag lists, without widgets: the form's item references with the
// database field set for each, the database fields with their "済" marks,
// the break and shift numbers, and the enabling of the controls.

#include "ui/data/distributelogic.h"
#include "ui/data/mappingform.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace mapping {

constexpr int kMaxDbReferences = 2000;

class CDbDistributeLogic {
public:
    struct Controls {
        bool breakEdit = true;   // 1071
        bool titles = false;     // 1156
        bool shift = false;      // 1310 and 1073
    };

    void SetData(const QStringList &fieldNames, const QStringList &references,
                 const QStringList &setFields, const std::array<int, 4> &breaks,
                 const std::array<int, 4> &shifts, const MappingForm &form, int breakLocked);
    // Opening: the field list, the initial setting when there are no
    // references, the controls.
    void Open(Asker &asker);

    // What OK hands back.
    const QStringList &FieldNames() const { return m_fieldNames; }
    QStringList References() const { return m_references; }
    QStringList SetFields() const;
    std::array<int, 4> Breaks() const { return ParseColumnsText(breakText); }
    std::array<int, 4> Shifts() const { return ParseColumnsText(shiftText); }

    int RowCount() const { return int(m_references.size()); }
    QString Reference(int row) const { return m_references.value(row); }
    QString SetField(int row) const { return m_setFields.value(row); }
    bool IsMarked(int fieldRow) const;

    void FillTagList(Asker &asker);
    void OnInitialSetting(Asker &asker);
    int FindGridRefForm(const QString &gridTag) const;
    void MarkFieldUsed(const QString &name);
    void UnmarkField(const QString &name);
    void OnReleaseSelected(const std::vector<int> &selected);
    void OnReleaseAll();
    void EnableShiftFields();

    bool IsTagUsedElsewhere(int row, const QString &text) const;
    // The typed reference of a row; false when refused.
    bool EndLabelEdit(int row, const QString &text, bool cancelled, Asker &asker);
    void ExpandGridReferences(const QString &gridTag, int form, const QStringList &before);
    // Mode 1: the database fields of `fieldRows` onto rows from `dropRow`.
    void DropFields(const std::vector<int> &fieldRows, int dropRow);
    // Mode 2: the set fields of `rows` (taken order) onto `dropRow`.
    void MoveFields(const std::vector<int> &rows, int dropRow, Asker &asker);

    CDistListLogic &TagList() { return m_tagList; }
    CDistListLogic &FieldList() { return m_fieldList; }
    const Controls &controls() const { return m_controls; }
    const MappingForm &form() const { return m_form; }

    QString breakText;
    QString shiftText;

private:
    void remarkAll();

    MappingForm m_form;
    int m_breakLocked = 0;
    int m_rowReference = 0;
    QStringList m_fieldNames;
    QStringList m_references;
    QStringList m_setFields;
    std::vector<bool> m_marks;
    Controls m_controls;
    CDistListLogic m_tagList;
    CDistListLogic m_fieldList;
};

} // namespace mapping
