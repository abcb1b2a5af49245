#pragma once
// "区分集計設定": totals by category for one tier of a table. The rules —
// what the dialog shows of the working copy, the columns it accepts and
// what OK writes — are in KubunSyukeiLogic, tested without widgets; the
// dialog only binds its fields to it.

#include "engine/table/tblprtobj.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace tabledialogs {

struct KubunSyukeiLogic {
    static constexpr int kColumns = tablelimits::kColumns;  // 70

    int tier = 0;             // the tier (break level 0-7) it was opened for
    int categoryColumn = 0;   // 1-based, 1..70 at OK
    QString available;        // "%d(%s)" of the sum, average and count columns
    QString chosen;           // 1-based numbers separated by ","
    int position = -1;        // 0 below the tier's total row, 1 above

    // From the working copy: the tier's record is the one of its level.
    void LoadFromSheet(int tierIndex, const TBLSETTING &s);
    // OK: the flags of the chosen columns the tier sums, averages or counts;
    // the count counts every accepted number (a column twice counts 2).
    void StoreToSheet(TBLSETTING &s) const;
    // Spin: one step up (positive) or down, held to 1..70.
    void Step(int delta);
    void Clear() { chosen.clear(); }
    // The message that keeps the dialog open at OK, or empty.
    QString Check() const;
};

class CTableKubunSyukeiDlg : public QDialog {
public:
    explicit CTableKubunSyukeiDlg(QWidget *parent);
    KubunSyukeiLogic &Logic() { return m_logic; }
    // Logic -> fields (after LoadFromSheet).
    void ShowValues();
    void accept() override;

private:
    void readValues();

    KubunSyukeiLogic m_logic;
    QSpinBox *m_column = nullptr;
    QLineEdit *m_available = nullptr;
    QLineEdit *m_chosen = nullptr;
    QRadioButton *m_below = nullptr;
    QRadioButton *m_above = nullptr;
};

} // namespace tabledialogs
