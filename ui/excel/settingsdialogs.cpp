/*
 * Puts widgets on the logic of two dialogs, the Excel output options and the wider output settings
 * that open them. Both follow one cycle: a handler reads widgets into the logic, calls the
 * operation there, and shows the logic's state again, so reading must come first or the redraw
 * would bring back old choices. The options dialog shows one page at a time from a stack, chosen
 * by the logic's tab. The settings dialog registers controls by id in a map, through which they
 * are read, shown and enabled.
 */
#include "ui/excel/settingsdialogs.h"

#include "ui/common/messageasker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

using exceldialogs::CnvInfoLogic;
using exceldialogs::OptionLogic;

namespace {

// QLineEdit has no signal for gaining focus, so the event is turned into a callback here. The base
// handler runs first to keep the cursor and selection behaviour of a normal edit.
class FocusEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    std::function<void()> focused;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        if (focused)
            focused();
    }
};

QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    // QDialog::accept is virtual, so a connection through the base class still reaches each
    // dialog's override, where the checks are made before closing.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// ---------------------------------------------------------------- options

CExcelOptionDlg::CExcelOptionDlg(const EXCELCONVINFO &settings, const QStringList &lockCandidates,
                                 const QStringList &cellNameCandidates, QWidget *parent)
    : QDialog(parent)
{
    m_logic.SetSettings(settings, lockCandidates, cellNameCandidates);
    setWindowTitle(OptionLogic::Title());
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabBar(this);
    for (const QString &label : OptionLogic::TabLabels())
        m_tabs->addTab(label);
    layout->addWidget(m_tabs);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    // Header and footer.
    auto *hf = new QWidget(m_pages);
    auto *grid = new QGridLayout(hf);
    const char16_t *labels[3] = {u"左側(&L):", u"中央部(&C):", u"右側(&R):"};
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = new QLabel(QString::fromUtf16(labels[i]), hf);
        auto *edit = new FocusEdit(hf);
        edit->setMaxLength(OptionLogic::kSectionMax);
        edit->focused = [this, i] { focusSection(i); };
        m_labels[i]->setBuddy(edit);
        m_sections[i] = edit;
        grid->addWidget(m_labels[i], i, 0);
        grid->addWidget(edit, i, 1, 1, 3);
    }
    m_insert = new QComboBox(hf);
    for (const auto &[text, code] : OptionLogic::InsertCodes())
        m_insert->addItem(text);
    grid->addWidget(m_insert, 3, 1);
    // activated comes only from a choice by the user, so resetting the index in code inserts
    // nothing. The code goes to the section that last had the focus, and readPage() runs first so
    // the other sections keep what was typed.
    connect(m_insert, &QComboBox::activated, this, [this](int index) {
        readPage();
        m_logic.ChooseInsert(index);
        showPage();
    });
    m_marginLabel = new QLabel(hf);
    m_margin = new QLineEdit(hf);
    auto *up = new QToolButton(hf);
    up->setArrowType(Qt::UpArrow);
    auto *down = new QToolButton(hf);
    down->setArrowType(Qt::DownArrow);
    connect(up, &QToolButton::clicked, this, [this] {
        m_logic.SetMarginText(m_margin->text());
        m_logic.SpinMargin(1);
        m_margin->setText(m_logic.marginText());
    });
    connect(down, &QToolButton::clicked, this, [this] {
        m_logic.SetMarginText(m_margin->text());
        m_logic.SpinMargin(-1);
        m_margin->setText(m_logic.marginText());
    });
    grid->addWidget(m_marginLabel, 4, 0);
    grid->addWidget(m_margin, 4, 1);
    grid->addWidget(up, 4, 2);
    grid->addWidget(down, 4, 3);
    grid->addWidget(new QLabel(QStringLiteral("単位 0.1 mm"), hf), 5, 1);
    m_pages->addWidget(hf);

    // Lock and cell names: a target list, the candidates and two buttons.
    for (int page = 0; page < 2; ++page) {
        // Page 0 is the lock page and page 1 the cell names. They are added after the shared
        // header and footer page, so they sit at stack index 1 and 2, which showPage() relies on.
        auto *w = new QWidget(m_pages);
        auto *g = new QGridLayout(w);
        if (page == 0) {
            m_password = new QLineEdit(w);
            m_password->setMaxLength(OptionLogic::kPasswordMax);
            m_password->setEchoMode(QLineEdit::Password);  // a secret
            g->addWidget(new QLabel(QStringLiteral("パスワード"), w), 0, 0);
            g->addWidget(m_password, 0, 1);
            g->addWidget(new QLabel(QStringLiteral("※最大10文字"), w), 0, 2);
        } else {
            g->addWidget(new QLabel(QStringLiteral("EXCEのセルにタグ名を登録します。"), w), 0, 0,
                         1, 3);
        }
        m_targets[page] = new QListWidget(w);
        m_candidates[page] = new QListWidget(w);
        m_add[page] = new QPushButton(QStringLiteral("<  リストに追加"), w);
        auto *remove = new QPushButton(QStringLiteral("リストから削除  >"), w);
        auto *buttons = new QVBoxLayout;
        buttons->addWidget(m_add[page]);
        buttons->addWidget(remove);
        g->addWidget(m_targets[page], 1, 0);
        g->addLayout(buttons, 1, 1);
        g->addWidget(m_candidates[page], 1, 2);
        // Without a current candidate the click does nothing. readPage() keeps a password being
        // typed, since showPage() sets that edit again; a refused tag leaves the list as it was.
        connect(m_add[page], &QPushButton::clicked, this, [this, page] {
            QListWidgetItem *item = m_candidates[page]->currentItem();
            if (!item)
                return;
            readPage();
            const QString refused = m_logic.AddTag(item->text());
            if (!refused.isEmpty())
                tell(refused);
            showPage();
        });
        connect(remove, &QPushButton::clicked, this, [this, page] {
            readPage();
            // currentRow() is -1 when no row is current, which RemoveTag() ignores.
            m_logic.RemoveTag(m_targets[page]->currentRow());
            showPage();
        });
        m_pages->addWidget(w);
    }
    // Connected after the tabs are added: the first addTab() already emits currentChanged, and
    // changeTab() would then run before the pages exist.
    connect(m_tabs, &QTabBar::currentChanged, this, &CExcelOptionDlg::changeTab);
    layout->addWidget(okCancel(this));
    showPage();
}

// The logic's tab selects the list, not the tab bar, which is ahead of it during a change. Header
// and footer fall to the lock page's widgets; the next two getters follow the same rule.
QListWidget *CExcelOptionDlg::candidateList() const
{
    return m_candidates[m_logic.tab() == OptionLogic::CellNames ? 1 : 0];
}

QListWidget *CExcelOptionDlg::tagList() const
{
    return m_targets[m_logic.tab() == OptionLogic::CellNames ? 1 : 0];
}

QAbstractButton *CExcelOptionDlg::addButton() const
{
    return m_add[m_logic.tab() == OptionLogic::CellNames ? 1 : 0];
}

void CExcelOptionDlg::tell(const QString &text)
{
    if (messageShown)
        messageShown(text);
    else
        uicommon::TellUser(this, OptionLogic::Title(), text);
}

void CExcelOptionDlg::focusSection(int i)
{
    // The logic remembers this section as the target of the next insert code, and the bold label
    // shows the user which one it is.
    m_logic.FocusSection(i);
    for (int k = 0; k < 3; ++k) {
        QFont f = m_labels[k]->font();
        f.setBold(k == i);
        m_labels[k]->setFont(f);
    }
}

// Takes the editable texts of the page the logic is on, with no check of the margin yet. Tags are
// not read, because AddTag() and RemoveTag() already change the lists in the logic itself.
void CExcelOptionDlg::readPage()
{
    if (m_logic.tab() <= OptionLogic::Footer) {
        for (int i = 0; i < 3; ++i)
            m_logic.SetSection(i, m_sections[i]->text());
        m_logic.SetMarginText(m_margin->text());
    } else if (m_logic.tab() == OptionLogic::Lock) {
        m_logic.SetPassword(m_password->text());
    }
}

void CExcelOptionDlg::showPage()
{
    // Moving the tab bar below emits currentChanged, which would start another tab change; the
    // flag makes changeTab() return at once.
    m_showing = true;
    const int tab = m_logic.tab();
    // Four tabs share three pages: tabs 0 and 1 give page 0, tab 2 gives 1 and tab 3 gives 2.
    m_pages->setCurrentIndex(tab <= OptionLogic::Footer ? 0 : tab - 1);
    // They differ after a refused change, when the bar already stands on the new tab and the logic
    // on the old; this moves the bar back.
    if (m_tabs->currentIndex() != tab)
        m_tabs->setCurrentIndex(tab);
    if (tab <= OptionLogic::Footer) {
        for (int i = 0; i < 3; ++i)
            m_sections[i]->setText(m_logic.sections()[i]);
        m_margin->setText(m_logic.marginText());
        m_marginLabel->setText(m_logic.marginLabel());
    } else {
        if (tab == OptionLogic::Lock)
            m_password->setText(m_logic.password());
        QListWidget *candidates = candidateList();
        // The candidates are set once by the constructor, so a differing count means the list is
        // not filled yet. Leaving a filled list alone keeps the user's selection for the next add.
        if (candidates->count() != m_logic.candidates().size()) {
            candidates->clear();
            candidates->addItems(m_logic.candidates());
        }
        tagList()->clear();
        tagList()->addItems(m_logic.tags());
    }
    m_showing = false;
}

void CExcelOptionDlg::changeTab(int tab)
{
    if (m_showing)
        return;
    m_insert->setCurrentIndex(0);
    // The logic is still on the old tab here, so readPage() collects the page being left and
    // ChangeTab() stores it. With "abc" as header margin the change is refused: the message
    // appears, and showPage() returns to the header tab with the text still there.
    readPage();
    const QString refused = m_logic.ChangeTab(tab);
    if (!refused.isEmpty())
        tell(refused);
    showPage();
}

void CExcelOptionDlg::accept()
{
    readPage();
    QString message;
    switch (m_logic.Accept(&message)) {
    case OptionLogic::Accepted: QDialog::accept(); return;
    case OptionLogic::Refused:
        tell(message);
        // On the lock tab a refusal can only come from full-width characters in the password,
        // since the margin is checked on the first two tabs. The text is selected for retyping.
        if (m_logic.tab() == OptionLogic::Lock && !m_logic.password().isEmpty()) {
            m_password->setFocus();
            m_password->selectAll();
        }
        return;
    case OptionLogic::Ask: {
        // The logic stored the settings before asking, so Yes only has to close. After No the
        // dialog stays open, and a later cancel makes openOptions() drop the stored values.
        const bool yes = answerQuestion
                             ? answerQuestion(message)
                             : QMessageBox::question(this, OptionLogic::Title(), message,
                                                     QMessageBox::Yes | QMessageBox::No)
                                   == QMessageBox::Yes;
        if (yes)
            QDialog::accept();
        return;
    }
    }
}

// ---------------------------------------------------------------- settings

CExcelCnvInfoDlg::CExcelCnvInfoDlg(const EXCELCONVINFO &conv, int excelSwitch,
                                   const HTMLCONVINFO &html, int csvMode,
                                   const exceldialogs::CnvInfoForm &form, QWidget *parent)
    : QDialog(parent)
{
    m_logic.SetSettings(conv, excelSwitch, html, csvMode, form);
    setWindowTitle(CnvInfoLogic::Title());
    auto *layout = new QVBoxLayout(this);
    auto add = [this](int id, QWidget *w) {
        // Registration makes the widget reachable through control() and puts its enabled state
        // under the logic's rule in showValues().
        m_controls[id] = w;
        return w;
    };
    auto radio = [&](int id, const QString &text, QWidget *parent, QButtonGroup *group) {
        auto *r = new QRadioButton(text, parent);
        // Radio buttons of one parent would exclude each other across all questions. The group
        // limits that to one question, so kind, sheet and number mode can each have a choice in
        // the same box.
        group->addButton(r);
        add(id, r);
        return r;
    };

    auto *excel = new QGroupBox(QStringLiteral("エクセル出力"), this);
    auto *eg = new QGridLayout(excel);
    eg->addWidget(add(CnvInfoLogic::ExcelOutput, new QCheckBox(QStringLiteral("EXCEL出力有り"), excel)), 0, 0);
    auto *kinds = new QButtonGroup(this);
    eg->addWidget(radio(CnvInfoLogic::KindImage, QStringLiteral("帳票イメージ形式"), excel, kinds), 1, 0);
    eg->addWidget(radio(CnvInfoLogic::KindList, QStringLiteral("リスト形式"), excel, kinds), 1, 1);
    // Never visible but still in the group, so kind 2 can be checked by showValues() and read back
    // by readControls() without turning into 0 or 1. Once the user picks a visible kind, the group
    // clears it.
    radio(CnvInfoLogic::KindHidden, QStringLiteral("リスト形式"), excel, kinds)->hide();
    auto *sheets = new QButtonGroup(this);
    eg->addWidget(radio(CnvInfoLogic::SheetOne, QStringLiteral("普通"), excel, sheets), 2, 0);
    eg->addWidget(radio(CnvInfoLogic::SheetSplit, QStringLiteral("シートに分割"), excel, sheets), 2, 1);
    eg->addWidget(radio(CnvInfoLogic::SheetBreaks, QStringLiteral("ページの切れ間に改ページ出力"), excel, sheets), 2, 2);
    eg->addWidget(add(CnvInfoLogic::SplitTable, new QCheckBox(QStringLiteral("改ページ毎分割（ﾃｰﾌﾞﾙ)"), excel)), 3, 0);
    auto *numbers = new QButtonGroup(this);
    eg->addWidget(radio(CnvInfoLogic::NumberRaw, QStringLiteral("生データ"), excel, numbers), 4, 0);
    eg->addWidget(radio(CnvInfoLogic::NumberFormatted, QStringLiteral("数値書式化して出力 (推奨)"), excel, numbers), 4, 1);
    eg->addWidget(radio(CnvInfoLogic::NumberText, QStringLiteral("文字列として出力"), excel, numbers), 4, 2);
    // The order is shared: one index picks the label and edit here, the arrows in spins, the
    // logic's Field value and the text handed to Accept(), so an entry moved here must move in all
    // of them.
    const std::array<std::pair<int, const char16_t *>, 6> edits = {{
        {CnvInfoLogic::MinWidth, u"判定最小 巾"}, {CnvInfoLogic::MinHeight, u"判定最小高さ"},
        {CnvInfoLogic::StdWidth, u"セル標準 巾"}, {CnvInfoLogic::StdHeight, u"セル標準高さ"},
        {CnvInfoLogic::ScaleX, u"X軸"}, {CnvInfoLogic::ScaleY, u"Y軸"}}};
    const int spins[6] = {CnvInfoLogic::SpinMinWidth, CnvInfoLogic::SpinMinHeight,
                          CnvInfoLogic::SpinStdWidth, CnvInfoLogic::SpinStdHeight,
                          CnvInfoLogic::SpinScaleX,   CnvInfoLogic::SpinScaleY};
    for (int i = 0; i < 6; ++i) {
        // Two sets of label, edit and arrows share a row: i = 3 gives row 5 + 1 = 6 and label
        // column 3, with the edit in 4 and the arrows in 5.
        eg->addWidget(new QLabel(QString::fromUtf16(edits[i].second), excel), 5 + i / 2, (i % 2) * 3);
        m_fields[i] = new QLineEdit(excel);
        add(edits[i].first, m_fields[i]);
        eg->addWidget(m_fields[i], 5 + i / 2, (i % 2) * 3 + 1);
        auto *spin = new QWidget(excel);
        auto *row = new QHBoxLayout(spin);
        row->setContentsMargins(0, 0, 0, 0);
        for (int delta : {1, -1}) {
            auto *b = new QToolButton(spin);
            b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
            row->addWidget(b);
            connect(b, &QToolButton::clicked, this, [this, i, delta] {
                const auto f = CnvInfoLogic::Field(i);
                m_fields[i]->setText(QString::number(
                    CnvInfoLogic::Spin(f, m_fields[i]->text().toInt(), delta)));
            });
        }
        // The container is registered, not its buttons: disabling it disables both arrows.
        add(spins[i], spin);
        eg->addWidget(spin, 5 + i / 2, (i % 2) * 3 + 2);
    }
    eg->addWidget(add(CnvInfoLogic::VertGrid, new QCheckBox(QStringLiteral("縦格子をテーブルの縦罫線にする"), excel)), 8, 0, 1, 3);
    auto *options = new QPushButton(QStringLiteral("出力オプション"), excel);
    eg->addWidget(options, 8, 4);
    connect(options, &QPushButton::clicked, this, &CExcelCnvInfoDlg::openOptions);
    layout->addWidget(excel);

    auto *htmlBox = new QGroupBox(QStringLiteral("HTML出力"), this);
    auto *hg = new QGridLayout(htmlBox);
    hg->addWidget(add(CnvInfoLogic::HtmlOutput, new QCheckBox(QStringLiteral("HTMLファイル出力を可能にする"), htmlBox)), 0, 0, 1, 2);
    auto *htmlKinds = new QButtonGroup(this);
    hg->addWidget(radio(CnvInfoLogic::HtmlImage, QStringLiteral("帳票イメージ形式"), htmlBox, htmlKinds), 1, 0);
    hg->addWidget(radio(CnvInfoLogic::HtmlList, QStringLiteral("リスト形式"), htmlBox, htmlKinds), 1, 1);
    auto *draws = new QButtonGroup(this);
    // These bare ids are repeated in readControls() and showValues(), where draw mode 0 stands for
    // the first and 1 for the second, so they must be changed together.
    hg->addWidget(radio(1612, QStringLiteral("SVG"), htmlBox, draws), 2, 0);
    hg->addWidget(radio(1613, QStringLiteral("Canvas"), htmlBox, draws), 2, 1);
    m_resolution = new QLineEdit(htmlBox);
    add(1024, m_resolution);
    hg->addWidget(new QLabel(QStringLiteral("イメージファイル出力解像度"), htmlBox), 3, 0);
    hg->addWidget(m_resolution, 3, 1);
    hg->addWidget(new QLabel(QStringLiteral("％"), htmlBox), 3, 2);
    layout->addWidget(htmlBox);

    auto *csv = new QGroupBox(QStringLiteral("CSVファイル出力　（ﾋﾞｭｱｰ、ﾂｰﾙ）"), this);
    auto *cg = new QGridLayout(csv);
    auto *csvCheck = new QCheckBox(QStringLiteral("CSVファイル出力を可能にする"), csv);
    cg->addWidget(add(CnvInfoLogic::CsvOutput, csvCheck), 0, 0, 1, 2);
    auto *csvKinds = new QButtonGroup(this);
    cg->addWidget(radio(CnvInfoLogic::CsvShown, QStringLiteral("表示データ"), csv, csvKinds), 1, 0);
    cg->addWidget(radio(CnvInfoLogic::CsvRaw, QStringLiteral("生データ出力"), csv, csvKinds), 1, 1);
    cg->addWidget(add(CnvInfoLogic::CsvNote, new QLabel(QStringLiteral("CSV連携設定列のみ出力されます"), csv)), 2, 0, 1, 2);
    layout->addWidget(csv);
    layout->addWidget(okCancel(this));

    for (int id : {int(CnvInfoLogic::KindImage), int(CnvInfoLogic::KindList),
                   int(CnvInfoLogic::SheetOne), int(CnvInfoLogic::SheetSplit),
                   int(CnvInfoLogic::SheetBreaks)}) {
        // The new choice is read before UpdateControls() runs, and showValues() then applies the
        // enabled states. clicked is used because setChecked() does not emit it, so the refresh
        // cannot start itself again.
        connect(static_cast<QRadioButton *>(m_controls[id]), &QRadioButton::clicked, this,
                [this] {
                    readControls();
                    m_logic.UpdateControls();
                    showValues();
                });
    }
    connect(csvCheck, &QCheckBox::clicked, this, [this](bool on) {
        readControls();
        m_logic.SetCsv(on);
        showValues();
    });
    showValues();
}

QWidget *CExcelCnvInfoDlg::control(int id) const
{
    const auto it = m_controls.find(id);
    // An id with no control gives null, which checked() reads as off and setChecked() ignores.
    return it == m_controls.end() ? nullptr : it->second;
}

namespace {
bool checked(QWidget *w)
{
    auto *b = qobject_cast<QAbstractButton *>(w);
    return b && b->isChecked();
}
void setChecked(QWidget *w, bool on)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setChecked(on);
}
} // namespace

void CExcelCnvInfoDlg::readControls()
{
    m_logic.SetExcelSwitch(checked(control(CnvInfoLogic::ExcelOutput)));
    const int kind = checked(control(CnvInfoLogic::KindList)) ? 1 : checked(control(CnvInfoLogic::KindHidden)) ? 2 : 0;
    const int sheet = checked(control(CnvInfoLogic::SheetSplit)) ? 1 : checked(control(CnvInfoLogic::SheetBreaks)) ? 2 : 0;
    m_logic.SetSplitTable(checked(control(CnvInfoLogic::SplitTable)));
    m_logic.SetNumberMode(checked(control(CnvInfoLogic::NumberText)) ? 2 : checked(control(CnvInfoLogic::NumberFormatted)) ? 1 : 0);
    m_logic.SetVertGrid(checked(control(CnvInfoLogic::VertGrid)));
    // Starts from the logic's own copy, so members not set here, such as nImageResolution, keep
    // their value.
    HTMLCONVINFO h = m_logic.html();
    h.nOutput = checked(control(CnvInfoLogic::HtmlOutput)) ? 1 : 0;
    h.nListType = checked(control(CnvInfoLogic::HtmlList)) ? 1 : 0;
    h.nDrawMode = checked(control(1613)) ? 1 : 0;
    m_logic.SetHtml(h);
    m_logic.ChooseCsv(checked(control(CnvInfoLogic::CsvShown)) ? 1 : checked(control(CnvInfoLogic::CsvRaw)) ? 2 : 0);
    m_logic.SetKindAndSheet(kind, sheet);
}

void CExcelCnvInfoDlg::showValues()
{
    m_showing = true;
    setChecked(control(CnvInfoLogic::ExcelOutput), m_logic.excelSwitch());
    const int kindIds[3] = {CnvInfoLogic::KindImage, CnvInfoLogic::KindList, CnvInfoLogic::KindHidden};
    // The clamp keeps a stored value from indexing outside the array: 5 selects the last entry and
    // -1 the first. The button checked here is what readControls() reports, so the next read
    // brings the value into range.
    setChecked(control(kindIds[std::clamp(m_logic.formKind(), 0, 2)]), true);
    const int sheetIds[3] = {CnvInfoLogic::SheetOne, CnvInfoLogic::SheetSplit, CnvInfoLogic::SheetBreaks};
    setChecked(control(sheetIds[std::clamp(m_logic.sheetMode(), 0, 2)]), true);
    setChecked(control(CnvInfoLogic::SplitTable), m_logic.splitTable());
    const int numberIds[3] = {CnvInfoLogic::NumberRaw, CnvInfoLogic::NumberFormatted, CnvInfoLogic::NumberText};
    setChecked(control(numberIds[std::clamp(m_logic.numberMode(), 0, 2)]), true);
    setChecked(control(CnvInfoLogic::VertGrid), m_logic.vertGrid());
    for (int i = 0; i < 6; ++i)
        m_fields[i]->setText(QString::number(m_logic.field(CnvInfoLogic::Field(i))));
    setChecked(control(CnvInfoLogic::HtmlOutput), m_logic.html().nOutput);
    setChecked(control(m_logic.html().nListType ? CnvInfoLogic::HtmlList : CnvInfoLogic::HtmlImage), true);
    setChecked(control(m_logic.html().nDrawMode ? 1613 : 1612), true);
    m_resolution->setText(QString::number(m_logic.html().nImageResolution));
    setChecked(control(CnvInfoLogic::CsvOutput), m_logic.csvOn());
    // No choice: neither radio checked.
    for (int id : {int(CnvInfoLogic::CsvShown), int(CnvInfoLogic::CsvRaw)}) {
        auto *r = static_cast<QRadioButton *>(control(id));
        // An exclusive group does not let its checked button be unchecked, so exclusion is lifted
        // for the moment. With csvChoice() at 0 both end up clear; with 2 just the raw data button
        // is set.
        r->group()->setExclusive(false);
        r->setChecked(m_logic.csvChoice() == (id == CnvInfoLogic::CsvShown ? 1 : 2));
        r->group()->setExclusive(true);
    }
    for (const auto &[id, w] : m_controls)
        w->setEnabled(m_logic.enabled(id));
    m_showing = false;
}

void CExcelCnvInfoDlg::openOptions()
{
    // The dialog edits its own copy of the options, and only an accepted run is copied back, so a
    // cancel leaves the current options unchanged. When set, the hook replaces exec() and decides
    // the outcome itself.
    CExcelOptionDlg dialog(m_logic.options(), lockCandidates, cellNameCandidates, this);
    const bool accepted = runOptions ? runOptions(dialog) : dialog.exec() == QDialog::Accepted;
    if (accepted)
        m_logic.SetOptions(dialog.settings());
}

void CExcelCnvInfoDlg::accept()
{
    // The choices go in first, then the numbers as raw text, so that the logic can check them and
    // refuse with a message. On a refusal the dialog stays open with the texts as typed.
    readControls();
    std::array<QString, 6> texts;
    for (int i = 0; i < 6; ++i)
        texts[i] = m_fields[i]->text();
    const QString refused = m_logic.Accept(texts, m_resolution->text());
    if (!refused.isEmpty()) {
        if (messageShown)
            messageShown(refused);
        else
            uicommon::TellUser(this, CnvInfoLogic::Title(), refused);
        return;
    }
    QDialog::accept();
}
