/*
 * Builds a printer set-up window on top of PrintSetupLogic, which holds all the choices. The
 * constructor creates the widgets, fills them through showPrinter and only then connects the
 * signals. Each user action goes straight into m_logic, and a new printer makes showPrinter refill
 * the texts and lists. Choices are therefore in Result() before OK is pressed, and the dialog's
 * accept or reject is what tells whether to use them.
 */
#include "ui/print/printsetupdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace printdialogs {

namespace {

// Hands the widget back with its own type, so creating, naming and storing it fit in one
// expression.
template <class T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// m_logic keeps a reference to the job's printer system, which therefore has to outlive the
// dialog.
CPrintSetupDlg::CPrintSetupDlg(const PrinterDefaults &job, QWidget *parent)
    : QDialog(parent), m_logic(job)
{
    setWindowTitle(PrintSetupLogic::Title());
    // Set as a default that the owner may replace after construction; the printer handler looks
    // tell up at each call, so the replacement takes effect.
    tell = [this](const QString &text) {
        QMessageBox::information(this, PrintSetupLogic::Title(), text, QMessageBox::Ok);
    };
    auto *layout = new QVBoxLayout(this);

    auto *printerBox = new QGroupBox(QStringLiteral("プリンタ"), this);
    auto *grid = new QGridLayout(printerBox);
    grid->addWidget(new QLabel(QStringLiteral("プリンタ名(&N):"), printerBox), 0, 0);
    m_printer = named(new QComboBox(printerBox), "printerName");
    m_printer->addItems(m_logic.Printers());
    // findText gives -1 for a printer that is not in the list, and the box then shows no
    // selection.
    m_printer->setCurrentIndex(m_printer->findText(m_logic.Result().printer));
    grid->addWidget(m_printer, 0, 1);
    // Adds one caption and value pair at grid row r and returns the value label, which showPrinter
    // fills later.
    const auto row = [&](int r, const QString &caption, const char *name) {
        grid->addWidget(new QLabel(caption, printerBox), r, 0);
        auto *value = named(new QLabel(printerBox), name);
        grid->addWidget(value, r, 1);
        return value;
    };
    m_status = row(1, QStringLiteral("状態:"), "status");
    m_type = row(2, QStringLiteral("種類:"), "type");
    m_place = row(3, QStringLiteral("場所:"), "place");
    m_comment = row(4, QStringLiteral("コメント:"), "comment");
    layout->addWidget(printerBox);

    auto *lower = new QHBoxLayout;
    auto *paperBox = new QGroupBox(QStringLiteral("用紙"), this);
    auto *paperGrid = new QGridLayout(paperBox);
    paperGrid->addWidget(new QLabel(QStringLiteral("サイズ(&Z):"), paperBox), 0, 0);
    m_paper = named(new QComboBox(paperBox), "paperSize");
    paperGrid->addWidget(m_paper, 0, 1);
    paperGrid->addWidget(new QLabel(QStringLiteral("給紙方法(&S):"), paperBox), 1, 0);
    m_source = named(new QComboBox(paperBox), "paperSource");
    paperGrid->addWidget(m_source, 1, 1);
    lower->addWidget(paperBox, 1);
    auto *orientationBox = new QGroupBox(QStringLiteral("印刷の向き"), this);
    auto *orientation = new QVBoxLayout(orientationBox);
    m_portrait = named(new QRadioButton(QStringLiteral("縦(&O)"), orientationBox), "portrait");
    m_landscape = named(new QRadioButton(QStringLiteral("横(&A)"), orientationBox), "landscape");
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    lower->addWidget(orientationBox);
    layout->addLayout(lower);

    auto *buttons = new QDialogButtonBox(this);
    // Created without a parent because addButton makes the button box its owner.
    auto *ok = named(new QPushButton(QStringLiteral("OK")), "ok");
    ok->setDefault(true);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ")), "cancel"),
                       QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    // Fills the lists for the first time. An orientation other than 2 is then shown as portrait.
    showPrinter();
    (m_logic.Result().settings.orientation == 2 ? m_landscape : m_portrait)->setChecked(true);

    // textActivated comes from user action only, so the setCurrentIndex calls in the handler do
    // not trigger it again.
    connect(m_printer, &QComboBox::textActivated, this, [this](const QString &name) {
        QString message;
        if (!m_logic.ChoosePrinter(name, &message)) {
            // The box already shows the refused name, so it is set back to the printer the logic
            // kept before the message opens.
            m_printer->setCurrentIndex(m_printer->findText(m_logic.Result().printer));
            tell(message);
            return;
        }
        showPrinter();
    });
    // Box positions are passed on unchanged, which works because showPrinter adds the entries in
    // the order of Papers() and TrayNames().
    connect(m_paper, &QComboBox::activated, this, [this](int index) { m_logic.ChoosePaper(index); });
    connect(m_source, &QComboBox::activated, this, [this](int index) { m_logic.ChooseTray(index); });
    connect(m_portrait, &QRadioButton::clicked, this, [this] { m_logic.ChooseOrientation(1); });
    connect(m_landscape, &QRadioButton::clicked, this, [this] { m_logic.ChooseOrientation(2); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Brings everything that depends on the printer in line with m_logic. Each box is cleared first,
// as the old printer's entries would otherwise remain, and its index is set last, when the entry
// exists.
void CPrintSetupDlg::showPrinter()
{
    m_status->setText(m_logic.StatusText());
    m_type->setText(m_logic.TypeText());
    m_place->setText(m_logic.PlaceText());
    m_comment->setText(m_logic.CommentText());
    m_paper->clear();
    for (const PrinterPaper &paper : m_logic.Papers())
        m_paper->addItem(paper.name);
    m_paper->setCurrentIndex(m_logic.PaperIndex());
    m_source->clear();
    m_source->addItems(m_logic.TrayNames());
    m_source->setCurrentIndex(m_logic.TrayIndex());
}

} // namespace printdialogs
