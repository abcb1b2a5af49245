/*
 * Builds the dialogs around a print run: the password entry, the choice between all and selected
 * reports, the print dialog and the progress window, with the collation pictures drawn in code.
 * The print dialog leaves its decisions to m_logic, which holds the request being edited. Its
 * widgets write changes into that request, and RefreshTexts copies the resulting state back to the
 * labels, with signals blocked where a write back would follow. OnOK has the logic check the
 * entries before the dialog closes. The progress window needs Start before Step, because Step
 * counts from the first page stored there.
 */
#include "control/window/printdialogs.h"

#include "output/print/papers.h"
#include "output/print/printerdefaults.h"
#include "ui/common/qtpagesetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Gives the numeric ids to widgets as object names, so 1470 becomes "id1470" and can be found with
// findChild.
QString idName(int id)
{
    return QStringLiteral("id%1").arg(id);
}

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression. Ownership stays with the parent given at creation.
template <class T>
T *withId(T *widget, int id)
{
    widget->setObjectName(idName(id));
    return widget;
}

} // namespace

QPixmap CollationPicture(bool collated)
{
    // Two copies of three pages: set by set (1 2 3, 1 2 3), or each page
    // twice (1 1, 2 2, 3 3); each stack drawn as sheets fanned to the right.
    const QList<QList<int>> stacks = collated ? QList<QList<int>>{{1, 2, 3}, {1, 2, 3}}
                                              : QList<QList<int>>{{1, 1}, {2, 2}, {3, 3}};
    constexpr int kSheetWidth = 18, kSheetHeight = 24, kFan = 6, kGap = 8;
    int width = 0;
    // A stack takes one full sheet, 6 pixels for each further one and the gap: 18 + 12 + 8 = 38
    // for three sheets, 18 + 6 + 8 = 32 for two.
    for (const QList<int> &stack : stacks)
        width += kSheetWidth + kFan * int(stack.size() - 1) + kGap;
    // The gap after the last stack is dropped and 2 pixels are added for the outlines: 2 * 38 - 8
    // + 2 = 70 wide when collated, 3 * 32 - 8 + 2 = 90 when not.
    QPixmap picture(width - kGap + 2, kSheetHeight + kFan + 2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont font = painter.font();
    // Set in pixels because the sheets are too; a point size would grow with the screen's
    // resolution and leave the 18 pixel sheet.
    font.setPixelSize(11);
    painter.setFont(font);
    int x = 1;
    for (const QList<int> &stack : stacks) {
        // The last sheet of a stack lies at the back, top right.
        for (qsizetype i = stack.size() - 1; i >= 0; --i) {
            // Sheet 0 is drawn last and so covers the others, at the left and lowest. In a stack
            // of two it lies at y 7, the one behind it 6 pixels to the right at y 1.
            const QRect sheet(x + kFan * int(i), 1 + kFan * int(stack.size() - 1 - i),
                              kSheetWidth, kSheetHeight);
            painter.setPen(QColor(64, 64, 64));
            painter.setBrush(Qt::white);
            painter.drawRect(sheet);
            painter.drawText(sheet, Qt::AlignCenter, QString::number(stack.at(i)));
        }
        x += kSheetWidth + kFan * int(stack.size() - 1) + kGap;
    }
    return picture;
}

// ---- CPathWordDlg ---------------------------------------------------------------------

CPathWordDlg::CPathWordDlg(std::function<bool(const QString &)> check, QWidget *parent)
    : QDialog(parent), m_check(std::move(check))
{
    // The password itself is not known here: OnOK hands the typed text to the check given by the
    // caller and goes by its answer.
    setObjectName(idName(206));
    setWindowTitle(QStringLiteral("印刷用パスワード"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("印刷するにはﾊﾟｽﾜｰﾄﾞが必要です"), this));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("パスワード"), this));
    m_entry = withId(new QLineEdit(this), 202);
    m_entry->setEchoMode(QLineEdit::Password);
    row->addWidget(m_entry);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = withId(new QPushButton(QStringLiteral("OK"), this), 209);
    auto *cancel = withId(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), 2);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CPathWordDlg::OnOK);
    connect(m_entry, &QLineEdit::returnPressed, this, &CPathWordDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CPathWordDlg::OnOK()
{
    // Without a check function nothing is accepted. The entry is emptied on both paths, so after
    // accept() the text can no longer be read from the dialog; a refused one leaves the dialog
    // open with the cursor back in the empty edit.
    if (m_check && m_check(m_entry->text())) {
        m_entry->clear();
        accept();
        return;
    }
    m_entry->clear();
    m_entry->setFocus();
}

// ---- CSelectAll -----------------------------------------------------------------------

CSelectAll::CSelectAll(QWidget *parent) : QDialog(parent)
{
    // The buttons' ids are also the dialog's results: done() passes them to the caller of exec().
    // Escape does not go through these buttons and ends with QDialog::Rejected.
    setObjectName(idName(205));
    setWindowTitle(QStringLiteral("ﾀﾞｲｱﾛｸﾞ"));
    auto *layout = new QGridLayout(this);
    auto *all = withId(new QPushButton(QStringLiteral("全ﾚﾎﾟｰﾄ印刷"), this), kAll);
    auto *selected = withId(new QPushButton(QStringLiteral("選択レポートのみ印刷"), this),
                            kSelected);
    auto *stop = withId(new QPushButton(QStringLiteral("中止"), this), kStop);
    layout->addWidget(all, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("全レポート印刷"), this), 0, 1);
    layout->addWidget(selected, 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("選択レポート印刷"), this), 1, 1);
    layout->addWidget(stop, 2, 0);
    // Enter therefore prints all reports unless another button has the focus.
    all->setDefault(true);
    connect(all, &QPushButton::clicked, this, [this] { done(kAll); });
    connect(selected, &QPushButton::clicked, this, [this] { done(kSelected); });
    connect(stop, &QPushButton::clicked, this, [this] { done(kStop); });
}

// ---- CPrintDlg ------------------------------------------------------------------------

CPrintDlg::CPrintDlg(const PrinterSystem &printers, const PrintDialogRequest &request,
                     QWidget *parent)
    : QDialog(parent), m_printers(printers), m_logic(printers, request),
      m_currentPrinter(request.printer)
{
    setObjectName(idName(279));
    setWindowTitle(QStringLiteral("ﾀﾞｲｱﾛｸﾞ"));
    tell = [this](const QString &text) {
        QMessageBox::information(this, QString(), text, QMessageBox::Ok);
    };
    // True only for OK; cancelling or closing the question counts as no.
    ask = [this](const QString &question) {
        return QMessageBox::question(this, QString(), question,
                                     QMessageBox::Ok | QMessageBox::Cancel)
               == QMessageBox::Ok;
    };
    // Edits the request it is given and answers whether the user accepted. On a cancel the request
    // is returned untouched, and only the paper and the orientation are taken over from Qt's
    // dialog.
    properties = [this](PrintDialogRequest &r) {
        // Qt's page set-up dialog on a printer set up with the working settings.
        PrinterDefaults defaults(m_printers);
        defaults.SelectPrinterByName(r.printer);
        // Assigned after the printer is selected, so the working settings are the ones in place
        // when ConfigurePrinter runs.
        defaults.settings = r.settings;
        QPrinter printer(QPrinter::HighResolution);
        defaults.ConfigurePrinter(printer);
        QPageSetupDialog dialog(&printer, this);
        // Qt's set-up opens on the queue's default paper: the job's instead.
        ui::ShowJobPaper(&dialog, printer.pageLayout().pageSize());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const QPageSize size = printer.pageLayout().pageSize();
        // Paper sizes with a Windows number are stored by it, A4 as 9. Sizes without one give 0
        // and are stored by their measurements below.
        const int code = size.windowsId();
        if (code > 0) {
            r.settings.paperCode = code;
        } else {
            const QSizeF mm = size.size(QPageSize::Millimeter);
            r.settings.paperCode = kPaperUser;
            // Tenths of a millimetre, rounded to the nearest: 148.3 mm becomes 1483. Without the
            // 0.5 a value just under a whole tenth would lose one.
            r.settings.paperWidth = int(mm.width() * 10 + 0.5);
            r.settings.paperLength = int(mm.height() * 10 + 0.5);
        }
        r.settings.orientation =
            printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        return true;
    };

    auto *layout = new QVBoxLayout(this);
    auto *printerBox = new QGroupBox(QStringLiteral("プリンタ"), this);
    auto *grid = new QGridLayout(printerBox);
    grid->addWidget(new QLabel(QStringLiteral("プリンタ名"), printerBox), 0, 0);
    m_printerBox = withId(new QComboBox(printerBox), 1470);
    m_printerBox->addItems(m_logic.Printers());
    const int current = m_printerBox->findText(request.printer);
    if (current >= 0)
        m_printerBox->setCurrentIndex(current);
    grid->addWidget(m_printerBox, 0, 1);
    auto *propertyButton = withId(new QPushButton(QStringLiteral("プロパティ"), printerBox), 1471);
    grid->addWidget(propertyButton, 0, 2);
    // Adds one line of printer details and returns its empty value label, which RefreshTexts
    // fills. The value spans the columns of the printer list and the property button.
    const auto row = [&](int r, const QString &caption, int id) {
        grid->addWidget(new QLabel(caption, printerBox), r, 0);
        auto *value = withId(new QLabel(printerBox), id);
        grid->addWidget(value, r, 1, 1, 2);
        return value;
    };
    m_status = row(1, QStringLiteral("状態:"), 1472);
    m_type = row(2, QStringLiteral("種類:"), 1473);
    m_place = row(3, QStringLiteral("場所:"), 1474);
    m_comment = row(4, QStringLiteral("コメント:"), 1478);
    layout->addWidget(printerBox);

    auto *middle = new QHBoxLayout;
    auto *rangeBox = new QGroupBox(QStringLiteral("印刷範囲"), this);
    auto *rangeGrid = new QGridLayout(rangeBox);
    // Both radio buttons have the same parent, and that alone makes them exclude each other.
    m_all = withId(new QRadioButton(QStringLiteral("全て"), rangeBox), 1479);
    m_pages = withId(new QRadioButton(QStringLiteral("ページ指定"), rangeBox), 1480);
    m_from = withId(new QLineEdit(rangeBox), 1475);
    m_to = withId(new QLineEdit(rangeBox), 1476);
    // The validator limits typing only. An edit can still be empty when OK is pressed, so CheckOk
    // receives the texts and not numbers.
    m_from->setValidator(new QIntValidator(0, 65535, m_from));
    m_to->setValidator(new QIntValidator(0, 65535, m_to));
    rangeGrid->addWidget(m_all, 0, 0, 1, 4);
    rangeGrid->addWidget(m_pages, 1, 0, 1, 4);
    m_fromLabel = new QLabel(QStringLiteral("ページから"), rangeBox);
    m_toLabel = new QLabel(QStringLiteral("ページまで"), rangeBox);
    rangeGrid->addWidget(m_from, 2, 0);
    rangeGrid->addWidget(m_fromLabel, 2, 1);
    rangeGrid->addWidget(m_to, 2, 2);
    rangeGrid->addWidget(m_toLabel, 2, 3);
    middle->addWidget(rangeBox);
    auto *copiesBox = new QGroupBox(QStringLiteral("印刷部数"), this);
    auto *copiesGrid = new QGridLayout(copiesBox);
    copiesGrid->addWidget(new QLabel(QStringLiteral("部数(C）："), copiesBox), 0, 0);
    // The edit with its up-down control: never below 1.
    m_copies = withId(new QSpinBox(copiesBox), 1481);
    m_copies->setRange(kMinCopies, kMaxCopies);
    copiesGrid->addWidget(m_copies, 0, 1);
    m_collate = withId(new QCheckBox(QStringLiteral("部単位で印刷"), copiesBox), 1482);
    copiesGrid->addWidget(m_collate, 1, 0, 1, 2);
    // The two pictures share a place; the collate check shows one of them.
    m_uncollatedPicture = withId(new QLabel(copiesBox), 1489);
    m_uncollatedPicture->setPixmap(CollationPicture(false));
    m_collatedPicture = withId(new QLabel(copiesBox), 1490);
    m_collatedPicture->setPixmap(CollationPicture(true));
    copiesGrid->addWidget(m_uncollatedPicture, 2, 0, 1, 2);
    copiesGrid->addWidget(m_collatedPicture, 2, 0, 1, 2);
    middle->addWidget(copiesBox);
    layout->addLayout(middle);

    auto *info = new QHBoxLayout;
    m_paper = withId(new QLabel(this), 1491);
    m_orientation = withId(new QLabel(this), 1492);
    m_source = withId(new QLabel(this), 1493);
    m_duplex = withId(new QLabel(this), 1494);
    for (QLabel *label : {m_paper, m_orientation, m_source, m_duplex})
        info->addWidget(label);
    info->addStretch();
    layout->addLayout(info);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = withId(new QPushButton(QStringLiteral("OK"), this), 1);
    auto *cancel = withId(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), 2);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Page choice only where there is more than one page.
    m_pages->setEnabled(m_logic.PagesAllowed());
    const PrintDialogRequest &r = m_logic.Result();
    m_from->setText(QString::number(r.fromPage));
    m_to->setText(QString::number(r.toPage));
    showRange(r.pageRange);
    m_copies->setValue(std::max(1, r.settings.copies));
    // A request may ask for collation where the logic does not allow it; the check then starts
    // cleared.
    m_collate->setChecked(r.settings.collate && m_logic.CollateEnabled());
    // Called directly because the check's toggled signal is not connected yet.
    showCollation();
    RefreshTexts();

    // The connections come after the widgets are filled. Made earlier, setting the copies and the
    // collate check would already write back into the request.
    connect(m_printerBox, &QComboBox::textActivated, this, &CPrintDlg::OnPrinterChosen);
    connect(propertyButton, &QPushButton::clicked, this, &CPrintDlg::OnProperties);
    connect(m_all, &QRadioButton::clicked, this, [this] {
        // The logic resets the range first, and the edits then show the page numbers it now holds
        // instead of those typed before.
        m_logic.SetAllPages();
        m_from->setText(QString::number(m_logic.Result().fromPage));
        m_to->setText(QString::number(m_logic.Result().toPage));
        showRange(false);
    });
    connect(m_pages, &QRadioButton::clicked, this, [this] {
        // Only the choice is recorded here; the page numbers are read from the edits when OK is
        // pressed.
        m_logic.request().pageRange = true;
        showRange(true);
    });
    // The number of copies can decide whether collation is allowed. Clearing the check emits
    // toggled, so the handler below also stores the change and swaps the picture.
    connect(m_copies, &QSpinBox::valueChanged, this, [this](int copies) {
        m_logic.SetCopies(copies);
        m_collate->setEnabled(m_logic.CollateEnabled());
        if (!m_logic.CollateEnabled())
            m_collate->setChecked(false);
    });
    connect(m_collate, &QCheckBox::toggled, this, [this](bool on) {
        m_logic.request().settings.collate = on;
        showCollation();
    });
    connect(ok, &QPushButton::clicked, this, &CPrintDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CPrintDlg::~CPrintDlg() = default;

void CPrintDlg::showRange(bool pages)
{
    // Setting one exclusive button clears the other, so the two calls work in this order for both
    // values. setChecked does not emit clicked, so the handlers that call this are not entered
    // again.
    m_all->setChecked(!pages);
    m_pages->setChecked(pages);
    // The edits with the words that name them.
    for (QWidget *part : {static_cast<QWidget *>(m_from), static_cast<QWidget *>(m_to),
                          static_cast<QWidget *>(m_fromLabel), static_cast<QWidget *>(m_toLabel)})
        part->setEnabled(pages);
}

void CPrintDlg::showCollation()
{
    m_collatedPicture->setVisible(m_collate->isChecked());
    m_uncollatedPicture->setVisible(!m_collate->isChecked());
}

// Brings the labels, the copies and the collate state in line with the request, after the dialog
// is built and whenever the printer or its properties change.
void CPrintDlg::RefreshTexts()
{
    const PrintDialogRequest &r = m_logic.Result();
    m_status->setText(m_logic.StatusText());
    m_type->setText(m_logic.TypeText());
    m_place->setText(m_logic.PlaceText());
    m_comment->setText(m_logic.CommentText());
    m_paper->setText(m_logic.PaperText());
    m_orientation->setText(r.settings.orientation == 2 ? QStringLiteral("横")
                                                       : QStringLiteral("縦"));
    QString source;
    // The request holds only the bin's number; its name comes from the current printer's list. A
    // number that printer does not have leaves the label empty.
    for (const PaperBin &bin : m_printers.paperBins(r.printer)) {
        if (bin.bin == r.settings.source)
            source = bin.name;
    }
    m_source->setText(source);
    m_duplex->setText(m_logic.DuplexText());
    // With signals on, a changed value would run the copies handler and write back to the logic
    // the number just read from it.
    m_copies->blockSignals(true);
    m_copies->setValue(std::max(1, r.settings.copies));
    m_copies->blockSignals(false);
    // The blocked handler would have done this, so it is repeated here. The check mark itself is
    // left alone; OnOK stores it only where collation is allowed.
    m_collate->setEnabled(m_logic.CollateEnabled());
}

void CPrintDlg::OnPrinterChosen(const QString &name)
{
    // The list also reports when the entry already shown is picked again; nothing is reloaded
    // then.
    if (name == m_currentPrinter)
        return;
    QString message;
    if (!m_logic.SelectPrinter(name, &message)) {
        // A refused printer puts the list back to the last accepted one before the message
        // appears. textActivated reports only the user's choices, so this does not call the method
        // again.
        m_printerBox->setCurrentIndex(m_printerBox->findText(m_currentPrinter));
        tell(message);
        return;
    }
    // Moved on only after success, so that it names the printer to return to at the next refusal.
    m_currentPrinter = name;
    RefreshTexts();
}

void CPrintDlg::OnProperties()
{
    // The dialog edits a copy, so a cancel leaves the request as it was. After OK just the
    // settings are copied back; changes to other parts of the copy are dropped.
    PrintDialogRequest working = m_logic.Result();
    if (properties && properties(working)) {
        m_logic.request().settings = working.settings;
        RefreshTexts();
    }
}

void CPrintDlg::OnOK()
{
    QString message;
    // Taken as text, so that the check judges what stands in the box, and kept for putting the
    // number back below.
    const QString copiesText = m_copies->text();
    // Refuse shows the reason and stays open, Ask lets the user decide, and Accept goes straight
    // on. The dialog closes only by leaving the switch.
    switch (m_logic.CheckOk(m_from->text(), m_to->text(), copiesText, &message)) {
    case PrintDialogLogic::OkResult::Refuse:
        tell(message);
        return;
    case PrintDialogLogic::OkResult::Ask:
        if (!ask(message)) {
            // The copies back into the text; the dialog stays.
            m_copies->blockSignals(true);
            // Text that is not a number converts to 0 and is raised to 1; "5" stays 5. Signals are
            // blocked so that this does not count as a new entry.
            m_copies->setValue(std::max(1, copiesText.toInt()));
            m_copies->blockSignals(false);
            return;
        }
        break;
    case PrintDialogLogic::OkResult::Accept:
        break;
    }
    // Decided last, once the copies have been settled: a check mark left where collation is not
    // allowed is stored as off.
    m_logic.request().settings.collate = m_collate->isChecked() && m_logic.CollateEnabled();
    accept();
}

// ---- CPrintProgress ------------------------------------------------------------------

CPrintProgress::CPrintProgress(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(idName(257));
    // Not modal, so the rest of the program keeps taking input while pages are printed.
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    m_bar = withId(new QProgressBar(this), 230);
    // The bar's own percentage is hidden because the label below it shows the page count.
    m_bar->setTextVisible(false);
    m_text = withId(new QLabel(this), 231);
    m_text->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_bar);
    layout->addWidget(m_text);
    Reset();
}

void CPrintProgress::Start(int last, int first)
{
    m_nFirst = first;
    // Both ends count: pages 3 to 7 make 5. The bar starts at 1, so a little of it shows before
    // the first Step, while the text stays empty until then.
    m_nTotal = last - first + 1;
    m_bar->setRange(0, m_nTotal);
    m_bar->setValue(1);
    m_text->clear();
}

void CPrintProgress::Step(int page)
{
    // The bar ignores a value above its range: the last page fills it.
    m_bar->setValue(std::clamp(page - m_nFirst + 2, 0, m_bar->maximum()));
    // The text counts from the first page of the range, one behind the bar. For pages 3 to 7, page
    // 3 sets the bar to 2 and shows "1/5"; page 7 would give 6, is held at 5 and shows "5/5".
    m_text->setText(QStringLiteral("%1/%2").arg(page - m_nFirst + 1).arg(m_nTotal));
}

void CPrintProgress::Reset()
{
    // The idle state needs a range that is not empty, since QProgressBar shows a moving busy bar
    // for 0 to 0. Start replaces the 10 with the real page count.
    m_bar->setRange(0, 10);
    m_bar->setValue(0);
    m_text->clear();
}
