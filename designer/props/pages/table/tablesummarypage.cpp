// "集計欄　列設定": the summary columns with their accumulation, and the
// macro panel beside the sheet while the macro is edited.

#include "designer/props/conditionpage.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/macropanel.h"
#include "designer/props/pages/table/tablecolumnpages.h"
#include "designer/props/pages/table/tablepages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "engine/macro/macrocheck.h"
#include "engine/run/showctrl.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tablepages {

namespace {

// The macro panel's context for a summary column's macro.
constexpr int kPanelContext = 30;

// Everything in which this page differs from other column list pages is handed to ColumnListPage
// through this table. The controls built in the constructor below are outside it, so changing an
// entry here does not touch them.
ColumnPageSpec summarySpec()
{
    ColumnPageSpec s;
    s.count = "1500";
    s.insert = "1113";
    s.append = "1055";
    s.remove = "1114";
    s.list = "1085";
    s.headers = {u"表示文字", u"表示長", u"表示位置", u"高さ位置"};
    s.length = "1505";
    s.lineWidth = "1054";
    s.align = {"1144", "1145", "1158"};
    s.font = {"1058", "1059"};
    s.vposOnOff = {"1075", "1076"};
    s.vpos = {"1077", "1078", "1079"};
    s.typeOnOff = {"1080", "1081"};
    s.types = {"1082", "1083", "1084", "1146"};
    s.textOnOff = {"1056", "1057"};
    s.textButton = "1120";
    s.fillOnOff = {"1063", "1064"};
    s.fillButton = "1121";
    s.fillSwatch = "1118";
    return s;
}

// A radio group in a box of its own, `perRow` buttons a row.
template <size_t N>
std::array<QRadioButton *, N> radioRow(QWidget *parent, QGridLayout *grid, int row, int perRow,
                                       std::initializer_list<std::pair<const char *, const char16_t *>> items)
{
    // Qt makes radio buttons under one parent exclude each other. The box gives each group its own
    // parent, so choosing a rounding mode does not clear the accumulation kind, although both sit
    // in the same group box.
    auto *box = new QWidget(parent);
    auto *layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    std::array<QRadioButton *, N> buttons{};
    int i = 0;
    for (const auto &[name, text] : items) {
        // N has to equal the number of items. A longer list would write past the array, and a
        // shorter one would leave null buttons for the connect loops to use.
        buttons[size_t(i)] = new QRadioButton(QString::fromUtf16(text), box);
        buttons[size_t(i)]->setObjectName(QString::fromLatin1(name));
        // Integer division gives the row and the remainder the column: with perRow 2, item 3 lands
        // in row 1, column 1.
        layout->addWidget(buttons[size_t(i)], i / perRow, i % perRow);
        ++i;
    }
    grid->addWidget(box, row, 0, 1, -1);
    return buttons;
}

} // namespace

// The base class is constructed before m_logic, whatever the order of the initialisers, so base
// construction must not read through the m_logic it is given.
CTableBtmColmPropPage::CTableBtmColmPropPage(CEditPropSheet &sheet)
    : ColumnListPage(sheet, 313, QStringLiteral("集計欄　列設定"), 24, summarySpec(), m_logic),
      m_logic(sheet.Columns().table)
{
    TopArea()->addWidget(new QLabel(QStringLiteral("集計欄　表示テキスト"), this));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("1112"));
    m_text->setMaxLength(SummaryColumnLogic::kTextLimit);
    m_text->setFont(sheet.EditFont());
    TopArea()->addWidget(m_text);

    QVBoxLayout *own = OwnArea();
    auto *display = new QGroupBox(QStringLiteral("集計欄表示"), this);
    auto *displayGrid = new QGridLayout(display);
    displayGrid->setContentsMargins(6, 4, 6, 4);
    // A box separate from the group box, as in radioRow, keeps these three buttons exclusive among
    // themselves.
    auto *displayBox = new QWidget(display);
    auto *displayLayout = new QVBoxLayout(displayBox);
    displayLayout->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char *, const char16_t *> displayItems[] = {
        {"1284", u"表の最後のみ"}, {"1285", u"毎ページ"}, {"1286", u"改ページ及び最終ﾍﾟｰｼﾞ"}};
    for (size_t i = 0; i < 3; ++i) {
        m_display[i] = new QRadioButton(QString::fromUtf16(displayItems[i].second), displayBox);
        m_display[i]->setObjectName(QString::fromLatin1(displayItems[i].first));
        displayLayout->addWidget(m_display[i]);
    }
    displayGrid->addWidget(displayBox, 0, 0);
    own->addWidget(display);

    auto *sum = new QGroupBox(QStringLiteral("積算"), this);
    auto *grid = new QGridLayout(sum);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    // A button's place in this list is the value passed to SetKind and compared with nKind, so the
    // order must not change. The rounding buttons below are tied to the mode in the same way.
    m_kinds = radioRow<3>(sum, grid, 0, 3,
                          {{"1048", u"積算無し"}, {"1050", u"積算有り"}, {"1115", u"条件計算式"}});
    grid->addWidget(new QLabel(QStringLiteral("マクロ"), sum), 1, 0);
    m_evaluate = new QPushButton(QStringLiteral("項目評価"), sum);
    m_evaluate->setObjectName(QStringLiteral("1117"));
    grid->addWidget(m_evaluate, 1, 1);
    m_macro = new QPlainTextEdit(sum);
    m_macro->setObjectName(QStringLiteral("1116"));
    m_macro->setFont(sheet.EditFont());
    m_macro->setMinimumHeight(60);
    grid->addWidget(m_macro, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("明細指定カラム№"), sum), 3, 0);
    m_source = new QLineEdit(sum);
    m_source->setObjectName(QStringLiteral("1049"));
    m_source->setMaximumWidth(60);
    grid->addWidget(m_source, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("積算値表示形式"), sum), 4, 0);
    m_format = new QLineEdit(sum);
    m_format->setObjectName(QStringLiteral("1060"));
    m_format->setFont(sheet.EditFont());
    grid->addWidget(m_format, 4, 1);
    m_rounding = radioRow<4>(sum, grid, 5, 2,
                             {{"1086", u"端数処理無"}, {"1087", u"切捨"}, {"1088", u"四捨五入"},
                              {"1089", u"切上げ"}});
    grid->addWidget(new QLabel(QStringLiteral("小数以下有効桁"), sum), 6, 0);
    m_digits = new StepSpin(sum, QStringLiteral("1061"), -999, 999);
    grid->addWidget(m_digits, 6, 1);
    own->addWidget(sum);
    own->addStretch(1);

    // textEdited reports typing but not setText, so this handler needs no m_updating check when
    // loadOwn fills the field.
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_logic.StoreText(text);
        RefreshList();
    });
    for (size_t i = 0; i < 3; ++i)
        connect(m_kinds[i], &QRadioButton::clicked, this, [this, i] {
            if (m_updating)
                return;
            m_logic.SetKind(int(i));
            showAccumulation(true);
        });
    connect(m_source, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_logic.StoreSourceColumn(text); });
    connect(m_format, &QLineEdit::textEdited, this, [this](const QString &text) {
        // StoreFormat answers with the reason for a refusal, or an empty string when it accepts.
        // After a refusal the field goes back to the stored format, so that screen and data agree.
        const QString refused = m_logic.StoreFormat(text);
        if (refused.isEmpty())
            return;
        Message(refused);
        const bool updating = m_updating;
        m_updating = true;
        m_format->setText(m_logic.Calculation().format);
        m_updating = updating;
    });
    // Unlike textEdited, textChanged also fires for setPlainText. Without the check,
    // showAccumulation blanking the field for a column without a macro would be stored as an edit.
    connect(m_macro, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_updating)
            m_logic.StoreMacro(m_macro->toPlainText());
    });
    connect(m_evaluate, &QPushButton::clicked, this, [this] { EvaluateMacro(); });
    for (size_t i = 0; i < 4; ++i)
        connect(m_rounding[i], &QRadioButton::clicked, this, [this, i] {
            if (m_updating)
                return;
            m_logic.ApplyRounding(int(i), m_logic.digits);
            showAccumulation(true);
        });
    connect(m_digits, &QSpinBox::valueChanged, this, [this] {
        if (m_updating)
            return;
        // The former digits are saved before the assignment overwrites them, because ApplyRounding
        // is given the old text beside the new one in m_logic.digits. The redraw then shows
        // whatever the logic settled on.
        const QString kept = m_logic.digits;
        m_logic.digits = m_digits->Text();
        m_logic.ApplyRounding(m_logic.mode, kept);
        showAccumulation(true);
    });
    m_macro->installEventFilter(this);
}

CTableBtmColmPropPage::~CTableBtmColmPropPage()
{
    // The panel is created on first activation, so it is null if the page was never shown;
    // deleting null does nothing.
    delete m_panel;
}

void CTableBtmColmPropPage::OnSetActive()
{
    // The panel is made once and reused on later activations.
    if (!m_panel) {
        // The panel's insertions land at the macro edit's caret.
        m_panel = new CMacroSelectDlg(this, [this](const QString &text) {
            // This insertion runs with m_updating normally clear, so textChanged passes the new
            // macro on to StoreMacro just as typing does.
            m_macro->insertPlainText(text);
            m_macro->setFocus();
        });
        m_panel->SetTarget(Values().engine, kPanelContext);
        m_panel->hide();
    }
    // The logic is refreshed before the base class activates, since the base works with the same
    // logic object. The display choice is set last, from the refreshed bottomType.
    m_logic.Activate();
    ColumnListPage::OnSetActive();
    const bool updating = m_updating;
    m_updating = true;
    ShowRadioChoice(m_display, m_logic.bottomType, m_logic.DisplayEnabled());
    m_updating = updating;
}

// With chosen false there is no column to show: the text is blanked and disabled. The display
// buttons ignore chosen because their choice belongs to the whole summary, not to one column.
void CTableBtmColmPropPage::loadOwn(bool chosen)
{
    // This comes first because showAccumulation reads the mode and digits.
    m_logic.LoadRounding();
    m_text->setText(chosen ? m_logic.Text() : QString());
    m_text->setEnabled(chosen);
    for (QRadioButton *r : m_display)
        r->setEnabled(m_logic.DisplayEnabled());
    showAccumulation(chosen);
}

// Redraws the accumulation group from the logic and opens the fields that suit the kind. For Sum
// the source column, format and rounding are open while the macro is blank and disabled; for kind
// 0 just the kind buttons remain usable.
void CTableBtmColmPropPage::showAccumulation(bool chosen)
{
    // The old flag is restored at the end instead of being cleared, so a call made during an outer
    // update does not end that update early.
    const bool updating = m_updating;
    m_updating = true;
    const BOTTOMSUM &sum = m_logic.Calculation();
    // -1 stands for no column: it matches no button and fails every kind test below.
    const int kind = chosen ? sum.nKind : -1;
    ShowRadioChoice(m_kinds, kind, chosen && m_logic.KindsEnabled());
    m_macro->setPlainText(kind == SummaryColumnLogic::Macro ? sum.expression : QString());
    m_macro->setEnabled(kind == SummaryColumnLogic::Macro);
    m_evaluate->setEnabled(kind == SummaryColumnLogic::Macro);
    m_source->setText(chosen ? m_logic.SourceColumnText() : QString());
    m_source->setEnabled(kind == SummaryColumnLogic::Sum);
    m_format->setText(chosen ? sum.format : QString());
    m_format->setEnabled(kind > 0);
    ShowRadioChoice(m_rounding, chosen ? m_logic.mode : -1, kind > 0);
    m_digits->SetText(m_logic.digits);
    m_digits->setEnabled(kind > 0 && m_logic.DigitsEnabled());
    m_updating = updating;
}

// Checks the text now in the edit and reports through the page's message box. A checker result of
// 1 is the one that counts as success.
bool CTableBtmColmPropPage::EvaluateMacro()
{
    CMacroChecker checker;
    checker.setMessageHandler([this](const QString &report) { ShowPageMessage(this, report); });
    return checker.CheckMacroText(Values().engine, m_macro->toPlainText(), 0) == 1;
}

QPoint CTableBtmColmPropPage::PanelPlace() const
{
    return MacroPanelPlace(window(), m_panel);
}

void CTableBtmColmPropPage::placePanel()
{
    // This runs from a timer, so the focus may have moved or the page may have been hidden since
    // the event; both are tested again here.
    if (!m_panel || !isVisible() || !m_macro->hasFocus())
        return;
    // Contents and size are brought up to date before PanelPlace is asked for a position, because
    // it is given the panel to place.
    m_panel->RefreshPanel();
    m_panel->adjustSize();
    m_panel->move(PanelPlace());
    m_panel->show();
    m_panel->raise();
}

// The events are watched without being consumed: the base class's answer is returned, so the edit
// still handles its own focus change.
bool CTableBtmColmPropPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_macro && m_panel) {
        if (event->type() == QEvent::FocusIn && !m_panel->isVisible()) {
            // Placed once the focus has settled.
            QTimer::singleShot(1, this, [this] { placePanel(); });
        } else if (event->type() == QEvent::FocusOut) {
            // Work in the panel keeps it; anywhere else hides it.
            QTimer::singleShot(0, this, [this] {
                // The zero timer lets the focus change finish first, so that focusWidget names the
                // new holder and not the edit being left.
                QWidget *focus = QApplication::focusWidget();
                const bool inPanel = focus && (focus == m_macro || m_panel->isAncestorOf(focus)
                                               || focus->window() == m_panel);
                // The active window is tested as well, for the moment when the panel is active but
                // none of its widgets holds the focus.
                if (!inPanel && QApplication::activeWindow() != m_panel)
                    m_panel->hide();
            });
        }
    }
    return ColumnListPage::eventFilter(watched, event);
}

bool CTableBtmColmPropPage::OnKillActive()
{
    // No handler is connected to the display buttons, so their choice reaches the logic here,
    // before Leave checks it. The present value serves as the fallback.
    m_logic.bottomType = CheckedIndex(m_display, m_logic.bottomType);
    const LeaveResult result = m_logic.Leave();
    // Warnings are shown but do not hold the user on the page; a refusal does.
    for (const QString &warning : result.warnings)
        ShowPageMessage(this, warning);
    if (!result.MayLeave()) {
        ShowPageMessage(this, result.refusal);
        // The column at fault is shown.
        SelectRow(m_logic.selected);
        // The refusal text itself tells which field is at fault: the wide line message leads to
        // the line width, any other to the source column.
        if (result.refusal == ColumnPageLogic::WideLineMessage())
            m_lineWidth->setFocus();
        else
            m_source->setFocus();
        return false;
    }
    // Reached when leaving is allowed; after a refusal the page stays up and the panel is left as
    // it is.
    if (m_panel)
        m_panel->hide();
    return true;
}

CPropPage *MakeTableBtmColmPage(CEditPropSheet &sheet)
{
    return new CTableBtmColmPropPage(sheet);
}

} // namespace tablepages
