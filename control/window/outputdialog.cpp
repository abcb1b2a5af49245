#include "control/window/outputdialog.h"

#include "control/window/stickerskip.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

FileOutButtons FileOutButtonsFor(int csvMode, bool excelAllowed,
                                 const TavrinX7::StickerSheet &sheet)
{
    FileOutButtons b;
    b.csv = csvMode > 0;
    b.excel = excelAllowed;
    b.sticker = sheet.sticker && (sheet.columns > 1 || sheet.rows > 1);
    return b;
}

CFileOutDlg::CFileOutDlg(const FileOutButtons &buttons, const StickerChoice &sheet,
                         QWidget *parent)
    : QDialog(parent), m_sheet(sheet)
{
    setObjectName(QStringLiteral("id237"));
    setWindowTitle(QStringLiteral("出力"));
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
    button(QStringLiteral("エクセルファイル出力"), 227, buttons.excel);
    button(QStringLiteral("CSVファイル出力"), 226, buttons.csv);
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
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CFileOutDlg::OnStickerSkip()
{
    const int start = askSticker(m_sheet);
    if (start <= 0)
        return;
    m_nChosenStart = start;
    accept();
}
