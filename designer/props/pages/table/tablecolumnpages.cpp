// "タイトル欄　列設定" and "明細欄　列設定".

#include "designer/props/editpropsheet.h"
#include "designer/props/pages/table/tablecolumnpages.h"
#include "designer/props/pages/table/tablepages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tablepages {

namespace {

// Shows what leaving found; false when the page stays.
bool showLeave(QWidget *page, const LeaveResult &result)
{
    // Warnings are shown one after another before the refusal is looked at, so they appear even
    // when the page then has to stay. With two warnings and a refusal the user gets three
    // messages, the refusal last.
    for (const QString &warning : result.warnings)
        ShowPageMessage(page, warning);
    if (result.MayLeave())
        return true;
    ShowPageMessage(page, result.refusal);
    return false;
}

QCheckBox *check(QWidget *parent, const char *name, const char16_t *caption)
{
    auto *box = new QCheckBox(QString::fromUtf16(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The limit binds setText as well as typing: QLineEdit cuts a longer text when it is loaded, so a
// field never shows more than `limit` characters.
QLineEdit *edit(QWidget *parent, const char *name, int limit)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(limit);
    return field;
}

} // namespace

// ---------------------------------------------------------------- title

CTableTytlPropPage::CTableTytlPropPage(CEditPropSheet &sheet)
    : ColumnListPage(sheet, 310, QStringLiteral("タイトル欄　列設定"), 29, TitleColumnSpec(),
                     m_logic),
      m_logic(sheet.Columns().table)
{
    TopArea()->addWidget(new QLabel(QStringLiteral("タイトル欄　表示テキスト"), this));
    m_text = edit(this, "1451", TitleColumnLogic::kTextLimit);
    m_text->setFont(sheet.EditFont());
    TopArea()->addWidget(m_text);
    m_hint = new QLabel(QStringLiteral("改行は　￥ｎ　を入力　印刷時改行されます"), this);
    m_hint->setObjectName(QStringLiteral("1452"));
    TopArea()->addWidget(m_hint);
    OwnArea()->addStretch(1);
    // textEdited fires for the user's typing but not for setText, so loading another column in
    // loadOwn does not write its text back into the copy. The list is refreshed after the store
    // because its rows are built from the copy.
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_logic.StoreText(text);
        RefreshList();
    });
}

void CTableTytlPropPage::OnSetActive()
{
    ColumnListPage::OnSetActive();
    // The hint hangs on the title display type in the sheet's copy, not on a column, so it is
    // judged anew at each activation instead of in loadOwn.
    m_hint->setVisible(m_logic.HintShown());
}

void CTableTytlPropPage::loadOwn(bool chosen)
{
    // Without a chosen column the field is emptied and switched off, so nothing can be typed that
    // StoreText would have no column for.
    m_text->setText(chosen ? m_logic.Text() : QString());
    m_text->setEnabled(chosen);
}

bool CTableTytlPropPage::OnKillActive()
{
    // Nothing has to be read from the widgets first, since the text went into the copy with each
    // keystroke. Whatever the refusal says, the focus goes to the line width.
    if (showLeave(this, m_logic.Leave()))
        return true;
    m_lineWidth->setFocus();
    return false;
}

// ---------------------------------------------------------------- detail

CTableColmPropPage::CTableColmPropPage(CEditPropSheet &sheet)
    : ColumnListPage(sheet, 196, QStringLiteral("明細欄　列設定"), 30, DetailColumnSpec(),
                     m_logic),
      m_logic(sheet.Columns().table)
{
    QVBoxLayout *own = OwnArea();
    m_reference = new QPushButton(QStringLiteral("ﾀｲﾄﾙ参照"), this);
    m_reference->setObjectName(QStringLiteral("1157"));
    own->addWidget(m_reference);

    // The extras work with the same logic object as the column list, and get LoadSelected as a
    // callback through which they can have the page load the chosen column again.
    m_extras = std::make_unique<DetailExtrasControls>(this, own, m_logic, sheet.EditFont(),
                                                      DetailExtrasCaptions{},
                                                      [this] { LoadSelected(); });

    auto *split = new QGroupBox(QStringLiteral("明細行の折返し"), this);
    auto *splitGrid = new QGridLayout(split);
    splitGrid->setContentsMargins(6, 4, 6, 4);
    // The arrows stop at 0; typed numbers are checked when the page is left.
    const auto stopAtZero = [](int value, int steps) { return std::max(0, value + steps); };
    // The range reaches below zero so that a typed negative number survives until the leave check
    // can judge it. The arrows behave differently: from 3 one step down gives 2, from 0 it stays
    // 0, and from a typed -5 one step up gives max(0, -4) = 0.
    m_splitColumn = new StepSpin(split, QStringLiteral("1104"), -999, 999);
    m_splitColumn->step = stopAtZero;
    m_splitValue = new StepSpin(split, QStringLiteral("1103"), -999, 999);
    m_splitValue->step = stopAtZero;
    splitGrid->addWidget(new QLabel(QStringLiteral("折返列"), split), 0, 0);
    splitGrid->addWidget(m_splitColumn, 0, 1);
    splitGrid->addWidget(new QLabel(QStringLiteral("折返表示開始位置\n（文字数）"), split), 1, 0);
    splitGrid->addWidget(m_splitValue, 1, 1);
    own->addWidget(split);

    m_hide = check(this, "1168", u"ﾃﾞｰﾀ無列非表示設定");
    own->addWidget(m_hide);

    auto *carry = new QGroupBox(QStringLiteral("累計繰越"), this);
    carry->setObjectName(QStringLiteral("1234"));
    m_carryGroup = carry;
    auto *carryGrid = new QGridLayout(carry);
    carryGrid->setContentsMargins(6, 4, 6, 4);
    m_carry = check(carry, "1064", u"累計繰越欄");
    m_caption = edit(carry, "1024", DetailColumnLogic::kCaptionLimit);
    m_titleColumn = edit(carry, "1025", DetailColumnLogic::kTitleColumnLimit);
    m_titleColumn->setMaximumWidth(40);
    auto *captionLabel = new QLabel(QStringLiteral("繰越タイトル"), carry);
    captionLabel->setObjectName(QStringLiteral("1065"));
    auto *columnLabel = new QLabel(QStringLiteral("ﾀｲﾄﾙ列"), carry);
    columnLabel->setObjectName(QStringLiteral("1066"));
    carryGrid->addWidget(m_carry, 0, 0, 1, 2);
    carryGrid->addWidget(captionLabel, 1, 0);
    carryGrid->addWidget(m_caption, 1, 1);
    carryGrid->addWidget(columnLabel, 2, 0);
    carryGrid->addWidget(m_titleColumn, 2, 1);
    own->addWidget(carry);
    own->addStretch(1);

    connect(m_reference, &QPushButton::clicked, this, [this] { Sheet().ShowColumnReference(0); });
    // The start position makes sense only with a split column, and SplitValueEnabled judges that
    // by f.splitColumn. The field must therefore be brought up to date before the question is
    // asked, without waiting for readTableFields.
    connect(m_splitColumn, &QSpinBox::valueChanged, this, [this] {
        m_logic.f.splitColumn = m_splitColumn->Text();
        m_splitValue->setEnabled(m_logic.SplitValueEnabled());
    });
}

void CTableColmPropPage::showTableFields()
{
    // The old state of the flag is put back at the end instead of plain false, so a caller that is
    // itself in the middle of an update stays protected after this returns.
    const bool updating = m_updating;
    m_updating = true;
    const DetailColumnLogic::Fields &f = m_logic.f;
    m_splitColumn->SetText(f.splitColumn);
    m_splitValue->SetText(f.splitValue);
    // Both states are asked from the logic, whose fields f were filled by Activate. Called before
    // Activate, this would show and enable by the values of the previous visit.
    m_splitColumn->setEnabled(m_logic.SplitColumnEnabled());
    m_splitValue->setEnabled(m_logic.SplitValueEnabled());
    m_hide->setChecked(f.hideColumns != 0);
    m_hide->setEnabled(!m_logic.CrossTabForm());
    m_carry->setChecked(f.carryForward != 0);
    m_caption->setText(f.caption);
    m_titleColumn->setText(f.titleColumn);
    // A cross-tab form carries nothing forward.
    m_carryGroup->setVisible(!m_logic.CrossTabForm());
    m_updating = updating;
}

void CTableColmPropPage::readTableFields()
{
    DetailColumnLogic::Fields &f = m_logic.f;
    // A number still being typed may not be taken over by the spin box yet. interpretText does
    // that now, so that Text() below gives what the user sees.
    m_splitColumn->interpretText();
    m_splitValue->interpretText();
    f.splitColumn = m_splitColumn->Text();
    f.splitValue = m_splitValue->Text();
    // Switched-off and hidden controls are read like the others. They still hold what
    // showTableFields put there, so a cross-tab form needs no special case here.
    f.hideColumns = m_hide->isChecked() ? 1 : 0;
    f.carryForward = m_carry->isChecked() ? 1 : 0;
    f.caption = m_caption->text();
    f.titleColumn = m_titleColumn->text();
}

void CTableColmPropPage::OnSetActive()
{
    const CrossPageData &cross = Sheet().Columns().cross;
    // The limit is worked out again at each activation because the cross settings belong to
    // another part of the sheet's data and may have changed since. With 3 fixed and 4 repeated
    // columns it is 7.
    m_logic.crossLimit = cross.fixedColumns + cross.repeatColumns;
    // Activate fills m_logic.f from the copy and has to run before showTableFields, which reads
    // nothing but those fields and the logic's answers.
    m_logic.Activate();
    ColumnListPage::OnSetActive();
    showTableFields();
}

void CTableColmPropPage::loadOwn(bool chosen)
{
    m_extras->Load(chosen);
}

bool CTableColmPropPage::OnKillActive()
{
    // The table-wide values live in the widgets until now, unlike the column values, which are
    // stored as they are edited. Leave checks m_logic.f, so without this step it would judge old
    // values.
    readTableFields();
    const LeaveResult result = m_logic.Leave();
    if (showLeave(this, result))
        return true;
    // The field to correct is found from the wording of the refusal: the wide line message leads
    // to the line width, a text beginning with "複数行" to the split column, and anything else to the
    // split start position. Rewording a message in the logic, or adding one, can therefore send
    // the focus to the wrong field.
    if (result.refusal == ColumnPageLogic::WideLineMessage())
        m_lineWidth->setFocus();
    else if (result.refusal.startsWith(QStringLiteral("複数行")))
        m_splitColumn->setFocus();
    else
        m_splitValue->setFocus();
    return false;
}

CPropPage *MakeTableTytlPage(CEditPropSheet &sheet)
{
    return new CTableTytlPropPage(sheet);
}

CPropPage *MakeTableColmPage(CEditPropSheet &sheet)
{
    return new CTableColmPropPage(sheet);
}

} // namespace tablepages
