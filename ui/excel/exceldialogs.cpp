/*
 * Runs two dialogs whose values live in a logic object, while the widgets hold what is typed or
 * shown. A button handler copies the widget texts into the logic, lets it change or check them,
 * then writes the logic's values back. Copying first matters, because the write back covers every
 * field and would wipe text not yet taken. OK copies once more and closes, which the paste size
 * dialog refuses while a text is invalid.
 */
#include "ui/excel/exceldialogs.h"

#include "platform/launch.h"
#include "ui/common/messageasker.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using exceldialogs::PasteCellSizeLogic;
using exceldialogs::TemplateLogic;

namespace {

// An edit with the up/down buttons of a spin control beside it.
QWidget *withSpin(QLineEdit *edit, const std::function<void(int)> &spin, QWidget *parent)
{
    // The layout reparents the edit to the box, so the box owns all three widgets. The box is also
    // the context of both connections, so they end with it. The callback receives 1 for up and -1
    // for down.
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit);
    auto *up = new QToolButton(box);
    up->setArrowType(Qt::UpArrow);
    auto *down = new QToolButton(box);
    down->setArrowType(Qt::DownArrow);
    row->addWidget(up);
    row->addWidget(down);
    QObject::connect(up, &QToolButton::clicked, box, [spin] { spin(1); });
    QObject::connect(down, &QToolButton::clicked, box, [spin] { spin(-1); });
    return box;
}

// A drop-down that fills its list the first time it drops down.
class SheetCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> beforeFirstDrop;
    void showPopup() override
    {
        // The callback is moved out and the member cleared before the call, so it runs at most
        // once even if filling drops the list down again. The explicit nullptr is needed because a
        // moved-from std::function is left in an unspecified state.
        if (beforeFirstDrop) {
            const auto fill = std::move(beforeFirstDrop);
            beforeFirstDrop = nullptr;
            fill();
        }
        QComboBox::showPopup();
    }
};

} // namespace

CExcelPastIni::CExcelPastIni(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(PasteCellSizeLogic::Title());
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_width = new QLineEdit(this);
    m_height = new QLineEdit(this);
    // Both texts are taken before the step, so a value typed in the other field survives the
    // rewrite by show(). If either text is refused, neither is taken and the message is dropped
    // here: from 8 x 14 with "abc" typed as width, a click on up steps the stored 8 and shows 9 x
    // 14.
    form->addRow(QStringLiteral("横巾"), withSpin(m_width, [this](int d) {
        m_logic.Accept(m_width->text(), m_height->text());
        m_logic.SpinWidth(d);
        show();
    }, this));
    form->addRow(QStringLiteral("高さ"), withSpin(m_height, [this](int d) {
        m_logic.Accept(m_width->text(), m_height->text());
        m_logic.SpinHeight(d);
        show();
    }, this));
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("値の単位はEXCELの列、行の設定値"), this));
    m_chequer = new QPushButton(QStringLiteral("碁盤タイプのＣＥＬＬ巾に設定"), this);
    connect(m_chequer, &QPushButton::clicked, this, [this] {
        m_logic.Accept(m_width->text(), m_height->text());
        m_logic.SetChequerWidth();
        show();
    });
    layout->addWidget(m_chequer);
    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CExcelPastIni::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    show();
}

// Hides QWidget::show() within this class: a call to show() here refreshes the two edits and does
// not make the dialog visible.
void CExcelPastIni::show()
{
    m_width->setText(QString::number(m_logic.width()));
    m_height->setText(QString::number(m_logic.height()));
}

// On a refusal the logic keeps its last good pair and the dialog stays open, so after OK width()
// and height() are both within 1 to 32767.
void CExcelPastIni::accept()
{
    const QString message = m_logic.Accept(m_width->text(), m_height->text());
    if (!message.isEmpty()) {
        uicommon::TellUser(this, PasteCellSizeLogic::Title(), message);
        return;
    }
    QDialog::accept();
}

CExcelTempDlg::CExcelTempDlg(const ExcelTemplateValues &values, const QString &formPath,
                             QWidget *parent)
    : QDialog(parent)
{
    m_logic.SetValues(values, formPath);
    setWindowTitle(TemplateLogic::Title());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(TemplateLogic::Heading(), this));

    auto *fileBox = new QGroupBox(QStringLiteral("エクセルテンプレートファイル"), this);
    auto *fileRow = new QHBoxLayout(fileBox);
    fileRow->addWidget(new QLabel(QStringLiteral("エクセルファイル名"), fileBox));
    m_name = new QLineEdit(fileBox);
    m_name->setReadOnly(true);
    m_name->setMaxLength(TemplateLogic::kNameMax);
    fileRow->addWidget(m_name, 1);
    m_browse = new QPushButton(QStringLiteral("："), fileBox);
    m_open = new QPushButton(QStringLiteral("開く"), fileBox);
    fileRow->addWidget(m_browse);
    fileRow->addWidget(m_open);
    layout->addWidget(fileBox);
    connect(m_browse, &QPushButton::clicked, this, &CExcelTempDlg::browse);
    connect(m_open, &QPushButton::clicked, this, &CExcelTempDlg::openCopy);

    auto *form = new QFormLayout;
    auto *sheet = new SheetCombo(this);
    // Leaves the list alone when the logic reports its sheets as filled. Otherwise the typed text
    // is saved around fillSheets(), since clearing an editable combo empties its edit and adding
    // to an empty combo selects the first entry.
    sheet->beforeFirstDrop = [this] {
        if (m_logic.sheetsFilled())
            return;
        const QString typed = m_sheet->currentText();
        fillSheets();
        m_sheet->setEditText(typed);
    };
    m_sheet = sheet;
    m_sheet->setEditable(true);
    m_sheet->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("CSVデータ出力シート"), m_sheet);
    form->addRow(QString(),
                 new QLabel(QStringLiteral("（シートインデックス）\n該当nシートが無ければ出力しません"),
                            this));
    m_production = new QLineEdit(this);
    m_production->setMaxLength(ExcelTemplateValues::kProductionPathMax);
    form->addRow(QStringLiteral("運用時のURLまたはパス"), m_production);
    layout->addLayout(form);

    auto *skipBox = new QGroupBox(QStringLiteral("データ前処理"), this);
    auto *skipRow = new QHBoxLayout(skipBox);
    skipRow->addWidget(new QLabel(QStringLiteral("CSVの１行目の処理方法"), skipBox));
    m_noSkip = new QRadioButton(QStringLiteral("スキップしない"), skipBox);
    m_skip = new QRadioButton(QStringLiteral("スキップする"), skipBox);
    skipRow->addWidget(m_noSkip);
    skipRow->addWidget(m_skip);
    layout->addWidget(skipBox);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CExcelTempDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    m_browse->setVisible(m_logic.browseVisible());
    showValues();
}

// Overwrites whatever was typed, so a caller must first take any text worth keeping. Checking one
// radio button clears the other, since both are auto-exclusive children of the same box.
void CExcelTempDlg::showValues()
{
    const ExcelTemplateValues &v = m_logic.values();
    m_name->setText(v.name);
    m_open->setEnabled(m_logic.openEnabled());
    m_sheet->setEditText(v.sheet);
    m_production->setText(v.productionPath);
    (v.skipFirstLine ? m_skip : m_noSkip)->setChecked(true);
}

void CExcelTempDlg::fillSheets()
{
    m_sheet->clear();
    for (const QString &entry : m_logic.sheets())
        m_sheet->addItem(entry);
}

void CExcelTempDlg::BrowseFile(const QString &source)
{
    // The typed sheet, path and skip choice go to the logic before it browses, because
    // showValues() below rewrites them from there.
    m_logic.SetSheet(m_sheet->currentText());
    m_logic.SetProductionPath(m_production->text());
    m_logic.SetSkipFirstLine(m_skip->isChecked());
    const QString message = m_logic.Browse(source, [this](const QString &question) {
        if (answerQuestion)
            return answerQuestion(question);
        return QMessageBox::question(this, TemplateLogic::Title(), question,
                                     QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    });
    if (!message.isEmpty()) {
        if (messageShown)
            messageShown(message);
        else
            uicommon::TellUser(this, TemplateLogic::Title(), message);
        return;
    }
    fillSheets();
    // Filling the list makes its first entry current; the index is reset so that the sheet text
    // set by showValues() is what appears.
    m_sheet->setCurrentIndex(-1);
    showValues();
}

void CExcelTempDlg::browse()
{
    QString source;
    if (chooseFile) {
        source = chooseFile();
    } else {
        QStringList patterns;
        for (const QString &e : TemplateLogic::Extensions())
            patterns << u'*' + e;
        // arg() replaces both %1 marks with the same pattern list. Qt reads the patterns from the
        // last parentheses, and the first pair is the visible label.
        source = QFileDialog::getOpenFileName(
            this, TemplateLogic::Title(), QString(),
            QStringLiteral("(%1) (%1)").arg(patterns.join(u' ')));
    }
    if (!source.isEmpty())
        BrowseFile(source);
}

void CExcelTempDlg::openCopy()
{
    // Only on the user's click, and only a copy that exists.
    const QString copy = m_logic.copyPath();
    if (!copy.isEmpty() && QFileInfo::exists(copy))
        platform::openWithDefaultHandler(copy);
}

// Nothing is checked here, so OK closes the dialog whatever was typed. The file name is not read
// back, since its edit is read-only and just shows the logic's value.
void CExcelTempDlg::accept()
{
    m_logic.SetSheet(m_sheet->currentText());
    m_logic.SetProductionPath(m_production->text());
    m_logic.SetSkipFirstLine(m_skip->isChecked());
    QDialog::accept();
}
