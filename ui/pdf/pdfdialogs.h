#pragma once
// The PDF dialogs of the control: the print dialog (360 "PDF印刷ダイアログ")
// with its page range and the properties dialog (359 "PDFのプロパティ") that
// edits the stored PDF preferences. Each rule lives in a plain function or
// class beside its dialog.

#include "output/pdf/pdfsettings.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace pdfdialogs {

// The block after the print dialog: with "ページ指定" (range 1) the two
// page numbers become the range; "すべて" (0) keeps the caller's.
PDFPROPINFO ApplyPdfRange(PDFPROPINFO info, int range, int first, int last);

// The refusal of a resolution outside 100 to 2000; empty when it is inside.
QString CheckPdfDpi(int dpi);

// The properties dialog's state: the block edited and the "設定を保存"
// switch, shown on the first change and off until the user turns it on.
class PdfPropertyLogic
{
public:
    explicit PdfPropertyLogic(const PDFPROPINFO &info) : m_info(info) {}
    PDFPROPINFO &info() { return m_info; }
    const PDFPROPINFO &info() const { return m_info; }
    // A value changed: the switch shows.
    void Changed() { m_bSaveShown = true; }
    bool saveShown() const { return m_bSaveShown; }
    void SetSave(bool on) { m_bSave = on && m_bSaveShown; }
    bool save() const { return m_bSave; }

private:
    PDFPROPINFO m_info;
    bool m_bSaveShown = false;
    bool m_bSave = false;
};

} // namespace pdfdialogs

class CPdfPropatyDlg : public QDialog
{
public:
    explicit CPdfPropatyDlg(QWidget *parent = nullptr);
    void SetSettings(const PDFPROPINFO &info);
    // The block after OK and the "設定を保存" switch (1 on).
    void GetSettings(PDFPROPINFO *out, int *save) const;
    // The folder browser: the folder chosen from `start`, empty when
    // cancelled (tests script it).
    std::function<QString(const QString &start)> chooseFolder;
    // The refusal of a resolution outside the range (tests script it).
    std::function<void(const QString &text)> refuse;
    void OnChooseFolder();
    void accept() override;

    QLineEdit *dpiEdit() const { return m_dpi; }
    QLineEdit *folderEdit() const { return m_folder; }
    QCheckBox *check(int id) const;

private:
    void fill(const PDFPROPINFO &info);
    void changed();
    pdfdialogs::PdfPropertyLogic m_logic{PDFPROPINFO{}};
    QLineEdit *m_dpi = nullptr;
    QLineEdit *m_folder = nullptr;
    QCheckBox *m_save = nullptr;
    bool m_bFilling = false;
};

class CPDFPrintDlg : public QDialog
{
public:
    explicit CPDFPrintDlg(QWidget *parent = nullptr);
    void SetSettings(const PDFPROPINFO &info, const QString &paperText);
    // The block after OK, with the range of "ページ指定".
    void GetSettings(PDFPROPINFO *out) const;
    // "プロパティ": the properties dialog over the block; true after its OK,
    // with `save` its "設定を保存" switch (tests script it).
    std::function<bool(PDFPROPINFO &info, int *save)> editProperties;
    // Storing the block when the properties dialog asks it (tests script it).
    std::function<void(const PDFPROPINFO &info)> store;
    void OnProperties();
    void OnRange(int range);

    QRadioButton *rangeButton(int range) const;
    QLineEdit *fromEdit() const { return m_from; }
    QLineEdit *toEdit() const { return m_to; }

private:
    PDFPROPINFO m_info;
    int m_nRange = 0;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_pages = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QLabel *m_paper = nullptr;
};
