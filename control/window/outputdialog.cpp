/*
 * Offers the output choices of a print job: an Excel file, a CSV file or a start position on a
 * label sheet. The click handlers end in different ways: the CSV file is written by a callback
 * while the dialog is still open, whereas Excel and the label start are only noted for the caller
 * to read after the dialog is accepted. A second small dialog asks which of two CSV data sets is
 * meant.
 */
#include "control/window/outputdialog.h"

#include "control/window/stickerskip.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Leaves writeCsv for the caller to set; without it the CSV button does nothing, even when
// enabled.
FileOutButtons FileOutButtonsFor(int csvMode, bool excelAllowed,
                                 const TavrinX7::StickerSheet &sheet)
{
    FileOutButtons b;
    b.csv = csvMode > 0;
    b.excel = excelAllowed;
    // Skipping needs at least two labels, so a sheet of 1 x 1 turns the button off while 1 x 5
    // turns it on.
    b.sticker = sheet.sticker && (sheet.columns > 1 || sheet.rows > 1);
    return b;
}

CFileOutDlg::CFileOutDlg(const FileOutButtons &buttons, const StickerChoice &sheet,
                         QWidget *parent)
    : QDialog(parent), m_buttons(buttons), m_sheet(sheet)
{
    setObjectName(QStringLiteral("id237"));
    setWindowTitle(QStringLiteral("出力"));
    // Returns 0 for a cancelled dialog, which OnStickerSkip() takes as no choice. A replacement
    // function has to keep to that.
    askSticker = [this](const StickerChoice &s) {
        CSeelSkipDlg dialog(this);
        dialog.SetLayout(s.start, s.columns, s.rows, s.direction);
        return dialog.exec() == QDialog::Accepted ? dialog.GetStart() : 0;
    };
    auto *layout = new QVBoxLayout(this);
    const auto button = [&](const QString &caption, int id, bool enabled) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QStringLiteral("id%1").arg(id));
        b->setEnabled(enabled);
        layout->addWidget(b);
        return b;
    };
    auto *excel = button(QStringLiteral("エクセルファイル出力"), 227, buttons.excel);
    auto *csv = button(QStringLiteral("CSVファイル出力"), 226, buttons.csv);
    auto *sticker = button(QStringLiteral("シールスキップ設定"), 225, buttons.sticker);
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("id1"));
    ok->hide();
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("id2"));
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(sticker, &QPushButton::clicked, this, &CFileOutDlg::OnStickerSkip);
    connect(csv, &QPushButton::clicked, this, &CFileOutDlg::OnCsvOutput);
    connect(excel, &QPushButton::clicked, this, &CFileOutDlg::OnExcelOutput);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CFileOutDlg::OnStickerSkip()
{
    // With 0 or less the dialog stays open and m_nChosenStart is untouched; otherwise the start is
    // stored before accept() so that it is ready when the caller resumes.
    const int start = askSticker(m_sheet);
    if (start <= 0)
        return;
    m_nChosenStart = start;
    accept();
}

void CFileOutDlg::OnCsvOutput()
{
    // A cancelled choice or save dialog, or a file not written, keeps the
    // dialog open.
    if (m_buttons.writeCsv && m_buttons.writeCsv(this))
        accept();
}

// Only records the choice and closes; no file is written here.
void CFileOutDlg::OnExcelOutput()
{
    m_bExcel = true;
    accept();
}

COutCsvSelsct::COutCsvSelsct(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("id226"));
    setWindowTitle(QStringLiteral("ﾀﾞｲｱﾛｸﾞ"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QButtonGroup(this);
    const char16_t *captions[] = {u"メインCSVデータ", u"サブCSVデータ"};
    for (int i = 0; i < 2; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf16(captions[i]), this);
        radio->setObjectName(QStringLiteral("id%1").arg(213 + i));
        // setChecked() doesn't trigger idClicked, so this initial check leaves m_nChoice alone;
        // only clicks change it.
        radio->setChecked(i == 0);
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { m_nChoice = id; });
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("id1"));
    ok->setDefault(true);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// click() is used instead of setChecked() because it also fires idClicked and so updates
// m_nChoice. Index 1 looks for id214; an index without a radio, such as 2, is ignored.
void COutCsvSelsct::choose(int index)
{
    if (auto *radio = findChild<QRadioButton *>(QStringLiteral("id%1").arg(213 + index)))
        radio->click();
}
