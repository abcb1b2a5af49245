#pragma once
// The logic of the table sheet's column pages, on the sheet's working copy:
// "タイトル欄　列設定" (title columns), "明細欄　列設定" (detail columns)
// and "集計欄　列設定" (summary columns). Every store goes into the copy at
// once; the leave checks return what to show.

#include "designer/props/pages/table/columnpagelogic.h"
#include "engine/table/design/tablesheet.h"

namespace tablepages {

using tabledesign::TableSheetCopy;

// What leaving a page shows: warnings that let the page go, then the
// refusal that keeps it (empty when it may go).
struct LeaveResult {
    QStringList warnings;
    QString refusal;
    bool MayLeave() const { return refusal.isEmpty(); }
};

// A detail column's length changed from `oldLength` to `newLength`: the
// title column and the summary column whose running right edge first
// reaches the column's old right edge change by as much, held at 1 or more.
void PropagateDetailWidth(TBLSETTING &s, int column, int oldLength, int newLength);

// Σ (width + 1) over the first `count` columns.
int CellsOf(const TBLSETTING::Cols<int> &widths, int count);

// ---------------------------------------------------------------- title
class TitleColumnLogic : public ColumnPageLogic {
public:
    static constexpr int kTextLimit = 500;
    explicit TitleColumnLogic(TableSheetCopy &copy) : m_copy(copy) {}

    int Count() const override { return m_copy.s.TytlcolmCnt; }
    QStringList Row(int column) const override;
    ColumnAttributeLists Lists() override;
    ColumnArrays Arrays() override;

    QString Text() const;
    // Cut to what the store holds.
    void StoreText(const QString &text);
    // The hint on "\n" shows for a title display type other than one line.
    bool HintShown() const { return m_copy.s.drawTypeTitle > 0; }
    // Inserts and appends take two cells from the neighbour.
    QString Insert() override;
    QString Append() override;
    QString Delete() override;
    LeaveResult Leave() const;

private:
    QString insertAt(int position, int giver, const QString &refusal);
    TableSheetCopy &m_copy;
};

// ---------------------------------------------------------------- detail
class DetailColumnLogic : public DetailColumnBase {
public:
    static constexpr int kCaptionLimit = 100;
    static constexpr int kTitleColumnLimit = 2;

    // The table-wide values taken when the page is left.
    struct Fields {
        QString splitColumn;     // "折返列": empty or "0" for none
        QString splitValue;
        int hideColumns = 0;
        int carryForward = 0;
        QString caption;
        QString titleColumn;     // 1-based; empty for none
    };
    Fields f;
    // Fixed columns + data kinds of the cross settings (a cross-tab form).
    int crossLimit = 0;

    explicit DetailColumnLogic(TableSheetCopy &copy) : m_copy(copy) {}

    int Count() const override { return m_copy.s.colmCnt; }
    QStringList Row(int column) const override;
    ColumnAttributeLists Lists() override;
    ColumnArrays Arrays() override;

    // Activation: the table-wide fields from the copy.
    void Activate();
    bool CrossTabForm() const { return m_copy.crossTabForm != 0; }
    // "折返列" and its arrows: off in a cross-tab form and with a link column.
    bool SplitColumnEnabled() const;
    // "折返表示開始位置" with a split column other than empty or "0".
    bool SplitValueEnabled() const;

    int StoreLength(int length) override;
    void SetAllLengths(int length) override;
    DetailExtraLists Extras() override;

    // Inserts and deletes are logged for the form's bindings.
    QString Insert() override;
    QString Append() override;
    QString Delete() override;
    LeaveResult Leave();

private:
    QString insertAt(int position);
    TableSheetCopy &m_copy;
};

// ---------------------------------------------------------------- summary
class SummaryColumnLogic : public ColumnPageLogic {
public:
    static constexpr int kTextLimit = 500;
    static constexpr int kMacroLimit = 255;
    static constexpr int kFormatLimit = 50;
    static constexpr int kDigitsLimit = 12;
    enum Kind { None = 0, Sum = 1, Macro = 2 };

    // The page's own fields: the rounding digits and mode shown, and the
    // summary display chosen (stored when the page is left).
    QString digits = QStringLiteral("0");
    int mode = 0;
    int bottomType = 0;

    explicit SummaryColumnLogic(TableSheetCopy &copy) : m_copy(copy) {}

    int Count() const override { return m_copy.s.BottomColmCnt; }
    QStringList Row(int column) const override;
    ColumnAttributeLists Lists() override;
    ColumnArrays Arrays() override;

    void Activate();
    // Loads the selected column's rounding into the fields.
    void LoadRounding();
    QString Text() const;
    void StoreText(const QString &text);
    const BOTTOMSUM &Calculation() const;

    // "末尾に追加": off while a total level has more than one segment.
    bool AppendEnabled() const;
    bool KindsEnabled() const { return m_copy.s.HSHIDE == 0; }
    bool DisplayEnabled() const { return Count() > 0; }

    // "積算無し", "積算有り", "条件計算式".
    void SetKind(int kind);
    // "明細指定カラム№" shown 1-based.
    QString SourceColumnText() const;
    void StoreSourceColumn(const QString &text);
    // A format of more than 50 characters is refused with the message.
    QString StoreFormat(const QString &text);
    void StoreMacro(const QString &text);
    // A rounding radio or the digits: the code is digits x 10 + mode; digits
    // outside -12..12 or not a number go back to `kept`.
    void ApplyRounding(int newMode, const QString &kept);
    bool DigitsEnabled() const { return mode != 0 && Calculation().nKind != None; }

    // The last summary column can go too.
    QString Insert() override;
    QString Append() override;
    QString Delete() override;
    bool DeleteEnabled() const override { return Count() > 0; }
    LeaveResult Leave();

private:
    QString insertAt(int position);
    TableSheetCopy &m_copy;
};

} // namespace tablepages
