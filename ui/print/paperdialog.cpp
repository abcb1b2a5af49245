/*
 * Builds the paper dialog and keeps its widgets and m_logic in step. Nearly every user action runs
 * the same cycle: take() copies the fields into the logic, one logic call changes the state, and
 * show() writes the whole state back to the widgets. OK runs take(), then the logic's Check and
 * Finish, and closes the dialog only when neither refuses; the result then waits in m_outcome.
 */
#include "ui/print/paperdialog.h"

#include "engine/model/documentimages.h"
#include "engine/model/formdocument.h"
#include "ui/common/messageasker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace printdialogs {

namespace {

// The id doubles as the index into the member array and as the value handed to the logic, so the
// three must agree when a button is added.
QRadioButton *radio(const QString &text, QButtonGroup *group, int id, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    group->addButton(button, id);
    return button;
}

QLineEdit *numberEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    // The validator limits typing only. An empty field or a lone "-" can still be read while
    // editing, and toInt() in take() turns either into 0.
    edit->setValidator(new QIntValidator(-99999, 99999, edit));
    edit->setMaximumWidth(90);
    return edit;
}

} // namespace

// The document is kept by reference and read again on OK, so it must outlive the dialog.
CPaperSizeDlg::CPaperSizeDlg(const FormDocument &doc, QWidget *parent)
    : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("dialog%1").arg(PaperDialogLogic::kDialogId));
    setWindowTitle(PaperDialogLogic::Title());
    m_logic.SetValues(ReadPaperValues(doc), FoldOverAvailability(doc),
                      ImageFoldersOf(doc).formFolder);

    auto *layout = new QVBoxLayout(this);

    // Paper, orientation, size and unit.
    auto *paperBox = new QGroupBox(QStringLiteral("用紙サイズ・向き"), this);
    auto *grid = new QGridLayout(paperBox);
    m_paper = new QComboBox(paperBox);
    m_paper->addItems(PaperDialogLogic::PaperNames());
    grid->addWidget(new QLabel(QStringLiteral("用紙"), paperBox), 0, 0);
    grid->addWidget(m_paper, 0, 1, 1, 3);
    // Orientation and unit share one parent widget. Without separate groups, Qt would treat all
    // four radios as one exclusive set, and picking a unit would clear the orientation.
    auto *orient = new QButtonGroup(this);
    m_orient[0] = radio(QStringLiteral("縦"), orient, 0, paperBox);
    m_orient[1] = radio(QStringLiteral("横"), orient, 1, paperBox);
    grid->addWidget(m_orient[0], 1, 1);
    grid->addWidget(m_orient[1], 1, 2);
    m_width = numberEdit(paperBox);
    m_height = numberEdit(paperBox);
    grid->addWidget(new QLabel(QStringLiteral("横幅"), paperBox), 2, 0);
    grid->addWidget(m_width, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("高さ"), paperBox), 2, 2);
    grid->addWidget(m_height, 2, 3);
    auto *unit = new QButtonGroup(this);
    m_unit[0] = radio(QStringLiteral("ミリ(0.1㍉)"), unit, 0, paperBox);
    m_unit[1] = radio(QStringLiteral("インチで確認 (0.01ｲﾝﾁ)"), unit, 1, paperBox);
    grid->addWidget(m_unit[0], 3, 1);
    grid->addWidget(m_unit[1], 3, 2, 1, 2);
    m_shrink = new QCheckBox(QStringLiteral("印刷時ｻｲｽﾞ微調整（縮小）"), paperBox);
    grid->addWidget(m_shrink, 4, 1, 1, 3);
    layout->addWidget(paperBox);

    // First page number and the paper's fill.
    auto *pageBox = new QGroupBox(QStringLiteral("ページ・用紙の色"), this);
    auto *pageGrid = new QGridLayout(pageBox);
    m_firstPage = new LogicSpin(pageBox);
    // The range also clamps what show() sets: a first page of 12000 would appear as 9999 and go
    // back to the logic as 9999 at the next take().
    m_firstPage->setRange(-9999, 9999);
    m_firstPage->setToolTip(QStringLiteral("表紙を指定ページ番号で表示\n0以下のときﾍﾟｰｼﾞ番号は表示しない"));
    pageGrid->addWidget(new QLabel(QStringLiteral("開始ページ番号"), pageBox), 0, 0);
    pageGrid->addWidget(m_firstPage, 0, 1);
    auto *fill = new QButtonGroup(this);
    m_fill[0] = radio(QStringLiteral("なし"), fill, 0, pageBox);
    m_fill[1] = radio(QStringLiteral("塗りつぶし(通常枠内)"), fill, 1, pageBox);
    m_fill[2] = radio(QStringLiteral("塗りつぶし（ﾌﾟﾘﾝﾀ毎表示領域）"), fill, 2, pageBox);
    m_colour = new QPushButton(QStringLiteral("用紙の色"), pageBox);
    pageGrid->addWidget(m_fill[0], 1, 0);
    pageGrid->addWidget(m_fill[1], 1, 1);
    pageGrid->addWidget(m_fill[2], 1, 2);
    pageGrid->addWidget(m_colour, 1, 3);
    layout->addWidget(pageBox);

    // The template picture.
    auto *templateBox = new QGroupBox(QStringLiteral("ビットマップテンプレート（画像下敷き）"), this);
    auto *templateGrid = new QGridLayout(templateBox);
    m_template = new QLineEdit(templateBox);
    auto *browse = new QPushButton(QStringLiteral("参照"), templateBox);
    templateGrid->addWidget(m_template, 0, 0, 1, 4);
    templateGrid->addWidget(browse, 0, 4);
    m_showInEditor = new QCheckBox(QStringLiteral("ｴﾃﾞｨﾀに表示"), templateBox);
    templateGrid->addWidget(m_showInEditor, 1, 0);
    auto *display = new QButtonGroup(this);
    m_display[0] = radio(QStringLiteral("非表示"), display, 0, templateBox);
    m_display[1] = radio(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), display, 1, templateBox);
    m_display[2] = radio(QStringLiteral("印刷"), display, 2, templateBox);
    templateGrid->addWidget(m_display[0], 1, 1);
    templateGrid->addWidget(m_display[1], 1, 2);
    templateGrid->addWidget(m_display[2], 1, 3);
    m_offsetX = numberEdit(templateBox);
    m_offsetY = numberEdit(templateBox);
    templateGrid->addWidget(new QLabel(QStringLiteral("横"), templateBox), 2, 0);
    templateGrid->addWidget(m_offsetX, 2, 1);
    templateGrid->addWidget(new QLabel(QStringLiteral("縦"), templateBox), 2, 2);
    templateGrid->addWidget(m_offsetY, 2, 3);
    layout->addWidget(templateBox);

    // Fold-over printing.
    auto *foldBox = new QGroupBox(QStringLiteral("1ページに折り返して印刷"), this);
    auto *foldRow = new QHBoxLayout(foldBox);
    auto *fold = new QButtonGroup(this);
    m_fold[0] = radio(QStringLiteral("なし"), fold, 0, foldBox);
    m_fold[1] = radio(QStringLiteral("あり"), fold, 1, foldBox);
    m_foldCount = new LogicSpin(foldBox);
    m_foldCount->setRange(-99, 99);
    foldRow->addWidget(m_fold[0]);
    foldRow->addWidget(m_fold[1]);
    foldRow->addWidget(new QLabel(QStringLiteral("折り返し回数"), foldBox));
    foldRow->addWidget(m_foldCount);
    foldRow->addStretch();
    layout->addWidget(foldBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so the connection reaches the override below with its checks, though it
    // names QDialog's.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // This signal also fires when show() selects an entry by code, hence the m_showing guard;
    // without it the handler would run in the middle of a refresh and take half-updated fields.
    // The radio groups need no guard, since idClicked comes only from a user's click.
    connect(m_paper, &QComboBox::currentTextChanged, this, [this](const QString &name) {
        if (m_showing)
            return;
        take();
        m_logic.ChoosePaper(name);
        show();
    });
    connect(orient, &QButtonGroup::idClicked, this, [this](int id) {
        take();
        const QString message = m_logic.ChooseOrientation(id);
        // Refreshing before the message means the fields behind the message box already show the
        // state the logic settled on.
        show();
        if (!message.isEmpty())
            tell(message);
    });
    connect(unit, &QButtonGroup::idClicked, this, [this](int id) {
        // Taken before the unit changes, so the logic receives the numbers while it still holds
        // the unit they were shown in.
        take();
        m_logic.ChooseUnit(id);
        show();
    });
    connect(fill, &QButtonGroup::idClicked, this, [this](int id) {
        take();
        m_logic.ChooseFill(id);
        show();
    });
    connect(fold, &QButtonGroup::idClicked, this, [this](int id) {
        take();
        m_logic.ChooseFoldOver(id);
        show();
    });
    // Replaces the spin box's own stepping. The value on display is taken first, so a number just
    // typed is what the logic steps from.
    m_firstPage->stepped = [this](int steps) {
        take();
        m_logic.SpinFirstPage(steps);
        show();
    };
    m_foldCount->stepped = [this](int steps) {
        take();
        m_logic.SpinFoldCount(steps);
        show();
    };
    connect(m_colour, &QPushButton::clicked, this, &CPaperSizeDlg::pickColour);
    connect(browse, &QPushButton::clicked, this, &CPaperSizeDlg::browse);
    // This is the class's own show(), which hides QWidget::show(): it fills the fields and does
    // not open the window.
    show();
}

void CPaperSizeDlg::show()
{
    // Set for the whole refresh, so that selecting the paper below does not start another take and
    // show cycle.
    m_showing = true;
    const PaperDialogLogic &l = m_logic;
    // findText gives -1 for a name not in the list; the first entry is then selected instead of
    // none.
    m_paper->setCurrentIndex(std::max(0, m_paper->findText(l.paperName())));
    m_orient[l.orientation()]->setChecked(true);
    m_orient[1]->setEnabled(l.landscapeEnabled());
    m_width->setText(QString::number(l.shownWidth()));
    m_height->setText(QString::number(l.shownHeight()));
    m_width->setEnabled(l.sizesEditable());
    m_height->setEnabled(l.sizesEditable());
    m_unit[l.unit()]->setChecked(true);
    m_shrink->setChecked(l.shrink() != 0);
    m_firstPage->setValue(l.firstPage());
    m_fill[l.fill()]->setChecked(true);
    m_colour->setEnabled(l.colourEnabled());
    m_template->setText(l.templateText());
    m_showInEditor->setChecked(l.showInEditor() != 0);
    // A value outside the three radios is pulled to the nearest one, 5 to 2 or -1 to 0, and the
    // next take() stores that radio's number in the logic.
    m_display[std::clamp(l.templateDisplay(), 0, 2)]->setChecked(true);
    m_offsetX->setText(QString::number(l.offsetXShown()));
    m_offsetY->setText(QString::number(l.offsetYShown()));
    // A negative fold state means fold-over is not on offer; 0 and 1 are the indexes of the two
    // radios.
    const bool offered = l.foldState() >= 0;
    m_fold[0]->setEnabled(offered);
    m_fold[1]->setEnabled(offered);
    if (offered) {
        m_fold[l.foldState()]->setChecked(true);
    } else {
        // No radio set: both off.
        m_fold[0]->group()->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while both are cleared and restored right after.
        m_fold[0]->setChecked(false);
        m_fold[1]->setChecked(false);
        m_fold[0]->group()->setExclusive(true);
    }
    m_foldCount->setValue(l.foldCount());
    m_foldCount->setEnabled(l.foldCountEnabled());
    m_showing = false;
}

// Reads only the fields that have no handler of their own, plus the two spins. Paper, orientation,
// unit, fill, fold-over and colour reach the logic when they are chosen. Call it before any logic
// call followed by show(), or text typed since the last refresh is overwritten.
void CPaperSizeDlg::take()
{
    m_logic.SetShownSize(m_width->text().toInt(), m_height->text().toInt());
    m_logic.SetShrink(m_shrink->isChecked() ? 1 : 0);
    m_logic.SetFirstPage(m_firstPage->value());
    m_logic.SetTemplateText(m_template->text());
    m_logic.SetShowInEditor(m_showInEditor->isChecked() ? 1 : 0);
    for (int i = 0; i < 3; ++i) {
        if (m_display[i]->isChecked())
            m_logic.SetTemplateDisplay(i);
    }
    m_logic.SetOffsets(m_offsetX->text().toInt(), m_offsetY->text().toInt());
    // With fold-over off or not on offer, the spin's number is not handed over and the logic keeps
    // its own count.
    if (m_logic.foldState() == 1)
        m_logic.SetFoldCount(m_foldCount->value());
}

void CPaperSizeDlg::tell(const QString &text)
{
    uicommon::TellUser(this, windowTitle(), text);
}

void CPaperSizeDlg::browse()
{
    // Keeps typed edits, including a template path typed by hand, before the logic is asked for
    // the start folder and show() rewrites the fields.
    take();
    const QString folder = m_logic.BrowseFolder();
    const QString chosen = chooseFile
        ? chooseFile(folder)
        : QFileDialog::getOpenFileName(this, QString(), folder,
                                       QStringLiteral("(*.bmp;*.jpg) (*.bmp *.jpg *.BMP *.JPG)"));
    // An empty name means the file dialog was cancelled; the template text stays as it was.
    if (chosen.isEmpty())
        return;
    m_logic.SetTemplateText(m_logic.ShownTemplatePath(chosen));
    show();
}

void CPaperSizeDlg::pickColour()
{
    take();
    const COLORREF current = m_logic.colour();
    // Starts as the current colour, so a chooser that returns true without writing leaves the
    // colour unchanged.
    COLORREF chosen = current;
    if (chooseColour) {
        if (!chooseColour(current, &chosen))
            return;
    } else {
        // QColorDialog keeps its custom colours for the program run.
        const QColor start = current == kColorNotSet
            ? QColor(Qt::white)
            : QColor(GetRValue(current), GetGValue(current), GetBValue(current));
        // A cancelled colour dialog returns an invalid QColor, which leaves the logic's colour
        // alone. A valid one is packed with red in the low byte: red 255, green 128, blue 0
        // becomes 0x0080FF.
        const QColor colour = QColorDialog::getColor(start, this);
        if (!colour.isValid())
            return;
        chosen = RGB(colour.red(), colour.green(), colour.blue());
    }
    m_logic.SetColour(chosen);
    show();
}

void CPaperSizeDlg::accept()
{
    take();
    // Check comes first, and a refusal ends here before Finish is reached. The message is shown
    // and the focus goes to the height, width or fold count field at fault; for other refusals it
    // stays where it is.
    const PaperDialogLogic::Refusal refusal = m_logic.Check(m_doc);
    if (!refusal.message.isEmpty()) {
        tell(refusal.message);
        QWidget *focus = refusal.field == PaperDialogLogic::Height  ? m_height
                         : refusal.field == PaperDialogLogic::Width ? m_width
                         : refusal.field == PaperDialogLogic::FoldCount
                             ? static_cast<QWidget *>(m_foldCount)
                             : nullptr;
        if (focus)
            focus->setFocus();
        return;
    }
    // The outcome is stored even when it carries a refusal, so it is meaningful to the caller only
    // after the dialog was accepted.
    m_outcome = m_logic.Finish(m_doc);
    if (!m_outcome.refusal.message.isEmpty()) {
        tell(m_outcome.refusal.message);
        m_template->setFocus();
        return;
    }
    // Warnings do not keep the dialog open: each is shown in turn, then it closes as accepted.
    for (const QString &warning : m_outcome.warnings)
        tell(warning);
    QDialog::accept();
}

} // namespace printdialogs
