// "表示位置" and the spin field the table pages share.

#include "designer/props/editpropsheet.h"
#include "designer/props/pages/table/tablepages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace tablepages {

// ---------------------------------------------------------------- StepSpin

StepSpin::StepSpin(QWidget *parent, const QString &name, int minimum, int maximum,
                   bool emptyAtMinimum)
    : QSpinBox(parent), m_empty(emptyAtMinimum)
{
    // The arrows' rule comes from the step callback, set after construction; the range given here
    // still bounds whatever the callback returns.
    setObjectName(name);
    setRange(minimum, maximum);
    // Qt shows the special text in place of the minimum value, and an empty string would switch
    // that off, so a single blank is used.
    if (emptyAtMinimum)
        setSpecialValueText(QStringLiteral(" "));
}

QString StepSpin::Text() const
{
    // The minimum stands for "nothing entered", so in such a field it can't also be reported as a
    // number.
    return m_empty && value() == minimum() ? QString() : QString::number(value());
}

void StepSpin::SetText(const QString &text)
{
    // The reverse of Text(): empty text selects the minimum. Without the empty mode it goes
    // through TextNumber and becomes 0. QSpinBox clamps numbers outside the range.
    if (m_empty && text.trimmed().isEmpty())
        setValue(minimum());
    else
        setValue(TextNumber(text));
}

void StepSpin::stepBy(int steps)
{
    // The callback gets the current value and the signed step count and returns the new value
    // itself, not a difference.
    if (step)
        setValue(step(value(), steps));
    else
        QSpinBox::stepBy(steps);
}

bool PageMayLeave(QWidget *page, const QString &message)
{
    if (message.isEmpty())
        return true;
    ShowPageMessage(page, message);
    return false;
}

// ---------------------------------------------------------------- position page

namespace {

// Symmetric because shown positions may be negative; QSpinBox alone would allow only 0 to 99.
constexpr int kLimit = 99999;

QSpinBox *endField(QWidget *parent, const QString &name)
{
    auto *field = new QSpinBox(parent);
    field->setObjectName(name);
    field->setRange(-kLimit, kLimit);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return field;
}

} // namespace

CTablePosPropPage::CTablePosPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 308, QStringLiteral("表示位置"), 22)
{
    auto *layout = new QGridLayout(this);
    // In the order of m_xy: page-1 x and y, then later x and y. The group boxes, showFields and
    // readFields index by it.
    const char *names[] = {"1046", "1049", "1051", "1053"};
    for (size_t i = 0; i < m_xy.size(); ++i) {
        m_xy[i] = new StepSpin(this, QString::fromLatin1(names[i]), -kLimit, kLimit);
        m_xy[i]->setFont(sheet.EditFont());
    }
    m_end[0] = endField(this, QStringLiteral("1040"));
    m_end[1] = endField(this, QStringLiteral("1041"));
    for (QSpinBox *end : m_end)
        end->setFont(sheet.EditFont());
    // Builds one area's box around fields that already exist and returns its grid too, so the
    // caller can add a fourth row: the hint for page 1, the copy button for later pages.
    auto group = [this](const QString &title, StepSpin *x, StepSpin *y, QSpinBox *end) {
        auto *box = new QGroupBox(title, this);
        auto *grid = new QGridLayout(box);
        grid->addWidget(new QLabel(QStringLiteral("X"), box), 0, 0);
        grid->addWidget(x, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Y"), box), 1, 0);
        grid->addWidget(y, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("終了位置"), box), 2, 0);
        grid->addWidget(end, 2, 1);
        x->setParent(box);
        y->setParent(box);
        end->setParent(box);
        return std::pair{box, grid};
    };
    auto [first, firstGrid] = group(QStringLiteral("1ページ目"), m_xy[0], m_xy[1], m_end[0]);
    firstGrid->addWidget(new QLabel(QStringLiteral("＊ 終了位置に上の Y と同じ数値を\n"
                                                   "　　セットすれば1ページ目には表示\n"
                                                   "　　をしない"),
                                    first),
                         3, 0, 1, 2);
    auto [later, laterGrid] = group(QStringLiteral("2ページ目以降"), m_xy[2], m_xy[3], m_end[1]);
    m_copy = new QPushButton(QStringLiteral("１ページ目位置情報をコピー"), later);
    m_copy->setObjectName(QStringLiteral("1058"));
    laterGrid->addWidget(m_copy, 3, 0, 1, 2);
    m_linked = new QCheckBox(QStringLiteral("1ページ目と2ページ目の表示位置を連動"), this);
    m_linked->setObjectName(QStringLiteral("1098"));
    layout->addWidget(first, 0, 0);
    layout->addWidget(later, 0, 1);
    layout->addWidget(m_linked, 1, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("単位は　0.1ﾐﾘ"), this), 2, 0);
    layout->setRowStretch(3, 1);

    // The arrows add one per click, without bounds; for a cross table the
    // page-1 x carries the later pages' x with it.
    for (size_t i = 0; i < m_xy.size(); ++i) {
        // The print type is looked up at each click, not when the page is built. The result passes
        // through setValue, so a step up from 99999 gives 100000 here and still shows 99999.
        m_xy[i]->step = [this, i](int value, int steps) {
            const int result = TextNumber(TablePosPageLogic::Spin(QString::number(value), steps));
            if (i == 0 && !TablePosPageLogic::LaterPageShown(Sheet().Columns().table))
                m_xy[2]->setValue(result);
            return result;
        };
    }
    connect(m_copy, &QPushButton::clicked, this, [this] {
        // Typed values must be read first: the copy works on the logic's fields, and showFields
        // would otherwise put the old ones back over the typing.
        readFields();
        m_logic.OnCopyPage1Position();
        showFields();
    });
}

void CTablePosPropPage::showFields()
{
    m_updating = true;
    const TablePosPageLogic::Fields &f = m_logic.f;
    m_xy[0]->SetText(f.x1);
    m_xy[1]->SetText(f.y1);
    m_xy[2]->SetText(f.x2);
    m_xy[3]->SetText(f.y2);
    m_end[0]->setValue(f.end1);
    m_end[1]->setValue(f.end2);
    m_linked->setChecked(f.linked != 0);
    m_updating = false;
}

void CTablePosPropPage::readFields()
{
    TablePosPageLogic::Fields &f = m_logic.f;
    for (QSpinBox *field : {static_cast<QSpinBox *>(m_xy[0]), static_cast<QSpinBox *>(m_xy[1]),
                            static_cast<QSpinBox *>(m_xy[2]), static_cast<QSpinBox *>(m_xy[3]),
                            m_end[0], m_end[1]})
        field->interpretText();
    f.x1 = m_xy[0]->Text();
    f.y1 = m_xy[1]->Text();
    f.x2 = m_xy[2]->Text();
    f.y2 = m_xy[3]->Text();
    f.end1 = m_end[0]->value();
    f.end2 = m_end[1]->value();
    f.linked = m_linked->isChecked() ? 1 : 0;
}

void CTablePosPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    const TableSheetCopy &copy = Sheet().Columns().table;
    // A cross table has no later-page area of its own.
    const bool later = TablePosPageLogic::LaterPageShown(copy);
    // The later x and y stay visible but closed for a cross table, while its end field and copy
    // button disappear.
    m_xy[2]->setEnabled(later);
    m_xy[3]->setEnabled(later);
    for (StepSpin *spin : {m_xy[2], m_xy[3]})
        spin->setButtonSymbols(later ? QAbstractSpinBox::UpDownArrows
                                     : QAbstractSpinBox::NoButtons);
    m_end[1]->setVisible(later);
    m_copy->setVisible(later);
    // Loaded at each activation, because the working copy is shared and the fields only mirror it.
    // Fields left from an earlier visit are replaced.
    m_logic.LoadPositions(copy);
    showFields();
}

bool CTablePosPropPage::OnKillActive()
{
    // Has to come before Leave, which checks and stores the logic's fields, not the widgets. On
    // refusal nothing is stored and the typed values stay on screen for correction.
    readFields();
    return PageMayLeave(this, m_logic.Leave(Sheet().Columns().table));
}

CPropPage *MakeTablePosPage(CEditPropSheet &sheet)
{
    return new CTablePosPropPage(sheet);
}

} // namespace tablepages
