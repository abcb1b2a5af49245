#pragma once
// The control's Excel output dialog (361 "EXCEL出力ダイアログ"): the file,
// the page range and the conversion settings of one workbook run. The rules
// (which sheet modes a form allows, the checks of OK in their order) are
// plain functions beside the dialog.

#include "output/run/excelrun.h"

#include <QDialog>
#include <QString>

#include <functional>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QPushButton;
class UpDownButtons;

// What the dialog edits, sizes in mm (the record's 0.1 mm / 10).
struct ExcelDialogValues {
    QString fileName;
    int range = 0;  // 0 "すべて", 1 "ページ指定"
    int from = 1;
    int to = 1;
    int minWidth = 0, minHeight = 0, stdWidth = 0, stdHeight = 0;
    int scaleX = 100, scaleY = 100;
    int format = 0;      // 0 "帳票イメージ形式", 1 "リスト形式"
    int sheetMode = 0;   // 0 "普通", 1 "シートに分割", 2 "ページの切れ間に改ページ出力"
    int numberMode = 0;  // 0 "生データ", 1 "数値書式化して出力", 2 "文字列として出力"
};

ExcelDialogValues ExcelValuesOf(const EXCELRUNINFO &record);
// The values back into the record (sizes x 10).
void ApplyExcelValues(const ExcelDialogValues &values, EXCELRUNINFO *record);

// The refusal of OK, in the dialog's order (the range, then the six sizes
// and scales); empty when the values pass.
QString CheckExcelValues(const ExcelDialogValues &values, int maxPage);
// The refusal of a chosen file name (longer than 1000 characters).
QString CheckExcelFileName(const QString &path);

// The buttons of the format and sheet-mode groups a form allows.
struct ExcelModeButtons {
    bool list = true;    // "リスト形式"
    bool normal = true;  // the three sheet modes
    bool split = true;
    bool breaks = true;
    int sheetMode = 0;   // the mode after the rule
};
// Layout mode 1 (stickers) and restriction 1 allow no list; restriction 1
// keeps "普通", 4 "シートに分割" only; a chart allows no split; the list
// format allows no sheet mode.
ExcelModeButtons ExcelModeButtonsFor(int layoutMode, int restriction, bool chart, int format,
                                     int sheetMode);

class CExcelPrintDlg : public QDialog
{
public:
    explicit CExcelPrintDlg(QWidget *parent = nullptr);
    void SetSettings(const EXCELRUNINFO &record, int layoutMode, int restriction, bool chart,
                     const QString &paperText);
    void GetSettings(EXCELRUNINFO *record) const;
    // The save dialog (empty: cancelled) and the refusals (tests script them).
    std::function<QString(const QString &proposed)> askSavePath;
    std::function<void(const QString &text)> refuse;
    void OnRange(int range);
    void OnFormat(int format);
    void OnDetail();
    void accept() override;
    bool detailShown() const { return m_bDetail; }

    QLineEdit *edit(int id) const;
    QRadioButton *radio(int id) const;
    QPushButton *button(int id) const;
    // The up-downs 1048 to 1053 of the cell sizes and the scales: each step
    // moves its field by one, never below 1.
    UpDownButtons *upDown(int id) const;
    // The group "拡大縮小倍率" of the two scales.
    QGroupBox *scaleGroup() const;

private:
    ExcelDialogValues read() const;
    void applyModes();
    EXCELRUNINFO m_record;
    ExcelDialogValues m_values;
    int m_nLayoutMode = 0;
    int m_nRestriction = 0;
    bool m_bChart = false;
    int m_nMaxPage = 1;
    bool m_bDetail = false;
    QWidget *m_details = nullptr;
};
