/*
 * Runs two dialogs over a PDFPROPINFO block: one asks for the page range to print, the other edits
 * the PDF preferences. A caller passes the block in with SetSettings, runs the dialog and reads
 * the result with GetSettings. The print dialog opens the properties dialog on a copy of its
 * block, takes the copy back after OK while keeping its own page range, and stores it when the
 * user asked for that. The folder chooser, the refusal message, the nested dialog and the storing
 * are replaceable function members, set to their real versions in the constructors.
 */
#include "ui/pdf/pdfdialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pdfdialogs {

// The block comes by value, so the caller's own stays as it was. With pages 1 to 10 in the block,
// range 1 with 3 and 5 gives 3 to 5, and range 0 leaves 1 to 10. The order of first and last is
// not checked.
PDFPROPINFO ApplyPdfRange(PDFPROPINFO info, int range, int first, int last)
{
    if (range == 1) {
        info.nFirstPage = first;
        info.nLastPage = last;
    }
    return info;
}

QString CheckPdfDpi(int dpi)
{
    // Both limits are themselves accepted.
    if (dpi >= output::pdf::kMinPdfDpi && dpi <= output::pdf::kMaxPdfDpi)
        return QString();
    return QStringLiteral("解像度は %1 から %2 までの整数を入力してください。")
        .arg(output::pdf::kMinPdfDpi)
        .arg(output::pdf::kMaxPdfDpi);
}

} // namespace pdfdialogs

namespace {

// Names the widget "id1009" for id 1009 and returns it with its own type, so creation and naming
// fit in one expression. CPdfPropatyDlg::check finds its boxes by this name.
template <class W>
W *withId(W *widget, int id)
{
    widget->setObjectName(QStringLiteral("id%1").arg(id));
    return widget;
}

void addOkCancel(QDialog *dialog, QBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *ok = withId(new QPushButton(QStringLiteral("OK"), dialog), 1);
    ok->setDefault(true);
    auto *cancel = withId(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), dialog), 2);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    // accept is virtual, so in the properties dialog this click runs CPdfPropatyDlg::accept with
    // its check of the resolution.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

// The check boxes of the properties dialog, in the block's order.
struct CheckRow {
    int id;
    const char16_t *caption;
    // The member of the block that the box stands for: fill reads it and accept writes it through
    // this pointer.
    int PDFPROPINFO::*field;
};
// The constructor, fill and accept all loop over this table, so a new row gives a box that is
// created, loaded and saved without further code. The row order is the order on screen.
const CheckRow kChecks[] = {
    {1013, u"すべてのフォントを埋め込む", &PDFPROPINFO::nFontEmbedded},
    {1011, u"保存先を確認する", &PDFPROPINFO::nSaveCheck},
    {1014, u"上書き確認をする", &PDFPROPINFO::nFileOverwrite},
    {1015, u"保存後に表示する", &PDFPROPINFO::nSaveToOpen},
};

} // namespace

CPdfPropatyDlg::CPdfPropatyDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("id359"));
    setWindowTitle(QStringLiteral("PDFのプロパティ"));
    chooseFolder = [this](const QString &start) {
        // The platform's chooser never changes the process's current folder.
        return QFileDialog::getExistingDirectory(
            this, QStringLiteral("保存先のディレクトリを選択してください。"), start,
            QFileDialog::ShowDirsOnly);
    };
    refuse = [this](const QString &text) {
        QMessageBox::warning(this, QString(), text, QMessageBox::Ok);
    };
    auto *layout = new QVBoxLayout(this);
    auto *dpiGroup = withId(new QGroupBox(QStringLiteral("解像度"), this), 1008);
    auto *dpiRow = new QHBoxLayout(dpiGroup);
    dpiRow->addWidget(new QLabel(QStringLiteral("解像度："), dpiGroup));
    m_dpi = withId(new QLineEdit(dpiGroup), 1009);
    // The validator admits numbers well outside the accepted range, since a value such as 1500
    // passes through 1 and 15 while being typed. The real limits are tested in accept.
    m_dpi->setValidator(new QIntValidator(0, 99999, m_dpi));
    dpiRow->addWidget(m_dpi);
    dpiRow->addWidget(new QLabel(QStringLiteral("入力範囲は、100 ～ 2000 までです。"), dpiGroup));
    layout->addWidget(dpiGroup);
    auto *folderGroup = withId(new QGroupBox(QStringLiteral("初期保存フォルダ"), this), 1010);
    auto *folderRow = new QHBoxLayout(folderGroup);
    folderRow->addWidget(new QLabel(QStringLiteral("初期保存フォルダ："), folderGroup));
    m_folder = withId(new QLineEdit(folderGroup), 1006);
    // Being read-only, the folder changes through the browse button or fill, not by typing.
    m_folder->setReadOnly(true);
    folderRow->addWidget(m_folder);
    auto *browse = withId(new QPushButton(QStringLiteral("："), folderGroup), 1012);
    folderRow->addWidget(browse);
    layout->addWidget(folderGroup);
    for (const CheckRow &row : kChecks) {
        auto *box = withId(new QCheckBox(QString::fromUtf16(row.caption), this), row.id);
        layout->addWidget(box);
        // toggled also fires when code sets a box, which is why fill raises m_bFilling around its
        // calls.
        connect(box, &QCheckBox::toggled, this, [this] { changed(); });
    }
    // This box is not connected to changed(), so ticking it does not count as an edit of the
    // settings.
    m_save = withId(new QCheckBox(QStringLiteral("設定を保存"), this), 215);
    m_save->hide();
    layout->addWidget(m_save);
    addOkCancel(this, layout);
    // textEdited reports the user's typing and not setText, so loading a value does not arrive
    // here.
    connect(m_dpi, &QLineEdit::textEdited, this, [this] { changed(); });
    connect(browse, &QPushButton::clicked, this, &CPdfPropatyDlg::OnChooseFolder);
    // Placed a little right of and below its parent's corner.
    if (parent)
        move(parent->window()->pos() + QPoint(20, 20));
}

QCheckBox *CPdfPropatyDlg::check(int id) const
{
    // Gives null for an id that no check box carries. The save switch can be found here too, as
    // 215.
    return findChild<QCheckBox *>(QStringLiteral("id%1").arg(id));
}

void CPdfPropatyDlg::SetSettings(const PDFPROPINFO &info)
{
    // A fresh logic object forgets an earlier change and save choice. It has to come before fill,
    // which asks it whether the save switch shows.
    m_logic = pdfdialogs::PdfPropertyLogic(info);
    fill(info);
}

void CPdfPropatyDlg::fill(const PDFPROPINFO &info)
{
    // While this is set, changed() returns at once; otherwise loading a block with a ticked box
    // would show the save switch before the user had touched anything.
    m_bFilling = true;
    m_dpi->setText(QString::number(info.nDpi));
    m_folder->setText(info.szSaveFolder);
    for (const CheckRow &row : kChecks)
        check(row.id)->setChecked(info.*row.field != 0);
    m_save->setChecked(false);
    m_save->setVisible(m_logic.saveShown());
    m_bFilling = false;
}

void CPdfPropatyDlg::changed()
{
    if (m_bFilling)
        return;
    // The logic must know of the change as well as the widget, because SetSave ignores the switch
    // unless it has been shown.
    m_logic.Changed();
    m_save->show();
}

void CPdfPropatyDlg::OnChooseFolder()
{
    const QString chosen = chooseFolder(m_folder->text());
    if (chosen.isEmpty())
        return;
    // A longer path is cut to the length limit. setText does not raise textEdited, so changed() is
    // called by hand.
    m_folder->setText(chosen.left(output::pdf::kMaxSaveFolderLength));
    changed();
}

void CPdfPropatyDlg::accept()
{
    bool number = false;
    const int dpi = m_dpi->text().toInt(&number);
    // Text that is not a number is passed on as 0, which lies below the minimum, so it is refused
    // with the same message as a wrong value.
    const QString refusal = pdfdialogs::CheckPdfDpi(number ? dpi : 0);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    // The block is written only after the resolution has passed, so a refusal leaves it untouched
    // and the dialog open.
    PDFPROPINFO &info = m_logic.info();
    info.nDpi = dpi;
    info.szSaveFolder = m_folder->text();
    for (const CheckRow &row : kChecks)
        info.*row.field = check(row.id)->isChecked() ? 1 : 0;
    m_logic.SetSave(m_save->isChecked());
    QDialog::accept();
}

void CPdfPropatyDlg::GetSettings(PDFPROPINFO *out, int *save) const
{
    // Either pointer may be null when the caller does not want that part. Before an accepted OK,
    // this returns the block as SetSettings received it.
    if (out)
        *out = m_logic.info();
    if (save)
        *save = m_logic.save() ? 1 : 0;
}

CPDFPrintDlg::CPDFPrintDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("id360"));
    setWindowTitle(QStringLiteral("PDF印刷ダイアログ"));
    // On cancel neither info nor save is written, and the false result makes OnProperties drop its
    // copy.
    editProperties = [this](PDFPROPINFO &info, int *save) {
        CPdfPropatyDlg dialog(this);
        dialog.SetSettings(info);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        dialog.GetSettings(&info, save);
        return true;
    };
    store = [](const PDFPROPINFO &info) { output::pdf::SavePdfSettings(&info); };
    auto *layout = new QVBoxLayout(this);
    m_paper = withId(new QLabel(QStringLiteral("用紙サイズ"), this), 1016);
    layout->addWidget(m_paper);
    auto *group = withId(new QGroupBox(QStringLiteral("印刷範囲"), this), 1000);
    auto *groupLayout = new QVBoxLayout(group);
    m_all = withId(new QRadioButton(QStringLiteral("すべて"), group), 1001);
    m_pages = withId(new QRadioButton(QStringLiteral("ページ指定"), group), 1002);
    auto *buttons = new QButtonGroup(this);
    // The button ids are the range numbers that OnRange and ApplyPdfRange expect: 0 for the whole
    // document, 1 for given pages.
    buttons->addButton(m_all, 0);
    buttons->addButton(m_pages, 1);
    groupLayout->addWidget(m_all);
    auto *pagesRow = new QHBoxLayout;
    pagesRow->addWidget(m_pages);
    m_from = withId(new QLineEdit(group), 1003);
    m_to = withId(new QLineEdit(group), 1004);
    for (QLineEdit *edit : {m_from, m_to})
        edit->setValidator(new QIntValidator(0, 999999, edit));
    pagesRow->addWidget(m_from);
    pagesRow->addWidget(new QLabel(QStringLiteral("ページから"), group));
    pagesRow->addWidget(m_to);
    pagesRow->addWidget(new QLabel(QStringLiteral("ページまで"), group));
    groupLayout->addLayout(pagesRow);
    layout->addWidget(group);
    auto *properties = withId(new QPushButton(QStringLiteral("プロパティ"), this), 1005);
    layout->addWidget(properties);
    addOkCancel(this, layout);
    connect(buttons, &QButtonGroup::idClicked, this, &CPDFPrintDlg::OnRange);
    connect(properties, &QPushButton::clicked, this, &CPDFPrintDlg::OnProperties);
    m_all->setChecked(true);
    // idClicked answers to clicks and not to setChecked, so the disabled state of the page fields
    // has to be set here explicitly.
    OnRange(0);
}

QRadioButton *CPDFPrintDlg::rangeButton(int range) const
{
    return range == 1 ? m_pages : m_all;
}

void CPDFPrintDlg::SetSettings(const PDFPROPINFO &info, const QString &paperText)
{
    // Set before OnRange, which may read the page numbers from it.
    m_info = info;
    m_paper->setText(paperText);
    m_from->setText(QString::number(info.nFirstPage));
    m_to->setText(QString::number(info.nLastPage));
    m_all->setChecked(true);
    OnRange(0);
}

void CPDFPrintDlg::OnRange(int range)
{
    m_nRange = range;
    const bool pages = range == 1;
    // Choosing the page range reloads both fields from the block. Someone who types 3 to 5,
    // switches to the whole document and comes back sees the block's numbers again.
    if (pages) {
        m_from->setText(QString::number(m_info.nFirstPage));
        m_to->setText(QString::number(m_info.nLastPage));
    }
    m_from->setEnabled(pages);
    m_to->setEnabled(pages);
}

void CPDFPrintDlg::OnProperties()
{
    // The dialog edits a copy, so a cancel leaves m_info as it was.
    PDFPROPINFO info = m_info;
    int save = 0;
    if (!editProperties(info, &save))
        return;
    // The range is the print dialog's own.
    info.nFirstPage = m_info.nFirstPage;
    info.nLastPage = m_info.nLastPage;
    m_info = info;
    // Storing follows the restored range, so the stored block carries the range from SetSettings
    // and not numbers still standing in the page fields.
    if (save)
        store(m_info);
}

void CPDFPrintDlg::GetSettings(PDFPROPINFO *out) const
{
    // The typed range goes into the returned copy and not into m_info, so repeated calls start
    // from the same block. An empty page field reads as 0.
    if (!out)
        return;
    *out = pdfdialogs::ApplyPdfRange(m_info, m_nRange, m_from->text().toInt(),
                                     m_to->text().toInt());
}
