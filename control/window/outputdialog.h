#pragma once
// The output button's dialog (237): the CSV file, the Excel workbook and the
// sticker start, each offered only where the form allows it.

#include "control/core/tavrinx7.h"

#include <QDialog>

#include <functional>

class QWidget;

// Which of the dialog's buttons are offered.
struct FileOutButtons {
    bool excel = false;    // 227 "エクセルファイル出力"
    bool csv = false;      // 226 "CSVファイル出力"
    bool sticker = false;  // 225 "シールスキップ設定"
    // What "CSVファイル出力" does (over the dialog `over`): true when the
    // file was written, and the dialog closes; false keeps it open.
    std::function<bool(QWidget *over)> writeCsv;
};
// ShowOutput's answer when "エクセルファイル出力" closed the dialog.
constexpr int kOutputExcelRequested = -2;
// The rule: CSV with a CSV output mode above 0, Excel where the form
// allows it, the sticker start on a sticker sheet of more than one label.
FileOutButtons FileOutButtonsFor(int csvMode, bool excelAllowed,
                                 const TavrinX7::StickerSheet &sheet);

// The sticker sheet as the start dialog takes it.
struct StickerChoice {
    int columns = 0;
    int rows = 0;
    int direction = 1;  // 1 row by row, 0 column by column
    int start = 1;      // from 1
};

class CFileOutDlg : public QDialog
{
public:
    CFileOutDlg(const FileOutButtons &buttons, const StickerChoice &sheet,
                QWidget *parent = nullptr);
    // The sticker start dialog (CSeelSkipDlg by default; tests script it):
    // the start chosen (from 1), 0 when cancelled.
    std::function<int(const StickerChoice &sheet)> askSticker;
    // After OK: the sticker start chosen (from 1), 0 when none was.
    int chosenStart() const { return m_nChosenStart; }
    void OnStickerSkip();
    void OnCsvOutput();
    void OnExcelOutput();
    // After OK: "エクセルファイル出力" closed the dialog.
    bool excelRequested() const { return m_bExcel; }

private:
    FileOutButtons m_buttons;
    bool m_bExcel = false;
    StickerChoice m_sheet;
    int m_nChosenStart = 0;
};

// The data a CSV file of raw lines takes (226 "ﾀﾞｲｱﾛｸﾞ"): 0 "メインCSVデータ"
// (213), 1 "サブCSVデータ" (214), read with chosen() after OK.
class COutCsvSelsct : public QDialog
{
public:
    explicit COutCsvSelsct(QWidget *parent = nullptr);
    int chosen() const { return m_nChoice; }
    void choose(int index);

private:
    int m_nChoice = 0;
};
