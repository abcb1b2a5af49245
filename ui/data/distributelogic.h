#pragma once
// The rules of the CSV data-mapping dialog ("データマッピング") and of its two
// drag lists, without widgets. The logic holds the mapping (one entry per
// CSV column: a tag, several joined with "/", or empty), the offered form
// tags with their "済" marks, the fields and the enabling of every control;
// the dialog only shows them and forwards clicks, keys and drops.

#include "engine/edit/mappingstore.h"
#include "ui/data/mappingform.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace mapping {

constexpr int kMaxMappingRows = 4000;

// The ordered memory of the rows a user picked in one list (Ctrl toggles,
// Shift extends), and the order a drag or a cut takes them in.
class CDistListLogic {
public:
    // A click after the list updated its selection: `row` the clicked row
    // (-1 none), `selected` the selected rows in list order, `focused` the
    // row that had the focus before the click (a Shift range starts there
    // when nothing is picked).
    void OnLButtonDown(int row, const std::vector<int> &selected, bool ctrl, bool shift,
                       int focused = -1);
    bool IsPicked(int row) const;
    // The rows a drag or cut takes: the picked order when it names exactly
    // the selected rows, else the selected rows in list order.
    std::vector<int> TakeSelectionOrder(const std::vector<int> &selected);
    const std::vector<int> &Picked() const { return m_picked; }
    void Clear() { m_picked.clear(); }
    void SetPicked(std::vector<int> rows) { m_picked = std::move(rows); }

    // The row a key moves a running label edit to: Enter and Down the next,
    // Up the previous; -1 at the ends.
    enum class EditKey { Enter, Down, Up };
    static int NextEditRow(int row, EditKey key, int rowCount);

private:
    std::vector<int> m_picked;
};

class CDistributeLogic {
public:
    // Enabling and visibility of the dialog's controls.
    struct Controls {
        bool insert = false;         // 1111
        bool remove = false;         // 1109
        bool cut = false;            // 1099
        bool paste = false;          // 1100
        bool breakEdit = true;       // 1071
        bool topForm = false;        // 1169
        bool spool = false;          // 1167
        bool spoolShown = false;
        bool tagData = true;         // 1248
        bool csvFile = true;         // 1060
        bool titles = false;         // 1156
        bool shift = false;          // 1310 and 1073
        bool skip = false;           // 1094
        bool titleFlag = false;      // 1166
        bool skipCountShown = false; // 1370, 1371, 1058
    };
    // The dialog's fields.
    struct Fields {
        QString breakText;
        QString shiftText;
        int skipFlag = 0;
        int skipCount = 0;
        int titleFlag = 0;
        int topForm = 0;
        int spool = 0;
        int tagData = 0;
        QString printCountText;
    };

    // Fills the dialog as the designer does before it opens: the form's
    // mapping, the CSV titles, and the break lock.
    void SetData(const DistributeValues &values, const QString &csvItemText,
                 const MappingForm &form, int breakLocked);
    // What opening does: rows, lists, marks and the controls' states.
    void Open();
    // What OK hands back (after OnOK).
    DistributeValues GetData() const;

    // ---- lists
    int RowCount() const { return m_rowCount; }
    QString RowText(int row) const { return m_tags.value(row); }
    QString CsvItem(int row) const { return m_csvItems.value(row); }
    const QStringList &TagColumns() const { return m_tags; }
    const QStringList &FormTags() const { return m_formTags; }
    bool IsMarked(int formTagRow) const;
    const QStringList &CsvItems() const { return m_csvItems; }

    void LoadTagColumns();
    QStringList CollectFormTags();
    int FindGridTagForm(const QString &gridTag) const;
    int FindOfferedGridForm(const QString &gridTag);
    void FillTagList();
    void FillMappingList();
    void RefreshMappingList();
    bool IsTagAssigned(int skipRow, const QString &tag) const;
    void SwitchGridTagForm(int form, const QString &gridTag);

    // ---- row buttons; each returns the rows to select afterwards
    std::vector<int> OnInsertRow(const std::vector<int> &selected, Asker &asker);
    std::vector<int> OnDeleteRows(const std::vector<int> &selected);
    std::vector<int> OnCutRows(const std::vector<int> &selected);
    std::vector<int> OnPasteRows(const std::vector<int> &selected, Asker &asker);
    void OnReleaseSelected(const std::vector<int> &selected);
    void OnReleaseAll();
    void OnMappingListClick(const std::vector<int> &selected);
    const QStringList &CutBuffer() const { return m_cutBuffer; }

    // ---- label edit and drops (the two lists)
    // The typed text of a mapping row; false when it was refused (the row
    // keeps its old text).
    bool EndLabelEdit(int row, const QString &text, bool cancelled, Asker &asker);
    // Mode 1: the form tags of `tagRows` (taken order) onto row `dropRow`.
    void DropTags(const std::vector<int> &tagRows, int dropRow, bool ctrl, Asker &asker);
    // Mode 2: the mapping rows `rows` (taken order) onto row `dropRow`.
    void MoveRows(const std::vector<int> &rows, int dropRow, bool ctrl, bool shift, Asker &asker);
    CDistListLogic &TagList() { return m_tagList; }
    CDistListLogic &MappingList() { return m_mapList; }

    // ---- fields
    Fields &fields() { return m_fields; }
    const Fields &fields() const { return m_fields; }
    const Controls &controls() const { return m_controls; }
    void OnTagDataMode(int on);
    void OnBreakColumnsChange();
    void OnTopFormCheck();
    void EnableShiftFields();
    void OnShiftColumnsChange();
    void OnSkipRowsCheck();
    void ShowSkipCount();
    void OnSkipCountSpin(int step);
    // The tag check's report ("チェックはＯＫでした！" or the faults); `faults`
    // gets their count.
    QString OnTagCheck(int *faults = nullptr) const;
    // OK: the mapping ends at its last non-empty row.
    void OnOK();
    const MappingForm &form() const { return m_form; }

private:
    void setTagColumnsFromText(const QString &text);
    void trimTagColumns();
    void remark();
    void markTagUsed(const QString &text);
    void enableSkipOptions();
    void rowOptions();
    QString &entry(int row);
    int checkRowTags(const QString &text, QString &report) const;

    MappingForm m_form;
    int m_breakLocked = 0;
    QStringList m_tags;
    QStringList m_csvItems;
    QStringList m_formTags;
    std::vector<bool> m_marks;
    int m_rowCount = 0;
    int m_tagColumn = 0;
    int m_dataColumn = 0;
    int m_rowReference = 0;
    QString m_callerTagText;
    QStringList m_cutBuffer;
    Fields m_fields;
    Controls m_controls;
    CDistListLogic m_tagList;
    CDistListLogic m_mapList;
};

// The grid tag of a reference "G(...)" (text before "("), empty for a text
// without "(" or with "@" (table references).
QString GridTagOfReference(const QString &text);
// 1 a row reference (no ":" after "("), 0 a cell reference, -1 no "(".
int ReferenceForm(const QString &text);

} // namespace mapping
